// The expression reader: normalisation, tokens, the grammar and its weights, and every message.
// Expected texts are worked by hand from the reader's rules.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "symbolic/reader.hpp"

namespace quorin {
namespace {

// A text that reads without error comes back marked "value", so a case that expected a message
// fails and shows what was read instead. read_text does the reverse.
std::string message_of(std::string_view text) {
    auto r = parse_sym_expr(text);
    return r.index() == 1 ? std::get<1>(r) : "value " + sym_to_text(std::get<0>(r));
}

std::string read_text(std::string_view text) {
    auto r = parse_sym_expr(text);
    return r.index() == 0 ? sym_to_text(std::get<0>(r)) : "message " + std::get<1>(r);
}

TEST(ExprNormalizeTest, RewritesNotationIntoPython) {
    const std::pair<const char*, const char*> cases[] = {
        {"x²+y³", "x**2+y**3"},
        {"2·π", "2*pi"},
        {"x^2 − 1", "x**2 - 1"},
        {"sin**2(x)+1", "(sin(x))**2+1"},
        {"sin²(2x)", "(sin(2*x))**2"},
        {"[x+1]{2}", "(x+1)*(2)"},
        {"x(y+1)", "x*(y+1)"},
        {"xy(z)", "x*y*(z)"},
        {"tex", "t*e*x"},
        {"2xy", "2*x*y"},
        {"3 (x+1)", "3*(x+1)"},
        {"1e-3x", "1e-3*x"},
        {"2e", "2*e"},
        {"(x+1)(x-1)", "(x+1)*(x-1)"},
        {"exp(x) + theta", "exp(x) + theta"},
        {"ln(x)", "ln(x)"},
        {"pix + xpi", "pix + xpi"},
        {"x (y)", "x (y)"},
        {"0x1F", "0*x1*F"},
        {"2j", "2*j"},
        {"sin**2(x", "sin**2*(x"},
        {"  3×x  ", "3*x"},
    };
    // The steps build on each other: in sin²(2x) the superscript becomes **2, the call moves
    // inside the power, and 2x gets its star, giving (sin(2*x))**2. Unknown letter runs such as
    // tex are split into factors, while exp and theta stay whole. A space matters after a name but
    // not after a number: x (y) is left alone, but 3 (x+1) becomes 3*(x+1).
    for (const auto& [in, out] : cases) EXPECT_EQ(normalize_expression_text(in), out) << in;
}

TEST(ExprNormalizeTest, FunctionPowersAtMostFourPasses) {
    // The first four powers are rewritten and the fifth is not. The star inserted before a
    // parenthesis then gives csc**2*(x), where csc is no longer called.
    EXPECT_EQ(normalize_expression_text("sin**2(x)+cos**2(x)+tan**2(x)+sec**2(x)+csc**2(x)"),
              "(sin(x))**2+(cos(x))**2+(tan(x))**2+(sec(x))**2+csc**2*(x)");
    // an unclosed call stops every later rewrite
    EXPECT_EQ(normalize_expression_text("cos**2(x)+sin**2(x"), "(cos(x))**2+sin**2*(x");
}

TEST(ExprTokenTest, LinesCommentsAndStrings) {
    struct Case {
        const char* text;
        bool ok;
    };
    const Case cases[] = {
        {"x\ny", false},      {"x # note", true},  {"x\n\n  # more\n", true},
        {"(x\n+1)", true},    {"x \\\n+ 1", true}, {"x \\ 1", false},
        {"!", false},         {"?", false},        {")(", false},
        {"(x", false},        {"'a' + x", true},   {"'a\nb'", false},
        {"'''a\nb'''", true}, {"'''a''", false},   {"rb'x'", true},
        {"$", false},         {"x\v", false},      {"x \u2264 y", false},
    };
    // A line break before more input is refused, but allowed inside brackets or directly after a
    // backslash; comments and blank lines at the end are dropped. Strings pass at this stage, and
    // it is the reader that later refuses them.
    for (const Case& c : cases) EXPECT_EQ(tokenize_expression(c.text).has_value(), c.ok) << c.text;
    auto t = tokenize_expression("1_000 + 1e+5 .5");
    ASSERT_TRUE(t);
    // The five tokens are 1_000, +, 1e+5, .5 and the end mark. The sign inside 1e+5 belongs to the
    // number, and two numbers side by side are accepted because only the grammar checks how tokens
    // may follow each other.
    ASSERT_EQ(t->size(), 5u);
    EXPECT_EQ((*t)[0].text, "1_000");
    EXPECT_EQ((*t)[2].text, "1e+5");
    EXPECT_EQ((*t)[3].text, ".5");
    EXPECT_EQ((*t)[4].kind, ExprToken::Kind::End);
}

// Runs the stages in order: tokens, tree, weight. It returns nullopt when either of the first two
// refuses the text, so a missing weight does not tell which one did.
std::optional<std::uint64_t> weight_of(std::string_view text) {
    auto t = tokenize_expression(text);
    if (!t) return std::nullopt;
    auto tree = parse_expression_tokens(*t);
    if (!tree) return std::nullopt;
    return node_weight(*tree);
}

TEST(ExprGrammarTest, WeightsOfTrees) {
    // The weights add up from the parts: a name is 2, a number 1, and an arithmetic operation 2
    // more than its operands. So x**2 is 2 + 1 + 2 = 5, and x**2 + 3*x + 1 is 5 + 5 + 1 plus 2 for
    // each of the two additions, 15. Parentheses around one expression cost nothing, but a tuple
    // does.
    const std::pair<const char*, std::uint64_t> cases[] = {
        {"x", 2},
        {"3", 1},
        {"x**2", 5},
        {"x**2 + 3*x + 1", 15},
        {"sin(x)", 5},
        {"()", 2},
        {"(x,)", 4},
        {"x,", 4},
        {"f(x, y=1)", 7},
        {"a < b < c", 9},
        {"(x)", 2},
        {"-x**2", 7},
        {"f(*a, 2)", 8},
        {"not x", 4},
        {"lambda a, b: a", 8},
        {"x if y else z", 7},
        {"[i for i in x]", 8},
    };
    for (const auto& [text, w] : cases) {
        auto got = weight_of(normalize_expression_text(text));
        ASSERT_TRUE(got) << text;
        EXPECT_EQ(*got, w) << text;
    }
    // These texts skip normalisation, which could insert stars and change what the grammar sees.
    for (const char* bad : {"x if y", "a not b", "f(x=1, 2)", "if", "x.for", "# only a comment", "await x", "1__0"})
        EXPECT_FALSE(weight_of(bad)) << bad;
}

TEST(ExprGrammarTest, PrecedenceOfOperators) {
    // -x**2 is -(x**2); 2**3**2 is 2**9; a - b - c is (a - b) - c; a/b*c is (a/b)*c
    EXPECT_EQ(read_text("-x**2"), "-x**2");
    // Grouping from the left would give (2**3)**2 = 64.
    EXPECT_EQ(read_text("2**3**2"), "512");
    EXPECT_EQ(read_text("2**-1"), "1/2");
    EXPECT_EQ(read_text("x - y - z"), "x - y - z");
    EXPECT_EQ(read_text("x/y*z"), "x*z/y");
}

TEST(ExprGrammarTest, NumberLiterals) {
    struct Case {
        const char* text;
        const char* value;  // nullptr: refused
    };
    const Case cases[] = {
        {"00", "0"},      {"01", nullptr},    {"1_000", "1000"}, {"1__0", nullptr}, {"1_", nullptr}, {"1e", nullptr},
        {"1e+", nullptr}, {"1.2.3", nullptr}, {".5", "0.5"},     {"5.", "5"},       {"1E3", "1000"}, {"12", "12"},
    };
    // A run of zeros is a valid integer, but a zero may not lead other digits, and an underscore
    // must stand alone between two digits. A point or an exponent makes a float, so 1E3 is
    // compared as a double and not as an integer text.
    for (const Case& c : cases) {
        auto n = parse_number_literal(c.text);
        if (!c.value) {
            EXPECT_FALSE(n) << c.text;
            continue;
        }
        ASSERT_TRUE(n) << c.text;
        if (n->kind == ExprNode::Kind::Int) {
            EXPECT_EQ(n->int_value.get_str(), c.value) << c.text;
        } else {
            EXPECT_EQ(n->float_value, std::stod(c.value)) << c.text;
        }
    }
    // Overflow gives an infinite float here without refusal; the reader turns the same text down
    // as unsupported syntax.
    auto inf = parse_number_literal("1e999");
    ASSERT_TRUE(inf);
    EXPECT_TRUE(std::isinf(inf->float_value));
}

TEST(ExprReaderTest, Messages) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "the expression is missing or too long"},
        {"   \t ", "the expression is missing or too long"},
        {"sin x", "cannot read the expression 'sin x'"},
        {"x == 1", "unsupported syntax in 'x == 1'"},
        {"x if y else z", "unsupported syntax in 'x if y else z'"},
        {"f(x)", "unsupported syntax in 'f(x)'"},
        {"foo(1/0)", "unsupported syntax in 'foo(1/0)'"},
        {"sin(1/0)", "division by zero in the expression"},
        {"1/(x-x)", "division by zero in the expression"},
        {"1/(0*x)", "division by zero in the expression"},
        {"a + 1", "unknown name 'a' (this capability uses x, y, z, t)"},
        {"a + (b < c)", "unknown name 'a' (this capability uses x, y, z, t)"},
        {"x2", "unknown name 'x2' (this capability uses x, y, z, t)"},
        {"theta", "unknown name 'theta' (this capability uses x, y, z, t)"},
        {"θ", "unknown name 'theta' (this capability uses x, y, z, t)"},
        {"sin", "unknown name 'sin' (this capability uses x, y, z, t)"},
        {"log(x, 2)", "unsupported syntax in 'log(x, 2)'"},
        {"sin(x, evaluate=False)", "unsupported syntax in 'sin(x, evaluate=False)'"},
        {"1e999", "unsupported syntax in '1e999'"},
        {"x**65", "exponents are limited to 64 in size"},
        {"x**-65", "exponents are limited to 64 in size"},
        {"x**pi**4", "exponents are limited to 64 in size"},
        {"log(0)", "the expression is undefined"},
        {"tan(pi/2)", "the expression is undefined"},
        {"0**-1", "the expression is undefined"},
        {"True", "unsupported syntax in 'True'"},
        {"'x'", "unsupported syntax in \"'x'\""},
        {" x\n y", "cannot read the expression ' x\\n y'"},
        {"\xff", "cannot read the expression '\xEF\xBF\xBD'"},
    };
    // Which message wins depends on the order of evaluation. foo(1/0) is refused for its function
    // before the argument is looked at, while sin(1/0) reports the division. In a + (b < c) the
    // left operand comes first, so the unknown name wins. pi**4 is about 97.4, above the exponent
    // limit of 64. A slash with a zero divisor has its own message, while 0**-1 is merely
    // undefined.
    for (const auto& [text, message] : cases) EXPECT_EQ(message_of(text), message) << text;
}

