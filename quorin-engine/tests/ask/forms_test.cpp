#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ask/forms.hpp"
#include "ask/inputs.hpp"
#include "ask/test_util.hpp"
#include "ask/units.hpp"
#include "core/engine.hpp"
#include "core/input.hpp"
#include "core/pack.hpp"

using namespace quorin;

namespace {

std::string raws(const std::vector<Token>& ts) {
    std::string s;
    for (const auto& t : ts) s += (s.empty() ? "" : " ") + t.raw;
    return s;
}

TEST(AskForms, TrimQuestionTokens) {
    auto trim = [](const char* q) { return raws(trimmed_tokens(tokenize_text(q))); };
    EXPECT_EQ(trim("Please can you find the mean?"), "mean");
    EXPECT_EQ(trim("Please, what is the mean?"), ", what is the mean");
    EXPECT_EQ(trim("Can you find the posterior mean?"), "posterior mean");
    EXPECT_EQ(trim("what is the"), "the");  // a phrase needs a token after it
    EXPECT_EQ(trim("Tell me the odds!?."), "odds");
    EXPECT_EQ(trim("?"), "");
    EXPECT_EQ(trim("What's the rate"), "rate");
}

Engine fixture_engine() {
    auto r = load_pack(R"({"kinds": {"number": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"}},
        "relations": [], "procedures": [{"key": "k", "name": "K", "inputs": [], "outputs": []}]})");
    EXPECT_TRUE(r.ok());
    return std::move(r).value();
}

JsonValue parse(const std::string& s) {
    auto p = json_parse(s);
    EXPECT_TRUE(p) << s;
    return p.value;
}

std::string read_text(const QuestionForm& form, const char* question) {
    auto r = match_form(form, trimmed_tokens(tokenize_text(question)));
    if (!r) return "no match";
    std::string s;
    for (const auto& e : *r) s += (s.empty() ? "" : " ") + e.name + "=" + json_write(input_value_to_json(e.value));
    return s;
}

TEST(AskForms, SlotsConfirmedByChecks) {
    Engine e = fixture_engine();
    auto form = parse_question_form(e, parse(R"({"key": "k", "outcome": "SOLVED",
        "q": "Bayesian A/B test: alpha_a = 21, beta_a = 81",
        "inputs": {"alpha_a": 21, "beta_a": 81.0},
        "checks": [{"q": "Bayesian A/B test: alpha_a = 22, beta_a = 81", "inputs": {"alpha_a": 22, "beta_a": 81.0}},
                   {"q": "Bayesian A/B test: alpha_a = 21, beta_a = 80", "inputs": {"alpha_a": 21, "beta_a": 80}}]})"));
    ASSERT_TRUE(form);
    ASSERT_EQ(form->inputs.size(), 2u);
    EXPECT_FALSE(form->inputs[0].literal);
    EXPECT_EQ(read_text(*form, "Bayesian A/B test: alpha_a = 22, beta_a = 81"), "alpha_a=22 beta_a=81.0");
    EXPECT_EQ(read_text(*form, "bayesian A/B test: alpha_a = 30, beta_a = 2.5"), "alpha_a=30 beta_a=2.5");
    EXPECT_EQ(read_text(*form, "Bayesian a/b test: alpha_a = 30, beta_a = 2.5"),
              "no match");  // one-letter words are symbols
    // the integer slot refuses a fraction; the other slot reads it as a float
    EXPECT_EQ(read_text(*form, "Bayesian A/B test: alpha_a = 22.5, beta_a = 81"), "no match");
    // a word where a number was written, one token more or less
    EXPECT_EQ(read_text(*form, "Bayesian A/B test: alpha_a = many, beta_a = 81"), "no match");
    EXPECT_EQ(read_text(*form, "Bayesian A/B test: alpha_a = 22, beta_a = 81 ,"), "no match");
    EXPECT_EQ(read_text(*form, "Bayesian A/B test alpha_a = 22, beta_a = 81"), "no match");
}

struct FormCase {
    const char* name;
    const char* form;           // the raw form object
    std::vector<bool> literal;  // per input
};

void PrintTo(const FormCase& c, std::ostream* os) { ask_test::print_case_name(c.name, os); }

class FormSlots : public ::testing::TestWithParam<FormCase> {};

