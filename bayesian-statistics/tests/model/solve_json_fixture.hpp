// The JSON solve of the built-in model, for end-to-end tests of its procedures.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.hpp"

namespace bayes::solve_json_test {

// The answer JSON of the engine's JSON solve for a request text, parsed.
quorin::JsonValue solve(std::string_view request);

// The value of an output in an answer's "values" ([name, value] pairs), or null when absent.
const quorin::JsonValue* output_of(const quorin::JsonValue& answer, std::string_view name);

// A number within 1e-9 of a reference, relative; below the normal range, where a double keeps
// fewer digits, within 1e-300 absolute.
testing::AssertionResult near_reference(const quorin::JsonValue* value, double expected);

// The request of a capability key and its inputs written as a JSON object.
std::string request_of(std::string_view key, std::string_view inputs);

// The same where the inputs are all written as texts, in which "@N*x" stands for N copies of x
// and "@N:a,b,c" for N items cycling through a, b, c (long lists in a table kept short).
std::string request_of_written(std::string_view key, std::string_view inputs);

// A member's text of an answer, empty where it is absent or not a text.
std::string text_of(const quorin::JsonValue& answer, const char* member);

// The item of a list output, counting a matrix's entries row by row; the value itself at -1.
const quorin::JsonValue* item_of(const quorin::JsonValue* value, int index);

// One output of a table of references generated beside a test.
struct ReferenceRow {
    std::string_view key, inputs, output;
    int index;  // the item of a list output, -1 for a number
    double expected;  // infinite where the output lies beyond the doubles
};

// The rows of a generated table, whose rows may or may not hold an index.
template <class Row>
std::vector<ReferenceRow> reference_rows(const std::vector<Row>& table) {
    std::vector<ReferenceRow> rows;
    rows.reserve(table.size());
    for (const Row& r : table) {
        int index = -1;
        if constexpr (requires { r.index; }) index = r.index;
        rows.push_back({r.key, r.inputs, r.output, index, r.expected});
    }
    return rows;
}

// Each row's output right to near_reference, solving each request once. A request with an output
// beyond the doubles may instead be refused as too extreme to compute with, and that output must
// then be null. `also` checks more of a number that holds, such as its range.
void expect_references(const std::vector<ReferenceRow>& rows,
                       const std::function<void(const ReferenceRow&, double got)>& also = {});

// The request is refused and its message holds each of the parts.
void expect_refused(std::string_view key, std::string_view inputs, const std::vector<const char*>& parts);

}  // namespace bayes::solve_json_test