TEST(ExprReaderTest, Limits) {
    // 300 characters, counted as characters, the surrounding white space included
    EXPECT_EQ(read_text(std::string(299, ' ') + "x"), "x");
    EXPECT_EQ(message_of(std::string(300, ' ') + "x"), "the expression is missing or too long");
    // Three characters and 297 accented letters make exactly 300. Each such letter takes two bytes
    // in UTF-8, 597 in all, so counting bytes would wrongly refuse the text.
    std::string comment = "x #";
    for (int i = 0; i < 297; ++i) comment += "\u00e9";
    EXPECT_EQ(read_text(comment), "x");
    EXPECT_EQ(message_of(comment + "\u00e9"), "the expression is missing or too long");
    // a sum of n terms x weighs 2 + 4 (n - 1): 40 terms pass, 41 do not
    std::string sum = "x";
    // By the formula above, 40 terms weigh 2 + 4 * 39 = 158 and 41 weigh 162, so the limit lies
    // between them.
    for (int i = 1; i < 40; ++i) sum += "+x";
    EXPECT_EQ(read_text(sum), "40*x");
    EXPECT_EQ(message_of(sum + "+x"), "the expression is too complex");
    EXPECT_EQ(read_text("x**64"), "x**64");
    // The exponent limit of 64 is inclusive and applies to the size, so -64 passes too. A symbolic
    // exponent, as on the next line, is not measured.
    EXPECT_EQ(read_text("x**-64"), "x**(-64)");
    EXPECT_EQ(read_text("x**y"), "x**y");
    EXPECT_EQ(read_text("x**(1/2)"), "sqrt(x)");
    EXPECT_EQ(read_text("0**0"), "1");
}

}  // namespace
}  // namespace quorin