TEST_P(FormSlots, KeepsOnlyUniqueConfirmedSlots) {
    Engine e = fixture_engine();
    auto form = parse_question_form(e, parse(GetParam().form));
    ASSERT_TRUE(form);
    ASSERT_EQ(form->inputs.size(), GetParam().literal.size());
    for (std::size_t k = 0; k < form->inputs.size(); ++k)
        EXPECT_EQ(form->inputs[k].literal.has_value(), GetParam().literal[k]) << form->inputs[k].name;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FormSlots,
    ::testing::Values(FormCase{"same number twice",
                               R"J({"key": "k", "outcome": "SOLVED", "q": "alpha = 2, beta = 2",
            "inputs": {"alpha": 2, "beta": 2},
            "checks": [{"q": "alpha = 3, beta = 2", "inputs": {"alpha": 3, "beta": 2}}]})J",
                               {true, true}},
                      FormCase{"exponent",
                               R"J({"key": "k", "outcome": "SOLVED", "q": "x = 2^3 and n = 3",
            "inputs": {"n": 3}, "checks": [{"q": "x = 2^3 and n = 4", "inputs": {"n": 4}}]})J",
                               {false}},
                      FormCase{"percent",
                               R"J({"key": "k", "outcome": "SOLVED", "q": "level 25 %",
            "inputs": {"level": 0.25}, "checks": [{"q": "level 30 %", "inputs": {"level": 0.3}}]})J",
                               {false}},
                      FormCase{"without checks",
                               R"J({"key": "k", "outcome": "SOLVED", "q": "alpha = 2",
            "inputs": {"alpha": 2}})J",
                               {true}},
                      FormCase{"two numbers changed",
                               R"J({"key": "k", "outcome": "SOLVED", "q": "a = 1, b = 2",
            "inputs": {"a": 1, "b": 2}, "checks": [{"q": "a = 5, b = 6", "inputs": {"a": 5, "b": 6}}]})J",
                               {true, true}},
                      FormCase{"contradicted",
                               R"J({"key": "k", "outcome": "SOLVED", "q": "a = 1, b = 2",
            "inputs": {"a": 1, "b": 2}, "checks": [{"q": "a = 5, b = 2", "inputs": {"a": 5, "b": 2}},
                                                  {"q": "a = 7, b = 2", "inputs": {"a": 6, "b": 2}},
                                                  {"q": "a = 1, b = 3", "inputs": {"a": 1, "b": 3}}]})J",
                               {true, false}},
                      FormCase{"list text and list",
                               R"J({"key": "k", "outcome": "SOLVED", "q": "values [1, 2] and weights (0.3, 0.7)",
            "inputs": {"v": "1, 2", "w": [0.3, 0.7]},
            "checks": [{"q": "values [1, 5] and weights (0.3, 0.7)", "inputs": {"v": "1, 5", "w": [0.3, 0.7]}},
                       {"q": "values [1, 2] and weights (0.7, 0.3)", "inputs": {"v": "1, 2", "w": "[0.7, 0.3]"}}]})J",
                               {false, false}},
                      FormCase{"number inside a list",
                               R"J({"key": "k", "outcome": "SOLVED", "q": "n = 2 and v = [1, 2]",
            "inputs": {"n": 2, "v": [1, 2]},
            "checks": [{"q": "n = 3 and v = [1, 2]", "inputs": {"n": 3, "v": [1, 2]}},
                       {"q": "n = 2 and v = [1, 3]", "inputs": {"n": 2, "v": [1, 3]}}]})J",
                               {true, true}}));  // n's element candidate shares the list's position

TEST(AskForms, UnansweredAndRefusedForms) {
    Engine e = fixture_engine();
    auto f = parse_question_form(e, parse(R"({"q": "What is the mean of nothing?", "outcome": "INVALID_INPUT"})"));
    ASSERT_TRUE(f);
    EXPECT_EQ(f->outcome, "INVALID_INPUT");
    EXPECT_TRUE(f->key.empty());
    EXPECT_TRUE(f->inputs.empty());
    EXPECT_EQ(raws(f->tokens), "mean of nothing");
    EXPECT_FALSE(parse_question_form(e, parse(R"({"outcome": "SOLVED", "key": "k", "inputs": {}})")));
    EXPECT_FALSE(parse_question_form(e, parse(R"({"q": "x", "outcome": "SOLVED", "inputs": {}})")));
    EXPECT_FALSE(parse_question_form(e, parse(R"({"q": "x", "outcome": "SOLVED", "key": "k", "inputs": []})")));
    // a key that names no capability does not leave the form out
    EXPECT_TRUE(parse_question_form(e, parse(R"({"q": "x", "outcome": "SOLVED", "key": "zz", "inputs": {}})")));
    auto t =
        parse_question_form(e, parse(R"({"q": "x", "key": "k", "outcome": "SOLVED", "inputs": {}, "target": "mean"})"));
    EXPECT_EQ(t->target, "mean");
}

