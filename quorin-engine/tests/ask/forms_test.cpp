/*
 * Checks the path from a documented question to input values. parse_question_form turns a JSON
 * form into a QuestionForm whose inputs are literals, or slots that the form's checks have
 * confirmed; match_form then compares a question's tokens with that pattern and yields the input
 * values, or nothing. The first tables cover the trimming that both sides of this path share, the
 * next ones parsing and matching, and the last ones the symbol rule, the value comparisons and the
 * JSON output. Results are written out as short strings, so that one comparison covers a whole
 * form or reading.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "ask/ask.hpp"
#include "ask/forms.hpp"
#include "ask/test_util.hpp"
#include "core/engine.hpp"
#include "core/formula_packs.hpp"
#include "core/input.hpp"
#include "core/pack.hpp"

using namespace quorin;

namespace {

// Joins the raw texts with one blank, so the spacing of the source text is lost: "mean. x" comes
// back as "mean . x" because the point is a token of its own. No tokens give an empty string.
std::string raws(const std::vector<Token>& ts) {
    std::string s;
    for (const auto& t : ts) s += (s.empty() ? "" : " ") + t.raw;
    return s;
}

// The expected side holds the remaining tokens as raws() joins them, so it need not be a literal
// piece of the question.
struct TrimCase {
    const char* question;
    const char* kept;
};

// gtest finds this overload through the type's namespace; without it a failing case would be shown
// as the bytes of the struct. The question serves as the name because the struct has no name
// member.
void PrintTo(const TrimCase& c, std::ostream* os) { ask_test::print_case_name(c.question, os); }

class TrimQuestionTokens : public ::testing::TestWithParam<TrimCase> {};

// Trimming works on tokens and not on characters, so the question is tokenized first. "Please can
// you find the mean?" loses its opening words and the question mark, and "mean" is left.
TEST_P(TrimQuestionTokens, Cuts) {
    EXPECT_EQ(raws(trimmed_tokens(tokenize_text(GetParam().question))), GetParam().kept);
}

// Opening phrases are cut repeatedly, as "work out me the the x" shows, but a cut must leave
// something. In "what is the" the first two words go because "the" follows them, and "the" then
// stays because nothing follows it. At the end a whole run such as "!?." goes, while the point
// inside "mean. x" stays.
INSTANTIATE_TEST_SUITE_P(Cases, TrimQuestionTokens,
                         ::testing::Values(TrimCase{"Please can you find the mean?", "mean"},
                                           // the comma stops the phrases
                                           TrimCase{"Please, what is the mean?", ", what is the mean"},
                                           TrimCase{"Can you find the posterior mean?", "posterior mean"},
                                           // a phrase needs a token after it
                                           TrimCase{"what is the", "the"}, TrimCase{"Tell me the odds!?.", "odds"},
                                           TrimCase{"?", ""}, TrimCase{"What's the rate", "rate"},
                                           TrimCase{"work out me the the x", "x"}, TrimCase{"what are", "what are"},
                                           TrimCase{"the mean .", "mean"}, TrimCase{"mean. x", "mean . x"},
                                           TrimCase{"", ""}));

// The smallest pack these tests need: the procedure "k" gives forms a key that is not a formula.
// It declares no inputs, yet forms for it may name any input, as the tables below do with alpha_a
// or level.
Engine fixture_engine() {
    auto r = load_pack(R"({"kinds": {"number": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"}},
        "relations": [], "procedures": [{"key": "k", "name": "K", "inputs": [], "outputs": []}]})");
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and so do not
    // compile in a function that returns an Engine.
    EXPECT_TRUE(r.ok());
    return std::move(r).value();
}

// A text that does not parse is reported together with the text itself, which points to the faulty
// table entry.
JsonValue parse(const std::string& s) {
    auto p = json_parse(s);
    EXPECT_TRUE(p) << s;
    return p.value;
}

// Trims the question just as parse_question_form trims the pattern; otherwise an opening "What is
// the" would shift the positions. A match prints name=value pairs, and a refusal prints "no
// match", which differs from the empty string of a match without inputs.
std::string read_text(const QuestionForm& form, const char* question) {
    auto r = match_form(form, trimmed_tokens(tokenize_text(question)));
    if (!r) return "no match";
    std::string s;
    for (const auto& e : *r) s += (s.empty() ? "" : " ") + e.name + "=" + json_write(input_value_to_json(e.value));
    return s;
}

// Each check changes one number and leaves the other alone, which ties that number to one input.
// alpha_a is written 21 and becomes an integer slot; beta_a is written 81.0 in the form and
// becomes a float slot, although the second check writes 80.
TEST(AskForms, SlotsConfirmedByChecks) {
    Engine e = fixture_engine();
    auto form = parse_question_form(e, parse(R"({"key": "k", "outcome": "SOLVED",
        "q": "Bayesian A/B test: alpha_a = 21, beta_a = 81",
        "inputs": {"alpha_a": 21, "beta_a": 81.0},
        "checks": [{"q": "Bayesian A/B test: alpha_a = 22, beta_a = 81", "inputs": {"alpha_a": 22, "beta_a": 81.0}},
                   {"q": "Bayesian A/B test: alpha_a = 21, beta_a = 80", "inputs": {"alpha_a": 21, "beta_a": 80}}]})"));
    // ASSERT stops the test here, since the lines below dereference the form.
    ASSERT_TRUE(form);
    // The size is asserted before inputs[0] is used, because indexing an empty vector is
    // undefined.
    ASSERT_EQ(form->inputs.size(), 2u);
    // A literal here would mean that the checks did not confirm the slot, and each question would
    // then be given 21.
    EXPECT_FALSE(form->inputs[0].literal);
    // The question writes 81, but the float slot returns 81.0; the integer slot keeps 22 without a
    // point.
    EXPECT_EQ(read_text(*form, "Bayesian A/B test: alpha_a = 22, beta_a = 81"), "alpha_a=22 beta_a=81.0");
    // "bayesian" still matches because a longer ordinary word is compared in lower case. The
    // values 30 and 2.5 occur in neither the form nor its checks, so they must have been read
    // through the slots.
    EXPECT_EQ(read_text(*form, "bayesian A/B test: alpha_a = 30, beta_a = 2.5"), "alpha_a=30 beta_a=2.5");
    EXPECT_EQ(read_text(*form, "Bayesian a/b test: alpha_a = 30, beta_a = 2.5"),
              "no match");  // one-letter words are symbols
    // the integer slot refuses a fraction; the other slot reads it as a float
    EXPECT_EQ(read_text(*form, "Bayesian A/B test: alpha_a = 22.5, beta_a = 81"), "no match");
    // a word where a number was written, one token more or less
    EXPECT_EQ(read_text(*form, "Bayesian A/B test: alpha_a = many, beta_a = 81"), "no match");
    // Trimming does not take the comma at the end, so the question is one token longer than the
    // pattern.
    EXPECT_EQ(read_text(*form, "Bayesian A/B test: alpha_a = 22, beta_a = 81 ,"), "no match");
    // Without the colon the question is one token shorter, and everything after it would stand one
    // position too early.
    EXPECT_EQ(read_text(*form, "Bayesian A/B test alpha_a = 22, beta_a = 81"), "no match");
}

// ---- parsing forms ----

// One formula, motion: d a length, t a time.
Engine formula_engine() {
    // The raw string is broken so that the shared kinds can be spliced in. The relation has no
    // forms because it is never solved here: parsing needs its key, its symbols and their kinds.
    auto r = load_pack(R"({"kinds": )" + std::string(test::kFormulaKinds) + R"(, "relations": [
        {"key": "motion", "name": "Motion", "equation": "", "order": ["d", "t"],
         "symbols": {"d": {"kind": "length"}, "t": {"kind": "time"}},
         "forms": {}, "residual_terms": [], "residual_bounded": []}],
        "procedures": [{"key": "k", "name": "K", "inputs": [], "outputs": []}]})");
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
    return std::move(r).value();
}

// These names appear in the expected strings of the FormCase table, so changing one means changing
// the table too. The switch has no default, which lets a compiler warn when a new SlotTag is not
// handled.
const char* tag_name(SlotTag t) {
    switch (t) {
        case SlotTag::Number: return "Number";
        case SlotTag::Percent: return "Percent";
        case SlotTag::Text: return "Text";
        case SlotTag::Unit: return "Unit";
        case SlotTag::Element: return "Element";
        case SlotTag::List: return "List";
        case SlotTag::ListText: return "ListText";
    }
    // Reached just for a value outside the listed tags; running off the end of a function that
    // returns a value would be undefined.
    return "?";
}

// "OUTCOME key: name=<literal JSON> name=Kind(details)@position ... exact@p,q target=t"
std::string describe(const std::optional<QuestionForm>& f) {
    if (!f) return "left out";
    // Empty parts still leave their separators: a form without outcome and key prints as " :", and
    // a refused one as "INVALID_INPUT :".
    std::string s = f->outcome + " " + f->key + ":";
    for (const auto& in : f->inputs) {
        s += " " + in.name + "=";
        // A literal is shown by its JSON alone. Its position is left out, since matching gives the
        // value without reading the question there.
        if (in.literal) {
            s += json_write(*in.literal);
            continue;
        }
        const SlotKind& k = in.slot;
        s += tag_name(k.tag);
        std::string details;
        // Puts a comma before each detail but the first, so that a negated text slot for km reads
        // "km,neg".
        auto add = [&](const std::string& d) { details += (details.empty() ? "" : ",") + d; };
        // The integer flag is shown just for the two tags that use it, and the lines below treat
        // the other fields alike; a field that a tag does not use cannot disturb the comparison.
        if ((k.tag == SlotTag::Number || k.tag == SlotTag::Element) && k.integer) add("int");
        if (k.tag == SlotTag::Element) add("index " + std::to_string(k.index));
        if (k.tag == SlotTag::Text && !k.suffix.empty()) add(k.suffix);
        if (k.tag == SlotTag::Text && k.negate) add("neg");
        if (k.tag == SlotTag::Unit) add(k.unit);
        if (k.tag == SlotTag::ListText && k.bracket) add("[]");
        if (!details.empty()) s += "(" + details + ")";
        // The position counts tokens of the trimmed pattern from 0, so in "d = 5 m" the number
        // stands at 2.
        s += "@" + std::to_string(in.position);
    }
    // Lists the tokens whose spelling must match exactly. In "speed 12 m/s" the unit is the three
    // tokens m, / and s, which gives "exact@2,3,4".
    std::string exact;
    for (std::size_t p = 0; p < f->exact_spelling.size(); ++p)
        if (f->exact_spelling[p]) exact += (exact.empty() ? "" : ",") + std::to_string(p);
    if (!exact.empty()) s += " exact@" + exact;
    if (f->target) s += " target=" + *f->target;
    return s;
}

// Each entry has an array where an object of inputs belongs, so it confirms nothing but still
// counts towards the limit of 32 checks. The text ends in a comma and a blank, so a real check
// must follow it.
std::string junk_checks(int count) {
    std::string s;
    for (int k = 0; k < count; ++k) s += R"({"q": "a = 9", "inputs": []}, )";
    return s;
}

// The form is a std::string because two entries are put together at run time with junk_checks();
// the other texts point to string literals. The last two members have defaults, so most entries
// can leave them out.
struct FormCase {
    const char* name;
    std::string form;  // the raw form object
    const char* expected;
    bool formula = false;           // read with the formula engine
    const char* pattern = nullptr;  // the pattern's raw texts, when checked
};

void PrintTo(const FormCase& c, std::ostream* os) { ask_test::print_case_name(c.name, os); }

class ParseQuestionForm : public ::testing::TestWithParam<FormCase> {};

TEST_P(ParseQuestionForm, KeepsOnlyUniqueConfirmedSlots) {
    const auto& c = GetParam();
    // Static, so that each engine is built once, on first use, and shared by the cases; const, so
    // that no case can change it for the next.
    static const Engine plain = fixture_engine();
    static const Engine formulas = formula_engine();
    auto form = parse_question_form(c.formula ? formulas : plain, parse(c.form));
    EXPECT_EQ(describe(form), c.expected);
    // The pattern is looked at just when there is a form to read it from. A form that was wrongly
    // left out has already failed the comparison above.
    if (c.pattern && form) {
        EXPECT_EQ(raws(form->tokens), c.pattern);
    }
}

// An input becomes a slot when one place in the question fits it and a check changes it alone.
// With "alpha = 2, beta = 2" the 2 fits both places, so both inputs stay literal. When one check
// changes a and b together, neither is confirmed. In "contradicted" a check writes 7 but gives 6,
// so a stays 1 although another check agrees, while b is still confirmed. The input 0.25 fits "25
// %" but not a bare 25. In the formula cases t stays 2 because no check varies it.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseQuestionForm,
    ::testing::Values(
        FormCase{"same number twice",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "alpha = 2, beta = 2",
            "inputs": {"alpha": 2, "beta": 2},
            "checks": [{"q": "alpha = 3, beta = 2", "inputs": {"alpha": 3, "beta": 2}}]})J",
                 "SOLVED k: alpha=2 beta=2"},
        // the 3 after "^" is no slot and does not block the other 3
        FormCase{"exponent",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "x = 2^3 and n = 3",
            "inputs": {"n": 3}, "checks": [{"q": "x = 2^3 and n = 4", "inputs": {"n": 4}}]})J",
                 "SOLVED k: n=Number(int)@8"},
        FormCase{"exponent never a slot",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "x = 2^3",
            "inputs": {"e": 3}, "checks": [{"q": "x = 2^4", "inputs": {"e": 4}}]})J",
                 "SOLVED k: e=3"},
        FormCase{"percent",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "level 25 %",
            "inputs": {"level": 0.25}, "checks": [{"q": "level 30 %", "inputs": {"level": 0.3}}]})J",
                 "SOLVED k: level=Percent@1"},
        FormCase{"percent value without a percent sign",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "level 25",
            "inputs": {"level": 0.25}, "checks": [{"q": "level 30", "inputs": {"level": 0.3}}]})J",
                 "SOLVED k: level=0.25"},
        FormCase{"a number written as a float", R"J({"key": "k", "outcome": "SOLVED", "q": "rate 2",
            "inputs": {"r": 2.0}, "checks": [{"q": "rate 3", "inputs": {"r": 3}}]})J",
                 "SOLVED k: r=Number@1"},
        FormCase{"without checks",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "alpha = 2",
            "inputs": {"alpha": 2}})J",
                 "SOLVED k: alpha=2"},
        FormCase{"two numbers changed",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "a = 1, b = 2",
            "inputs": {"a": 1, "b": 2}, "checks": [{"q": "a = 5, b = 6", "inputs": {"a": 5, "b": 6}}]})J",
                 "SOLVED k: a=1 b=2"},
        FormCase{"a check of another length",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "a = 1, b = 2",
            "inputs": {"a": 1, "b": 2}, "checks": [{"q": "a = 5, b = 2 ,", "inputs": {"a": 5, "b": 2}},
                                                  {"q": "a = 1, b = 3", "inputs": {"a": 1, "b": 3}}]})J",
                 "SOLVED k: a=1 b=Number(int)@6"},
        // a contradicting check wins over confirming ones
        FormCase{"contradicted",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "a = 1, b = 2",
            "inputs": {"a": 1, "b": 2}, "checks": [{"q": "a = 5, b = 2", "inputs": {"a": 5, "b": 2}},
                                                  {"q": "a = 7, b = 2", "inputs": {"a": 6, "b": 2}},
                                                  {"q": "a = 1, b = 3", "inputs": {"a": 1, "b": 3}}]})J",
                 "SOLVED k: a=1 b=Number(int)@6"},
        FormCase{"only the first 32 checks",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "a = 1", "inputs": {"a": 1}, "checks": [)J" +
                     junk_checks(32) + R"J({"q": "a = 2", "inputs": {"a": 2}}]})J",
                 "SOLVED k: a=1"},
        FormCase{"31 checks passed over, then one",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "a = 1", "inputs": {"a": 1}, "checks": [)J" +
                     junk_checks(31) + R"J({"q": "a = 2", "inputs": {"a": 2}}]})J",
                 "SOLVED k: a=Number(int)@2"},
        FormCase{"list text and list",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "values [1, 2] and weights (0.3, 0.7)",
            "inputs": {"v": "1, 2", "w": [0.3, 0.7]},
            "checks": [{"q": "values [1, 5] and weights (0.3, 0.7)", "inputs": {"v": "1, 5", "w": [0.3, 0.7]}},
                       {"q": "values [1, 2] and weights (0.7, 0.3)", "inputs": {"v": "1, 2", "w": "[0.7, 0.3]"}}]})J",
                 "SOLVED k: v=ListText@1 w=List@4"},
        FormCase{"list text with brackets",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "values (1, 2)", "inputs": {"v": "[1, 2]"},
            "checks": [{"q": "values (1, 3)", "inputs": {"v": "[1, 3]"}}]})J",
                 "SOLVED k: v=ListText([])@1"},
        // n's element candidate shares the list's position
        FormCase{"number inside a list",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "n = 2 and v = [1, 2]",
            "inputs": {"n": 2, "v": [1, 2]},
            "checks": [{"q": "n = 3 and v = [1, 2]", "inputs": {"n": 3, "v": [1, 2]}},
                       {"q": "n = 2 and v = [1, 3]", "inputs": {"n": 2, "v": [1, 3]}}]})J",
                 "SOLVED k: n=2 v=[1,2]"},
        FormCase{"element of a list",
                 R"J({"key": "k", "outcome": "SOLVED", "q": "p = [0.2, 0.5, 0.3]", "inputs": {"p1": 0.5},
            "checks": [{"q": "p = [0.2, 0.6, 0.3]", "inputs": {"p1": 0.6}}]})J",
                 "SOLVED k: p1=Element(index 1)@2"},
        FormCase{"unit slot", R"J({"key": "k", "outcome": "SOLVED", "q": "distance 3 km", "inputs": {"d": 3000},
            "checks": [{"q": "distance 4 km", "inputs": {"d": 4000}}]})J",
                 "SOLVED k: d=Unit(km)@1 exact@2"},
        FormCase{"text slot with a unit", R"J({"key": "k", "outcome": "SOLVED", "q": "speed 12 m/s",
            "inputs": {"v": " 12 m/s "}, "checks": [{"q": "speed 13 m/s", "inputs": {"v": "13 m/s"}}]})J",
                 "SOLVED k: v=Text(m/s)@1 exact@2,3,4"},
        FormCase{"formula slot", R"J({"key": "motion", "outcome": "SOLVED", "q": "d = 5 m and t = 2 s",
            "inputs": {"d": {"si": 5}, "t": {"si": 2}},
            "checks": [{"q": "d = 6 m and t = 2 s", "inputs": {"d": {"si": 6}, "t": {"si": 2}}}]})J",
                 "SOLVED motion: d=Text(m)@2 t=2 exact@3", true},
        FormCase{"formula slot, negated", R"J({"key": "motion", "outcome": "SOLVED", "q": "d = 5 km and t = 2 s",
            "inputs": {"d": {"si": -5000}, "t": {"si": 2}},
            "checks": [{"q": "d = 6 km and t = 2 s", "inputs": {"d": {"si": -6000}, "t": {"si": 2}}}]})J",
                 "SOLVED motion: d=Text(km,neg)@2 t=2 exact@3", true},
        // under the quantity flag a text does not agree with {"si": 2}: t counts as changed
        FormCase{"formula check value written as text", R"J({"key": "motion", "outcome": "SOLVED",
            "q": "d = 5 m and t = 2 s", "inputs": {"d": {"si": 5}, "t": {"si": 2}},
            "checks": [{"q": "d = 6 m and t = 2 s", "inputs": {"d": {"si": 6}, "t": "2 s"}}]})J",
                 "SOLVED motion: d=5 t=2", true},
        FormCase{"formula check expecting a text", R"J({"key": "motion", "outcome": "SOLVED",
            "q": "d = 5 m and t = 2 s", "inputs": {"d": {"si": 5}, "t": {"si": 2}},
            "checks": [{"q": "d = 6 m and t = 2 s", "inputs": {"d": "6 m", "t": {"si": 2}}}]})J",
                 "SOLVED motion: d=5 t=2", true},
        FormCase{"formula input without si", R"J({"key": "motion", "outcome": "SOLVED", "q": "d = 5 m",
            "inputs": {"d": 5}})J",
                 "left out", true},
        FormCase{"refused form", R"J({"q": "What is the mean of nothing?", "outcome": "INVALID_INPUT"})J",
                 "INVALID_INPUT :", false, "mean of nothing"},
        FormCase{"needs input, the rest unused",
                 R"J({"q": "Find the rate.", "outcome": "NEEDS_INPUT", "key": "k", "inputs": {"a": 1},
            "target": "r"})J",
                 "NEEDS_INPUT :", false, "rate"},
        FormCase{"no outcome", R"J({"q": "x = 1"})J", " :", false, "x = 1"},
        FormCase{"no q", R"J({"outcome": "SOLVED", "key": "k", "inputs": {}})J", "left out"},
        FormCase{"q not a text", R"J({"q": 5, "outcome": "INVALID_INPUT"})J", "left out"},
        FormCase{"no key", R"J({"q": "x", "outcome": "SOLVED", "inputs": {}})J", "left out"},
        FormCase{"empty key", R"J({"q": "x", "outcome": "SOLVED", "key": "", "inputs": {}})J", "left out"},
        FormCase{"inputs not an object", R"J({"q": "x", "outcome": "SOLVED", "key": "k", "inputs": []})J", "left out"},
        FormCase{"a key that names no capability", R"J({"q": "x", "outcome": "SOLVED", "key": "zz", "inputs": {}})J",
                 "SOLVED zz:"},
        FormCase{"target", R"J({"q": "x", "key": "k", "outcome": "SOLVED", "inputs": {}, "target": "mean"})J",
                 "SOLVED k: target=mean"}));

// ---- matching a question against a form ----

// A form built by hand: the pattern and its inputs.
QuestionForm hand_form(const char* pattern, std::vector<FormInput> inputs) {
    // The pattern is tokenized but not trimmed, so slot positions in the tables below count from
    // the first word as written.
    QuestionForm f;
    f.tokens = tokenize_text(pattern);
    // One flag for each token: MatchFormLiterals sets flags by position, which would be undefined
    // on an empty vector.
    f.exact_spelling.assign(f.tokens.size(), false);
    f.outcome = "SOLVED";
    f.key = "k";
    f.inputs = std::move(inputs);
    return f;
}

// Unlike read_text(), this does not trim the question, so a point at the end counts as a token and
// can prevent a match. It prints values without names, because slot() gives each input the same
// name.
std::string read(const QuestionForm& f, const char* q) {
    auto r = match_form(f, tokenize_text(q));
    if (!r) return "no match";
    std::string s;
    for (const auto& e : *r) s += (s.empty() ? "" : " ") + json_write(input_value_to_json(e.value));
    return s;
}

// With the flag set, the slot refuses 22.5 and whole numbers past 9e15; without it, 22.5 is read.
// In both cases the table expects a word or a bracketed group to be refused.
SlotKind number(bool integer) {
    SlotKind k;
    k.tag = SlotTag::Number;
    k.integer = integer;
    return k;
}
// The number is read as hundredths, so "15 %" gives 0.15. Unlike a number slot, it does not refuse
// a number too large for a double: "1e999 %" still matches and is written as null.
SlotKind percent() {
    SlotKind k;
    k.tag = SlotTag::Percent;
    return k;
}
// Hands the number on as text in its own spelling, so "1.50" keeps its zero; a suffix follows
// after a blank, as in "12 m/s". Negating works on the sign: -5 becomes "5", while 5 and +5 both
// become "-5".
SlotKind text(const char* suffix, bool negate) {
    SlotKind k;
    k.tag = SlotTag::Text;
    k.suffix = suffix;
    k.negate = negate;
    return k;
}
SlotKind unit(const char* u) {
    SlotKind k;
    k.tag = SlotTag::Unit;
    k.unit = u;
    return k;
}
// The index counts from 0 inside the bracketed group, and an index past the end gives no match.
// Several element slots may share one position, each reading its own element.
SlotKind element(std::size_t index, bool integer) {
    SlotKind k;
    k.tag = SlotTag::Element;
    k.index = index;
    k.integer = integer;
    return k;
}
// Takes the whole group as a JSON array. Its length may differ from the pattern's, so [4, 5, 6]
// fits where [1, 2] stood, but its depth may not: a matrix is refused.
SlotKind list() {
    SlotKind k;
    k.tag = SlotTag::List;
    return k;
}
// Gives the group as text. With the flag, (0.3, 0.7) becomes "[0.3, 0.7]" whatever brackets were
// written; without it, the brackets are dropped. A group of another depth is refused.
SlotKind list_text(bool bracket) {
    SlotKind k;
    k.tag = SlotTag::ListText;
    k.bracket = bracket;
    return k;
}

// The empty literal is what marks the input as a slot; with a value there, the kind and position
// would not be used.
FormInput slot(std::size_t position, SlotKind kind) { return FormInput{"v", std::nullopt, kind, position}; }

// The inputs are held by value, so each case owns its slots; the remaining members point to string
// literals.
struct MatchCase {
    const char* name;
    const char* pattern;
    std::vector<FormInput> inputs;
    const char* question;
    const char* values;  // the JSON of the values read, or "no match"
};

void PrintTo(const MatchCase& c, std::ostream* os) { ask_test::print_case_name(c.name, os); }

class MatchForm : public ::testing::TestWithParam<MatchCase> {};

// hand_form() takes the inputs by value, so the shared parameter stays unchanged and each case
// matches against a form of its own.
TEST_P(MatchForm, ReadsSlots) {
    const auto& c = GetParam();
    EXPECT_EQ(read(hand_form(c.pattern, c.inputs), c.question), c.values);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MatchForm,
    ::testing::Values(
        MatchCase{"integer number", "alpha_a = 21", {slot(2, number(true))}, "alpha_a = 22", "22"},
        MatchCase{
            "integer number refuses a fraction", "alpha_a = 21", {slot(2, number(true))}, "alpha_a = 22.5", "no match"},
        MatchCase{"float number", "alpha_a = 21", {slot(2, number(false))}, "alpha_a = 22.5", "22.5"},
        MatchCase{"a word where a number was", "alpha_a = 21", {slot(2, number(false))}, "alpha_a = many", "no match"},
        MatchCase{"a group where a number was", "alpha_a = 21", {slot(2, number(false))}, "alpha_a = [1]", "no match"},
        MatchCase{
            "one token more, punctuation", "alpha_a = 21", {slot(2, number(false))}, "alpha_a = 22 .", "no match"},
        MatchCase{"one token less", "alpha_a = 21", {slot(2, number(false))}, "alpha_a 22", "no match"},
        MatchCase{"integer at 9e15", "x = 1", {slot(2, number(true))}, "x = 9000000000000000", "9000000000000000"},
        MatchCase{"integer past 9e15", "x = 1", {slot(2, number(true))}, "x = 9000000000000001", "no match"},
        MatchCase{"number not finite", "x = 1", {slot(2, number(false))}, "x = 1e999", "no match"},
        MatchCase{"percent", "level 15 %", {slot(1, percent())}, "level 15 %", "0.15"},
        MatchCase{"percent, not finite: as it is", "level 15 %", {slot(1, percent())}, "level 1e999 %", "null"},
        MatchCase{"unit", "d 3 km", {slot(1, unit("km"))}, "d 3 km", "3000.0"},
        MatchCase{"unit with an offset", "t 20 \u00b0C", {slot(1, unit("\u00b0C"))}, "t 20 \u00b0C", "293.15"},
        MatchCase{"unit that does not parse", "d 3 km", {slot(1, unit("not-a-unit"))}, "d 3 km", "no match"},
        MatchCase{"negated negative", "x = 5", {slot(2, text("", true))}, "x = -5", "\"5\""},
        MatchCase{"negated plus sign", "x = 5", {slot(2, text("", true))}, "x = +5", "\"-5\""},
        MatchCase{"negated positive", "x = 5", {slot(2, text("", true))}, "x = 5", "\"-5\""},
        MatchCase{"text with a suffix", "v = 12 m/s", {slot(2, text("m/s", false))}, "v = 12 m/s", "\"12 m/s\""},
        MatchCase{"text as written", "v = 12", {slot(2, text("", false))}, "v = 1.50", "\"1.50\""},
        MatchCase{"element", "p = [0.2, 0.5, 0.3]", {slot(2, element(1, false))}, "p = [0.2, 0.5, 0.3]", "0.5"},
        MatchCase{"element changed", "p = [0.2, 0.5, 0.3]", {slot(2, element(1, false))}, "p = [0.2, 0.9, 0.3]", "0.9"},
        MatchCase{"an element no slot names must agree",
                  "p = [0.2, 0.5, 0.3]",
                  {slot(2, element(1, false))},
                  "p = [0.3, 0.9, 0.3]",
                  "no match"},
        MatchCase{"element list of another length",
                  "p = [0.2, 0.5, 0.3]",
                  {slot(2, element(1, false))},
                  "p = [0.2, 0.9]",
                  "no match"},
        MatchCase{"element index past the end",
                  "p = [0.2, 0.5, 0.3]",
                  {slot(2, element(3, false))},
                  "p = [0.2, 0.5, 0.3]",
                  "no match"},
        MatchCase{"element list with a nested list",
                  "p = [0.2, 0.5, 0.3]",
                  {slot(2, element(1, false))},
                  "p = [0.2, [0.9], 0.3]",
                  "no match"},
        MatchCase{"two element slots",
                  "p = [1, 2, 3]",
                  {slot(2, element(0, true)), slot(2, element(2, true))},
                  "p = [4, 2, 6]",
                  "4 6"},
        MatchCase{"integer element", "n = [1, 2]", {slot(2, element(1, true))}, "n = [1, 3]", "3"},
        MatchCase{"integer element refuses a fraction",
                  "n = [1, 2]",
                  {slot(2, element(1, true))},
                  "n = [1, 2.5]",
                  "no match"},
        MatchCase{"list", "v = [1, 2]", {slot(2, list())}, "v = [4, 5, 6]", "[4,5,6]"},
        MatchCase{"list: a matrix for a vector", "v = [1, 2]", {slot(2, list())}, "v = [[1, 2], [3, 4]]", "no match"},
        MatchCase{
            "list text with brackets", "w (0.3, 0.7)", {slot(1, list_text(true))}, "w (0.3, 0.7)", "\"[0.3, 0.7]\""},
        MatchCase{
            "list text without brackets", "w (0.3, 0.7)", {slot(1, list_text(false))}, "w (0.3, 0.7)", "\"0.3, 0.7\""},
        MatchCase{
            "list text of another depth", "w (0.3, 0.7)", {slot(1, list_text(false))}, "w [[0.3, 0.7]]", "no match"},
        // a literal input is given whatever the question says
        MatchCase{"literal", "n please", {FormInput{"n", JsonValue::number_text("7"), {}, 0}}, "n please", "7"},
        MatchCase{"literal text", "n please", {FormInput{"n", JsonValue::string("a"), {}, 0}}, "n please", "\"a\""}));

// These patterns have no slots, so the outcome depends on the comparison of fixed tokens alone.
// Flagged positions count from 0: in "x Mass mL [1,2]" the 2 means mL.
struct LiteralCase {
    const char* pattern;
    std::vector<std::size_t> exact;  // flagged positions
    const char* question;
    bool matches;
};

// Several cases share a pattern, so the question is added to tell them apart.
void PrintTo(const LiteralCase& c, std::ostream* os) {
    ask_test::print_case_name(std::string(c.pattern) + "|" + c.question, os);
}

class MatchFormLiterals : public ::testing::TestWithParam<LiteralCase> {};

TEST_P(MatchFormLiterals, Compare) {
    // With no inputs, a match reads as the empty string, which is why the test expects "" and not
    // a value.
    auto f = hand_form(GetParam().pattern, {});
    for (auto p : GetParam().exact) f.exact_spelling[p] = true;
    EXPECT_EQ(read(f, GetParam().question), GetParam().matches ? "" : "no match");
}

// Outside a slot a number is compared as written, so "n = 2" does not match "n = 2.0" although the
// values are equal. Groups ignore blanks and case, so [A,B] matches [a, b]. The two "12 mph" cases
// differ just in the flag: with it "Mph" is refused, without it accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, MatchFormLiterals,
    ::testing::Values(LiteralCase{"x Mass mL [1,2]", {2}, "x Mass mL [1,2]", true},
                      // lower-case texts equal; groups equal without blanks
                      LiteralCase{"x Mass mL [1,2]", {2}, "x mass mL [1, 2]", true},
                      // a symbol token compares raw texts
                      LiteralCase{"x Mass mL [1,2]", {2}, "X Mass mL [1,2]", false},
                      // MASS is a symbol token
                      LiteralCase{"x Mass mL [1,2]", {2}, "x MASS mL [1,2]", false},
                      LiteralCase{"x Mass mL [1,2]", {2}, "x Mass ml [1,2]", false},
                      LiteralCase{"x Mass mL [1,2]", {2}, "x Mass mL [1,3]", false},
                      // a flagged word that is no symbol token still compares raw texts
                      LiteralCase{"12 mph", {1}, "12 Mph", false}, LiteralCase{"12 mph", {}, "12 Mph", true},
                      LiteralCase{"v = [A,B]", {}, "v = [a, b]", true}, LiteralCase{"n = 2", {}, "n = 2.0", false},
                      LiteralCase{"n = 2", {}, "n = two", false}, LiteralCase{"x = 1", {}, "x = 1 ?", false}));

// The answer decides how match_form compares a fixed word: symbol tokens by their raw text, other
// words in lower case unless flagged.
struct SymbolCase {
    const char* word;
    bool symbol;
};

void PrintTo(const SymbolCase& c, std::ostream* os) { ask_test::print_case_name(c.word, os); }

class IsSymbolToken : public ::testing::TestWithParam<SymbolCase> {};

// Looks at the first token alone, so a word in the table must give at least one token; an empty
// one would index past the end.
TEST_P(IsSymbolToken, Says) { EXPECT_EQ(is_symbol_token(tokenize_text(GetParam().word)[0]), GetParam().symbol); }

INSTANTIATE_TEST_SUITE_P(Cases, IsSymbolToken,
                         ::testing::Values(SymbolCase{"x", true}, SymbolCase{"pH", true}, SymbolCase{"Ea", true},
                                           SymbolCase{"mL", true}, SymbolCase{"MASS", true},
                                           SymbolCase{"a\u03a9b", true}, SymbolCase{"\u00e9\u00e9", true},
                                           SymbolCase{"the", false}, SymbolCase{"an", false}, SymbolCase{"Mass", false},
                                           SymbolCase{"mass", false}, SymbolCase{"7", false}, SymbolCase{"+", false}));

// ---- comparing values ----

enum class Compare { JsonEqual, ValuesAgree, QuantitiesAgree, TokensAgree };

// One table serves all the comparisons, so the same pair can stand under two of them with
// different answers: 1 and 1.0 agree as values but are not equal as JSON.
struct CompareCase {
    Compare op;
    const char* a;  // JSON texts; plain texts for TokensAgree
    const char* b;
    bool expected;
};

// The number of the operation comes first, because the same two texts can appear under more than
// one operation.
void PrintTo(const CompareCase& c, std::ostream* os) {
    ask_test::print_case_name(std::to_string(static_cast<int>(c.op)) + " " + c.a + " " + c.b, os);
}

class CompareValues : public ::testing::TestWithParam<CompareCase> {};

TEST_P(CompareValues, Compares) {
    const auto& c = GetParam();
    // Parses one side and reports a text that is not valid JSON. It is called just in the JSON
    // branches, so the plain texts of TokensAgree never reach it.
    auto j = [](const char* s) {
        auto p = json_parse(s);
        EXPECT_FALSE(p.error) << s;
        return p.value;
    };
    bool got = false;
    switch (c.op) {
        case Compare::JsonEqual: got = json_equal(j(c.a), j(c.b)); break;
        case Compare::ValuesAgree: got = values_agree(j(c.a), j(c.b), false); break;
        // The last argument asks for quantities: both sides must then be objects with a finite
        // number under "si", and other members are ignored. A bare 2 does not even agree with 2.
        case Compare::QuantitiesAgree: got = values_agree(j(c.a), j(c.b), true); break;
        case Compare::TokensAgree: got = tokens_agree(tokenize_text(c.a), tokenize_text(c.b)); break;
    }
    EXPECT_EQ(got, c.expected);
}

// The tolerance is relative: 1000000 and 1000000.5 differ by 5e-7 of their size and agree, while 1
// and 1.00001 differ by 1e-5 and do not. 1e400 overflows a double and so does not agree even with
// itself. The order of object keys does not matter, but an extra key does. A text and an array
// agree when the text reads as the same list, whereas "1" and 1 do not.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompareValues,
    ::testing::Values(CompareCase{Compare::JsonEqual, "1", "1.0", false},
                      CompareCase{Compare::ValuesAgree, "1", "1.0", true},
                      CompareCase{Compare::JsonEqual, R"({"a": [1, null, true], "b": "x"})",
                                  R"({"b": "x", "a": [1, null, true]})", true},
                      CompareCase{Compare::JsonEqual, R"({"a": 1})", R"({"a": 1, "b": 2})", false},
                      CompareCase{Compare::JsonEqual, "null", "false", false},
                      CompareCase{Compare::JsonEqual, "[1, [2]]", "[1, [2]]", true},
                      CompareCase{Compare::JsonEqual, R"("2")", "2", false},
                      // the second reads as a list once bracketed
                      CompareCase{Compare::ValuesAgree, R"("[1, 2]")", R"("1, 2")", true},
                      // not lists: the tokens are compared
                      CompareCase{Compare::ValuesAgree, R"("a, b")", R"("a,  b")", true},
                      CompareCase{Compare::ValuesAgree, R"("A")", R"("a")", false},
                      CompareCase{Compare::ValuesAgree, R"("x = 1")", R"("x = 1.0000000001")", true},
                      CompareCase{Compare::ValuesAgree, R"("a")", R"("[1]")", false},
                      CompareCase{Compare::ValuesAgree, R"("1, 2")", "[1, 2.0000000001]", true},
                      CompareCase{Compare::ValuesAgree, R"("a")", "[1]", false},
                      CompareCase{Compare::ValuesAgree, "[1, 2]", R"("1, 2")", true},
                      CompareCase{Compare::ValuesAgree, "[1, 2]", "[1, 2, 3]", false},
                      CompareCase{Compare::ValuesAgree, "1", R"("1")", false},
                      // relative 1e-6
                      CompareCase{Compare::ValuesAgree, "1000000", "1000000.5", true},
                      CompareCase{Compare::ValuesAgree, "1", "1.00001", false},
                      CompareCase{Compare::ValuesAgree, "1e400", "1e400", false},
                      CompareCase{Compare::ValuesAgree, "true", "false", false},
                      CompareCase{Compare::ValuesAgree, "null", "null", true},
                      CompareCase{Compare::QuantitiesAgree, R"({"si": 2})", R"({"si": 2.000000001, "x": 1})", true},
                      CompareCase{Compare::QuantitiesAgree, "2", "2", false},
                      CompareCase{Compare::QuantitiesAgree, R"({"si": 1e400})", R"({"si": 1e400})", false},
                      CompareCase{Compare::QuantitiesAgree, R"({"si": "2"})", R"({"si": 2})", false},
                      CompareCase{Compare::TokensAgree, "x = 1.0", "x = 1", true},
                      CompareCase{Compare::TokensAgree, "x = 1", "y = 1", false},
                      CompareCase{Compare::TokensAgree, "1 m", "1 M", false},
                      CompareCase{Compare::TokensAgree, "2", "two", false}));

// The value is stored ready made, so each case tests the conversion alone, without a question or a
// form.
struct ToJsonCase {
    const char* name;
    InputValue value;
    const char* json;
};

void PrintTo(const ToJsonCase& c, std::ostream* os) { ask_test::print_case_name(c.name, os); }

class InputValueToJson : public ::testing::TestWithParam<ToJsonCase> {};

TEST_P(InputValueToJson, Writes) { EXPECT_EQ(json_write(input_value_to_json(GetParam().value)), GetParam().json); }

// JSON has no NaN or infinity, so both are written as null. A whole float keeps its ".0", which
// lets the tables above tell a float slot's 3.0 from an integer slot's 3. Text gains quotes, and a
// JSON value is passed through as it is.
INSTANTIATE_TEST_SUITE_P(
    Cases, InputValueToJson,
    ::testing::Values(ToJsonCase{"float NaN", InputValue::real(std::nan("")), "null"},
                      ToJsonCase{"float infinity", InputValue::real(HUGE_VAL), "null"},
                      ToJsonCase{"int", InputValue::integer(3), "3"},
                      ToJsonCase{"negative int", InputValue::integer(-9000000000000000), "-9000000000000000"},
                      ToJsonCase{"whole float", InputValue::real(3.0), "3.0"},
                      ToJsonCase{"float", InputValue::real(0.1), "0.1"},
                      ToJsonCase{"text", InputValue::text("a"), "\"a\""},
                      ToJsonCase{"JSON", InputValue::json_value(JsonValue::array({JsonValue::number(1)})), "[1]"}));

// Blanks inside the text go too, not just those at the ends. The no-break space takes two bytes in
// UTF-8, so a test of single ASCII characters would leave it behind.
TEST(AskForms, StripWhitespace) { EXPECT_EQ(strip_whitespace(" [1,\u00a0 2 ]\t"), "[1,2]"); }

}  // namespace
