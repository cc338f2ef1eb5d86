#include "model/solve_json_fixture.hpp"

#include "core/request.hpp"
#include "lib.hpp"

namespace bayes::solve_json_test {

quorin::JsonValue solve(std::string_view request) {
    return quorin::json_parse(quorin::solve_json(model_engine(), request)).value;
}

}  // namespace bayes::solve_json_test