// A form built by hand: the pattern and one slot per entry.
QuestionForm hand_form(const char* pattern, std::vector<FormInput> inputs) {
    QuestionForm f;
    f.tokens = tokenize_text(pattern);
    f.exact_spelling.assign(f.tokens.size(), false);
    f.outcome = "SOLVED";
    f.key = "k";
    f.inputs = std::move(inputs);
    return f;
}

FormInput slot(const char* name, std::size_t position, SlotKind kind) {
    return FormInput{name, std::nullopt, kind, position};
}

SlotKind kind(SlotTag tag) {
    SlotKind k;
    k.tag = tag;
    return k;
}

std::string read(const QuestionForm& f, const char* q) {
    auto r = match_form(f, tokenize_text(q));
    if (!r) return "no match";
    std::string s;
    for (const auto& e : *r) s += (s.empty() ? "" : " ") + json_write(input_value_to_json(e.value));
    return s;
}

TEST(AskForms, MatchFormSlotKinds) {
    EXPECT_EQ(read(hand_form("level 15 %", {slot("l", 1, kind(SlotTag::Percent))}), "level 15 %"), "0.15");
    SlotKind km = kind(SlotTag::Unit);
    km.unit = "km";
    EXPECT_EQ(read(hand_form("d 3 km", {slot("d", 1, km)}), "d 3 km"), "3000.0");
    km.unit = "not-a-unit";
    EXPECT_EQ(read(hand_form("d 3 km", {slot("d", 1, km)}), "d 3 km"), "no match");

    SlotKind neg = kind(SlotTag::Text);
    neg.negate = true;
    auto nf = hand_form("x = 5", {slot("x", 2, neg)});
    EXPECT_EQ(read(nf, "x = -5"), "\"5\"");
    EXPECT_EQ(read(nf, "x = +5"), "\"-5\"");
    EXPECT_EQ(read(nf, "x = 5"), "\"-5\"");
    SlotKind suffix = kind(SlotTag::Text);
    suffix.suffix = "m/s";
    EXPECT_EQ(read(hand_form("v = 12 m/s", {slot("v", 2, suffix)}), "v = 12 m/s"), "\"12 m/s\"");

    SlotKind el = kind(SlotTag::Element);
    el.index = 1;
    auto ef = hand_form("p = [0.2, 0.5, 0.3]", {slot("p", 2, el)});
    EXPECT_EQ(read(ef, "p = [0.2, 0.5, 0.3]"), "0.5");
    EXPECT_EQ(read(ef, "p = [0.2, 0.9, 0.3]"), "0.9");
    EXPECT_EQ(read(ef, "p = [0.3, 0.9, 0.3]"), "no match");  // an element no slot names must agree
    EXPECT_EQ(read(ef, "p = [0.2, 0.9]"), "no match");
    el.index = 3;
    EXPECT_EQ(read(hand_form("p = [0.2, 0.5, 0.3]", {slot("p", 2, el)}), "p = [0.2, 0.5, 0.3]"), "no match");

    auto lf = hand_form("v = [1, 2]", {slot("v", 2, kind(SlotTag::List))});
    EXPECT_EQ(read(lf, "v = [4, 5, 6]"), "[4,5,6]");
    EXPECT_EQ(read(lf, "v = [[1, 2], [3, 4]]"), "no match");  // depth 1 against 2

    SlotKind lt = kind(SlotTag::ListText);
    lt.bracket = true;
    EXPECT_EQ(read(hand_form("w (0.3, 0.7)", {slot("w", 1, lt)}), "w (0.3, 0.7)"), "\"[0.3, 0.7]\"");
    lt.bracket = false;
    EXPECT_EQ(read(hand_form("w (0.3, 0.7)", {slot("w", 1, lt)}), "w (0.3, 0.7)"), "\"0.3, 0.7\"");

    // a literal input is given whatever the question says
    FormInput lit{"n", JsonValue::number_text("7"), {}, 0};
    EXPECT_EQ(read(hand_form("n please", {lit}), "n please"), "7");
}

