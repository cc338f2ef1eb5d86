// Size limits of lists and matrices, decided before any element is read, and the bracket check
// of a matrix written as text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/coerce.hpp"
#include "core/pack.hpp"

namespace quorin {
namespace {

// Builds a value typed in as plain text. Such a value goes through the text notations, so the same
// characters can take another path than a JSON list.
InputValue T(std::string s) { return InputValue::text(std::move(s)); }
// Goes through the conversion for JSON input, so a list or an object arrives in the form
// coerce_input gets from a request.
InputValue R(std::string_view text) { return input_value_from_json(json_parse(text).value); }

// Reduces a result to one string so that a table row can hold a message, a size or "<shape>". The
// error is looked at first because value() may be read only on success.
std::string outcome_of(const CoerceResult& r) {
    if (!r) return r.error().message ? *r.error().message : "<shape>";
    // The index has to match the tag: 4 is the vector alternative and 5 the matrix. std::get
    // throws std::bad_variant_access if the two drift apart.
    if (r.value().tag() == TypedInputTag::Vector)
        return "vector of " + std::to_string(std::get<4>(r.value().value).size());
    if (r.value().tag() == TypedInputTag::Matrix) {
        const auto& rows = std::get<5>(r.value().value);
        // The column count is taken from the first row alone. The empty() test keeps rows[0] from
        // being read when there are no rows.
        return "matrix " + std::to_string(rows.size()) + "x" + std::to_string(rows.empty() ? 0 : rows[0].size());
    }
    return "other";
}

// Sets only the upper limit, so a short list cannot fail here for its length.
InputDecl vector_of_at_most(std::uint64_t n) {
    InputDecl d;
    d.symbol = "x";
    d.type = "vector";
    d.max_length = n;
    return d;
}

// An absent limit leaves that side open, which lets a case test rows and columns apart. The symbol
// "m" is what starts the expected messages.
InputDecl matrix_of_at_most(std::optional<std::uint64_t> rows, std::optional<std::uint64_t> columns) {
    InputDecl d;
    d.symbol = "m";
    d.type = "matrix";
    d.max_rows = rows;
    d.max_columns = columns;
    return d;
}

struct Case {
    const char* what;
    InputDecl decl;
    InputValue value;
    std::string expected;
};

TEST(CoerceLimits, ListsAndMatrices) {
    // Cases come in pairs around a limit: three entries pass with a limit of 3, four fail. The
    // limit is inclusive, and the message gives the full count found, not the position where
    // reading stopped.
    const std::vector<Case> cases = {
        {"at the limit", vector_of_at_most(3), T("1, 2, 3"), "vector of 3"},
        {"text past the limit", vector_of_at_most(3), T("1 2 3 4"), "x: allows at most 3 entries, got 4"},
        // The count comes first: an element that does not read is not even looked at.
        {"past the limit with a bad element", vector_of_at_most(2), T("1 b c"), "x: allows at most 2 entries, got 3"},
        {"JSON list past the limit", vector_of_at_most(2), R("[1, \"b\", 3]"), "x: allows at most 2 entries, got 3"},
        {"JSON list at the limit", vector_of_at_most(2), R("[1, \"2\"]"), "vector of 2"},
        {"object keys past the limit", vector_of_at_most(1), R(R"({"1": 0, "2": 0})"),
         "x: allows at most 1 entries, got 2"},
        {"matrix at the limits", matrix_of_at_most(2, 3), T("[[1, 2, 3], [4, 5, 6]]"), "matrix 2x3"},
        {"rows past the limit", matrix_of_at_most(2, 3), T("1; 2; 3"), "m: allows at most 2 rows, got 3"},
        {"a row past the limit", matrix_of_at_most(2, 3), T("[[1, 2], [1, 2, 3, 4]]"),
         "m: allows at most 3 entries in a row, got 4"},
        {"JSON rows past the limit", matrix_of_at_most(2, std::nullopt), R("[[1], [2], [3]]"),
         "m: allows at most 2 rows, got 3"},
        {"a JSON row past the limit", matrix_of_at_most(std::nullopt, 1), R("[[1], [2, 3]]"),
         "m: allows at most 1 entries in a row, got 2"},
        {"a row given as a text, counted in characters", matrix_of_at_most(std::nullopt, 2), R(R"(["12", "3é4"])"),
         "m: allows at most 2 entries in a row, got 3"},
        {"a JSON row that is no list", matrix_of_at_most(5, 5), R("[[1], 2]"), "<shape>"},
        {"no limits", matrix_of_at_most(std::nullopt, std::nullopt), R("[[1, 2], [3, 4]]"), "matrix 2x2"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outcome_of(coerce_input(c.decl, c.value)), c.expected);
    }
}

// Bracketed text has to open twice, close twice and end there. "[[1, 2]], [3, 4]]" closes the
// outer bracket too early, and a "5" after the end fails as well. The comma between rows may be
// missing, and blanks or line breaks around the rows do not count.
TEST(CoerceLimits, MatrixBracketsMustMatch) {
    const std::string unmatched = "m: the brackets of the matrix do not match";
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[[1, 2], [3, 4]", unmatched},         {"[[1, 2], [3, 4]]]", unmatched},  {"[[1, 2]], [3, 4]]", unmatched},
        {"[[[1, 2], [3, 4]]]", unmatched},      {"[[1, 2], [3, 4]] 5", unmatched}, {"[[1, 2] [3, 4]]", "matrix 2x2"},
        {" [[1, 2],\n [3, 4]] ", "matrix 2x2"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(outcome_of(coerce_input(matrix_of_at_most(std::nullopt, std::nullopt), T(text))), expected);
    }
}

TEST(CoerceLimits, PackDeclaresMatrixLimits) {
    auto engine = load_pack(R"({"kinds": {}, "relations": [], "procedures": [{"key": "k", "native": true, "inputs": [
        {"symbol": "m", "type": "matrix", "max_rows": 300, "max_columns": 20},
        {"symbol": "n", "type": "matrix", "max_rows": 3.0, "max_columns": -1}]}]})");
    ASSERT_TRUE(engine.ok()) << engine.error().message;
    // operator-> of the result is used only after the ASSERT above, which ends the test if the
    // pack did not load.
    const auto& inputs = engine->procedures.at(0).inputs;
    EXPECT_EQ(inputs.at(0).max_rows, 300u);
    EXPECT_EQ(inputs.at(0).max_columns, 20u);
    // 3.0 is written with a fraction and -1 is negative, so neither is a count. The pack still
    // loads, and the limit stays absent.
    EXPECT_FALSE(inputs.at(1).max_rows);  // read as counts, like the list lengths
    EXPECT_FALSE(inputs.at(1).max_columns);
}

// Echoed texts are shortened the engine's way, and a long list is not written out first.
TEST(CoerceLimits, EchoedTexts) {
    EXPECT_EQ(echoed("short"), "short");
    // Sixty characters is the longest text kept whole. At 61 it becomes 57 characters plus three
    // dots, which is 60 again.
    EXPECT_EQ(echoed(std::string(60, 'a')), std::string(60, 'a'));
    EXPECT_EQ(echoed(std::string(61, 'a')), std::string(57, 'a') + "...");
    std::string list = "[";
    // The list has 100000 numbers, yet the echo needs only its start: "[0, " up to "16" is exactly
    // 57 characters.
    for (int k = 0; k < 100000; ++k) list += (k ? ", " : "") + std::to_string(k);
    list += "]";
    // The first 57 characters, trailing blanks dropped, then "..." (Python: text[:57].rstrip() + "...").
    EXPECT_EQ(echoed_input_text(R(list)), "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16...");
    // The opening quote counts towards the 57 characters, so 56 letters remain, and the closing
    // quote is cut off.
    EXPECT_EQ(echoed_input_text(T(std::string(100, 'b'))), "'" + std::string(56, 'b') + "...");
}

}  // namespace
}  // namespace quorin
