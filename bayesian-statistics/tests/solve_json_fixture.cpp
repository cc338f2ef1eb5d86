/*
 * Answers JSON solve requests for tests with an engine loaded from the model pack, whose compute
 * hook is replaced by a local one. That hook looks the id up in a fixed table of procedure
 * entries, builds the argument dict from the capability row, and runs the entry twice to get
 * records and a residual. The engine is built on first use and shared by all later calls.
 */
#include "solve_json_fixture.hpp"

#include <cmath>
#include <stdexcept>

#include "discrepancy.hpp"
#include "dispatch.hpp"
#include "lib.hpp"
#include "pack.hpp"
#include "procedures/procedures.hpp"
#include "pyengine.hpp"
#include "request.hpp"

namespace bayes::solve_json_test {

namespace {

using Entry = quorin::PyResult (*)(quorin::PyValue);

struct Route {
  std::string_view id;
  Entry entry;
};

// A procedure must be listed here and also have a capability row; with either one absent, compute
// reports an internal failure.
constexpr Route kRoutes[] = {
    {"ab_test_probability_beta", ab_test_probability_beta},
    {"beta_binomial_credible_interval", beta_binomial_credible_interval},
    {"beta_binomial_evidence", beta_binomial_evidence},
    {"beta_binomial_posterior", beta_binomial_posterior},
    {"beta_binomial_predictive", beta_binomial_predictive},
    {"beta_credible_interval", beta_credible_interval},
    {"beta_hdi", beta_hdi},
    {"beta_posterior_tail_probability", beta_posterior_tail_probability},
    {"gamma_credible_interval", gamma_credible_interval},
    {"gamma_hdi", gamma_hdi},
    {"gamma_poisson_credible_interval", gamma_poisson_credible_interval},
    {"jeffreys_interval", jeffreys_interval},
    {"map_beta_binomial", map_beta_binomial},
    {"rule_of_succession", rule_of_succession},
};

// Follows the row's order and skips names the request lacks, leaving the entry to deal with them.
// Inputs the row does not name are dropped: with a row of alpha and beta, a request giving beta
// and level yields a dict with beta alone.
quorin::PyValue argument_dict(const CapabilityRow& row, const quorin::ProcedureInputs& inputs) {
  std::vector<std::pair<quorin::PyValue, quorin::PyValue>> pairs;
  for (std::string_view name : row.inputs) {
    auto it = inputs.find(std::string(name));
    if (it != inputs.end()) pairs.emplace_back(quorin::py_str_from(name), quorin::typed_input_to_py(it->second));
  }
  return quorin::new_dict(std::move(pairs));
}

// The model's compute contract over this file's entries: a Value error is invalid input,
// any other failure an internal one, and a result dict is run a second time for its
// residual.
void compute(quorin::ComputeOutcome& out, std::string_view id, const quorin::ProcedureInputs& inputs) {
  const CapabilityRow* row = find_capability_row(id);
  Entry entry = nullptr;
  for (const Route& r : kRoutes) {
    if (r.id == id) entry = r.entry;
  }
  if (!row || !entry) {
    out = quorin::ComputeOutcome::internal_failure();
    return;
  }
  quorin::PyResult first = entry(argument_dict(*row, inputs));
  if (!first.ok()) {
    out = first.error().kind == quorin::PyErrorKind::Value
              ? quorin::ComputeOutcome::invalid_input(first.error().message)
              : quorin::ComputeOutcome::internal_failure();
    return;
  }
  // Must come before the loop below, which reads the value as a dict.
  if (!first.value().is(quorin::PyTag::Dict)) {
    out = quorin::ComputeOutcome::internal_failure();
    return;
  }
  std::vector<quorin::OutputRecord> records;
  for (const auto& [key, value] : first.value().dict().pairs) {
    records.push_back({quorin::py_str_text(key), quorin::py_to_json(value)});
  }
  // Stays NaN if the second run, the comparison or the conversion to double fails; the records of
  // the first run are still returned.
  double residual = std::nan("");
  // A fresh dict is built, so the second run shares no argument dict with the first.
  quorin::PyResult second = entry(argument_dict(*row, inputs));
  if (second.ok()) {
    quorin::PyResult d = result_discrepancy(second.value(), first.value());
    if (d.ok()) {
      auto f = quorin::py_as_f64(d.value());
      if (f.ok()) residual = f.value();
    }
  }
  out = quorin::ComputeOutcome::outputs(std::move(records), residual);
}

const quorin::Engine& engine() {
  // Initialised once, even with several threads. If loading throws, the static stays unset and the
  // next call tries again.
  static const quorin::Engine built = [] {
    quorin::Result<quorin::Engine> r = quorin::load_pack(model_pack_json());
    if (!r.ok()) throw std::runtime_error(r.error());
    quorin::Engine e = std::move(r).value();
    e.compute = compute;
    return e;
  }();
  return built;
}

}  // namespace

quorin::JsonValue solve(std::string_view request) {
  quorin::JsonParsed parsed = quorin::json_parse(quorin::solve_json(engine(), request));
  return parsed.value;
}

}  // namespace bayes::solve_json_test
