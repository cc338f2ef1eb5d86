// "--selftest": every capability of every built-in model once with its worked example, through the
// calls the window makes (form, compute, figures), then the example questions and the formula
// layout. A report on standard output ending in PASS or FAIL; the result is the exit status.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/capability_form.hpp"
#include "app/catalog.hpp"
#include "app/compute.hpp"
#include "app/figure_draw.hpp"
#include "app/model_doc.hpp"
#include "app/question.hpp"
#include "base/json.hpp"
#include "lib.hpp"

namespace kalvor {

// Lays out one formula tree at a font size: none when it lays out, else what went wrong.
using FormulaMeasure = std::function<std::optional<std::string>(const quorin::JsonValue& tree, float size)>;

// Everything the self-test calls; the built-in set is what the program uses, tests give their own.
struct SelfTestServices {
    std::string title;
    std::span<const bayes::ModelDescriptor> models;
    std::function<const ModelData&(std::size_t index)> model_data;
    std::function<const IndexModel*(std::string_view model_id)> catalog_model;
    // How many capabilities the model's engine has, to catch a catalog that lists fewer.
    std::function<std::size_t(const bayes::ModelDescriptor&)> engine_capabilities;
    std::function<std::optional<CapabilityForm>(std::string_view capability)> open_form;
    std::function<std::pair<ComputeResult, std::string>(const bayes::ModelDescriptor&, const CapabilityForm&)> compute;
    std::function<std::vector<app::DrawnFigure>(const quorin::Engine& (*engine)(), std::string_view request_text,
                                                bool dark, float scale)>
        draw_figures;
    std::function<QuestionResult(std::string_view question)> read_question;
    // Sets up a toolkit context with the program's fonts, on the calling thread, and gives its
    // measure. Unset in a build without the typesetter: every formula tree then fails.
    std::function<FormulaMeasure()> make_formula_measure;
    unsigned processors = 0;  // available to the process; 0 when unknown
    bool verbose = false;
};

inline constexpr std::string_view kNoTypesetterMessage = "no formula typesetter in this build";

// The workers: the processors, at most 8; 2 when unknown.
unsigned self_test_workers(unsigned processors);

// The program's own services; `measure` as the window layer gives it (may be unset).
SelfTestServices builtin_self_test_services(std::function<FormulaMeasure()> measure);

// 0 for PASS, 1 for FAIL. The report goes to `out`; in verbose runs "start <model>" goes to `err`.
int run_self_test(const SelfTestServices& services, std::FILE* out, std::FILE* err);

}  // namespace kalvor
