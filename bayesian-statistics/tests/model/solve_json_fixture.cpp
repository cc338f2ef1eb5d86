#include "model/solve_json_fixture.hpp"

#include <cmath>

#include "core/request.hpp"
#include "lib.hpp"

namespace bayes::solve_json_test {

quorin::JsonValue solve(std::string_view request) {
    return quorin::json_parse(quorin::solve_json(model_engine(), request)).value;
}

const quorin::JsonValue* output_of(const quorin::JsonValue& answer, std::string_view name) {
    const quorin::JsonValue* values = answer.find("values");
    if (!values || !values->is_array()) return nullptr;
    for (const quorin::JsonValue& entry : values->items()) {
        if (entry.items()[0].text() == name) return &entry.items()[1];
    }
    return nullptr;
}

testing::AssertionResult near_reference(const quorin::JsonValue* value, double expected) {
    if (!value || !value->as_f64())
        return testing::AssertionFailure() << (value ? quorin::json_write(*value) : "missing");
    const double got = *value->as_f64();
    const double error = std::fabs(got - expected);
    if (error <= 1e-9 * std::fabs(expected) || error < 1e-300) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << got << ", expected " << expected << ", relative error "
                                       << error / std::fabs(expected);
}

}  // namespace bayes::solve_json_test
