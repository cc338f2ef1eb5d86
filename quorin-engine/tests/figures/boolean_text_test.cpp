// Truth assignments and boolean formulas read from text inputs.
#include "figures/boolean_text.hpp"

#include <gtest/gtest.h>

namespace quorin {
namespace {

// Checks the two readers that find truth values and variables in free text. Both return positions
// in the original text along with names, and both give nothing at all when any part does not fit,
// so there are no partial results. This helper reduces an assignment list to its names, in list
// order, for comparison.
std::vector<std::string> names_of(const std::vector<Assignment>& list) {
    std::vector<std::string> out;
    for (const Assignment& a : list) out.push_back(a.name);
    return out;
}

TEST(BooleanText, AssignmentLists) {
    const std::string text = "p = true, q = 0";
    auto list = assignment_list(text);
    ASSERT_TRUE(list);
    EXPECT_EQ(names_of(*list), (std::vector<std::string>{"p", "q"}));
    // The positions are a half-open range in the original text: "true" is 4 to 8 and "0" is 14 to
    // 15. Cutting with them must give the value without blanks or separators.
    EXPECT_EQ(text.substr((*list)[0].value_start, (*list)[0].value_end - (*list)[0].value_start), "true");
    EXPECT_EQ(text.substr((*list)[1].value_start, (*list)[1].value_end - (*list)[1].value_start), "0");

    EXPECT_EQ(names_of(*assignment_list("P: F; q=T")), (std::vector<std::string>{"P", "q"}));
    // Six assignments is the most accepted; the list of seven below is refused.
    EXPECT_EQ(assignment_list("a=1 b=0 c=t d=f e=TRUE f=False")->size(), 6u);

    for (const char* bad : {"p = yes", "p = 2", "p=1q=0", "p = 1, p = 0", "a=1 b=0 c=1 d=0 e=1 f=0 g=1", "", " ,; ",
                            "1p = 1", "p 1", "p = ", "p == 1"})
        EXPECT_FALSE(assignment_list(bad)) << bad;
    EXPECT_FALSE(assignment_list(std::string(401, ' ') + "p=1"));
}

TEST(BooleanText, Formulas) {
    // Variables are distinct and sorted by character code, so "a or A" gives "A" before "a".
    // Occurrences count repeats, so the second formula has 2 variables and 4 occurrences. The
    // limit of six applies to distinct names: "a" used twice among six names passes with 7
    // occurrences.
    struct Case {
        const char* text;
        std::optional<std::vector<std::string>> variables;
        std::size_t occurrences;
    } cases[] = {
        {"p and not q", std::vector<std::string>{"p", "q"}, 2},
        {"(A -> B) <-> (\u00acB -> \u00acA)", std::vector<std::string>{"A", "B"}, 4},
        {"p && q", std::vector<std::string>{"p", "q"}, 2},
        {"x1 or x10", std::vector<std::string>{"x1", "x10"}, 2},
        {"a AND b", std::vector<std::string>{"a", "b"}, 2},
        {"a or A", std::vector<std::string>{"A", "a"}, 2},
        {"p \u2227 (q \u2228 1)", std::vector<std::string>{"p", "q"}, 2},
        {"p => q <=> r", std::vector<std::string>{"p", "q", "r"}, 3},
        {"p == q", std::nullopt, 0},
        {"p or 10", std::nullopt, 0},
        {"p or 2", std::nullopt, 0},
        {"p or 1.5", std::nullopt, 0},
        {"p", std::nullopt, 0},
        {"true or false", std::nullopt, 0},
        {"p < q", std::nullopt, 0},
        {"p - q", std::nullopt, 0},
        {"p + q", std::nullopt, 0},
        {"a or b or c or d or e or f or g", std::nullopt, 0},
        {"a or b or c or d or e or f or a", std::vector<std::string>{"a", "b", "c", "d", "e", "f"}, 7},
    };
    for (const Case& c : cases) {
        auto r = formula_variables(c.text);
        if (!c.variables) {
            EXPECT_FALSE(r) << c.text;
            continue;
        }
        // A failed assertion here ends the whole test, which keeps the lines below from reading an
        // empty optional.
        ASSERT_TRUE(r) << c.text;
        EXPECT_EQ(r->variables, *c.variables) << c.text;
        EXPECT_EQ(r->occurrences.size(), c.occurrences) << c.text;
    }
    const std::string text = "p and not q";
    auto r = formula_variables(text);
    // Occurrences follow the text, and "q" is its eleventh character, so the range is 10 to 11
    // with the end exclusive.
    EXPECT_EQ(r->occurrences[1].start, 10u);
    EXPECT_EQ(r->occurrences[1].end, 11u);
    EXPECT_EQ(r->occurrences[1].name, "q");
    // The blanks bring the text to 406 characters, which is enough to have this short formula
    // refused.
    EXPECT_FALSE(formula_variables(std::string(200, ' ') + "p or q" + std::string(200, ' ')));
}

}  // namespace
}  // namespace quorin
