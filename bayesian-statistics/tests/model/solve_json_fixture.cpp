#include "model/solve_json_fixture.hpp"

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

}  // namespace bayes::solve_json_test