TEST(AskForms, MatchFormLiterals) {
    auto f = hand_form("x Mass mL [1,2]", {});
    f.exact_spelling[2] = true;
    EXPECT_EQ(read(f, "x Mass mL [1,2]"), "");
    EXPECT_EQ(read(f, "x mass mL [1, 2]"), "");         // lower-case texts equal; groups without blanks equal
    EXPECT_EQ(read(f, "X Mass mL [1,2]"), "no match");  // a symbol token compares raw texts
    EXPECT_EQ(read(f, "x MASS mL [1,2]"), "no match");  // MASS is a symbol token
    EXPECT_EQ(read(f, "x Mass ml [1,2]"), "no match");
    EXPECT_EQ(read(f, "x Mass mL [1,3]"), "no match");
    EXPECT_TRUE(is_symbol_token(tokenize_text("pH")[0]));
    EXPECT_TRUE(is_symbol_token(tokenize_text("Ea")[0]));
    EXPECT_FALSE(is_symbol_token(tokenize_text("the")[0]));
    EXPECT_FALSE(is_symbol_token(tokenize_text("Mass")[0]));
    EXPECT_FALSE(is_symbol_token(tokenize_text("7")[0]));
}

TEST(AskForms, UnitAfterNumber) {
    auto unit = [](const char* q) {
        auto ts = tokenize_text(q);
        auto u = scan_unit_after(ts, ts.size(), 0);
        return u ? u->text + "/" + std::to_string(u->span) : std::string("none");
    };
    EXPECT_EQ(unit("5 km/h"), "km/h/3");
    EXPECT_EQ(unit("5 km / h"), "km/1");
    EXPECT_EQ(unit("3 m s"), "m/1");
    EXPECT_EQ(unit("5 2"), "none");
    EXPECT_EQ(unit("15 %"), "%/1");
    EXPECT_EQ(unit("15%"), "%/1");
    EXPECT_EQ(unit("5 [m]"), "none");
    EXPECT_EQ(unit("5 +"), "none");
    EXPECT_EQ(unit("9.81 m/s^2"), "m/s^2/5");
}

TEST(AskForms, JsonEqualAndValuesAgree) {
    auto j = [](const char* s) { return json_parse(s).value; };
    EXPECT_FALSE(json_equal(j("1"), j("1.0")));
    EXPECT_TRUE(values_agree(j("1"), j("1.0"), false));
    EXPECT_TRUE(json_equal(j(R"({"a": [1, null, true], "b": "x"})"), j(R"({"b": "x", "a": [1, null, true]})")));
    EXPECT_FALSE(json_equal(j(R"({"a": 1})"), j(R"({"a": 1, "b": 2})")));
    EXPECT_TRUE(values_agree(j(R"("[1, 2]")"), j(R"("1, 2")"), false));
    EXPECT_TRUE(values_agree(j(R"("a, b")"), j(R"("a,  b")"), false));
    EXPECT_FALSE(values_agree(j(R"("A")"), j(R"("a")"), false));
    EXPECT_TRUE(values_agree(j(R"("1, 2")"), j("[1, 2.0000000001]"), false));
    EXPECT_TRUE(values_agree(j("[1, 2]"), j(R"("1, 2")"), false));
    EXPECT_FALSE(values_agree(j("[1, 2]"), j("[1, 2, 3]"), false));
    EXPECT_TRUE(values_agree(j("1000000"), j("1000000.5"), false));  // relative 1e-6
    EXPECT_FALSE(values_agree(j("1"), j("1.00001"), false));
    EXPECT_TRUE(values_agree(j(R"({"si": 2})"), j(R"({"si": 2.000000001, "x": 1})"), true));
    EXPECT_FALSE(values_agree(j("2"), j("2"), true));
    EXPECT_TRUE(tokens_agree(tokenize_text("x = 1.0"), tokenize_text("x = 1")));
    EXPECT_FALSE(tokens_agree(tokenize_text("x = 1"), tokenize_text("y = 1")));

    EXPECT_EQ(json_write(input_value_to_json(InputValue::real(std::nan("")))), "null");
    EXPECT_EQ(json_write(input_value_to_json(InputValue::integer(3))), "3");
    EXPECT_EQ(json_write(input_value_to_json(InputValue::real(3.0))), "3.0");
    EXPECT_EQ(json_write(input_value_to_json(InputValue::real(0.1))), "0.1");
    EXPECT_EQ(json_write(input_value_to_json(InputValue::text("a"))), "\"a\"");
    EXPECT_EQ(strip_whitespace(" [1,\u00a0 2 ]\t"), "[1,2]");
}

}  // namespace
