/*
 * Runs whole questions through ask_question against a one-procedure engine and checks the JSON
 * reply, together with the diagnostic line written to stderr when QUORIN_ASK_DEBUG is "1". The
 * engine is built once and shared as const, with a stub in place of the real computation, so
 * results depend on the question alone. Some tests call the smaller steps directly: the diagnostic
 * line's format, the negation word check and the extraction of search terms. The environment
 * variable is process-wide, so the helper that sets it also clears it again.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "ask/ask.hpp"
#include "ask/test_util.hpp"
#include "core/engine.hpp"
#include "core/pack.hpp"

using namespace quorin;

namespace {

// Stands in for the engine's computation and hands its result back through out. A rate of 2 gives
// the text "4.0", any other rate "1.0". The input must be present and hold a double, since at()
// and std::get throw otherwise.
void fixture_compute(ComputeOutcome& out, std::string_view, const ProcedureInputs& inputs) {
    const double x = std::get<double>(inputs.at("rate").value);
    out = ComputeOutcome::outputs({OutputRecord{"mean", JsonValue::number_text(x == 2 ? "4.0" : "1.0")}}, 0.0);
}

// The pack has one procedure with a single input, and one documented form whose question holds the
// word "not". That form lets the tests below tell an exact form match from a word-by-word reading
// of nearly the same words.
const Engine& fixture() {
    static const Engine engine = [] {
        auto r = load_pack(R"({"kinds": {"number": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"}},
          "relations": [], "model": "pipeline fixture", "version": "1", "procedures": [
          {"key": "poisson_mean", "name": "Poisson mean", "method": "m", "primary": "mean", "native": true,
           "topic": "counts", "keywords": ["poisson"],
           "inputs": [{"symbol": "rate", "kind": "number", "meaning": "poisson rate", "type": "number"}],
           "outputs": [{"symbol": "mean", "kind": "number", "meaning": "poisson mean"}]}],
          "forms": [{"key": "poisson_mean", "q": "Poisson mean not adjusted, at rate 2", "inputs": {"rate": 2.0},
                     "outcome": "SOLVED"}]})");
        EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
        Engine e = std::move(r).value();
        // The stub has to be installed here, while the engine is still a mutable local; callers
        // only get a const reference.
        e.compute = fixture_compute;
        return e;
    }();
    return engine;
}

// Returns the member as JSON text, so a string value keeps its quotes. The bare word "absent"
// therefore cannot be mistaken for a member that holds that string.
std::string member(const JsonValue& reply, const char* key) {
    const JsonValue* v = reply.find(key);
    return v ? json_write(*v) : "absent";
}

// The diagnostic lines of one question, and its reply.
std::pair<std::string, std::string> ask_with_diagnostics(const std::string& question, const char* debug) {
    if (debug) {
        setenv("QUORIN_ASK_DEBUG", debug, 1);
    } else {
        // A null debug means the variable is unset, which differs from an empty value. Clearing it
        // explicitly keeps a setting from the caller's shell out of the test.
        unsetenv("QUORIN_ASK_DEBUG");
    }
    // Capturing must start before the question is asked and ends with GetCapturedStderr, so err
    // holds just what this one call wrote.
    testing::internal::CaptureStderr();
    JsonValue r = ask_question(fixture(), question);
    std::string err = testing::internal::GetCapturedStderr();
    // Later tests in the same process would otherwise run with the diagnostics setting left by
    // this one.
    unsetenv("QUORIN_ASK_DEBUG");
    return {json_write(r), err};
}

TEST(AskPipeline, QuestionsWithoutSearchTerms) {
    // Stop words alone, stop words with capitals and extra blanks, and bare punctuation all leave
    // nothing to search for. They share one outcome, but a question of blanks alone gets its own
    // message, checked last.
    for (const char* q : {"what is the", "  What IS the?  ", "?!"}) {
        JsonValue r = ask_question(fixture(), q);
        EXPECT_EQ(member(r, "outcome"), R"("UNRECOGNIZED_FORMAT")") << q;
    }
    EXPECT_EQ(member(ask_question(fixture(), "what is the"), "message"),
              R"("No capability of this model matches these words. Search the capabilities or use one of the )"
              R"(documented examples.")");
    EXPECT_EQ(member(ask_question(fixture(), "   "), "message"),
              R"("Type a question, e.g. one of the documented examples.")");
}

// The doubt is looked for in the diagnostic line, so these questions run with diagnostics on. The
// quoted word is the folded one: "doesn't" appears as 'doesnt', and "counter-clockwise" is
// reported by its piece 'clockwise'.
TEST(AskPipeline, NegationWordsAreNamedOnce) {
    struct Case {
        const char* question;
        const char* doubt;
    };
    for (const Case& c : std::vector<Case>{
             {"What is the poisson mean if the rate is not 2?", "the word 'not' changes the meaning"},
             {"What is the poisson mean when the rate doesn't equal 2?", "the word 'doesnt' changes the meaning"},
             {"poisson mean, rate 2, counter-clockwise", "the word 'clockwise' changes the meaning"},
             {"poisson mean without rate 2, never", "the word 'without' changes the meaning"}}) {
        auto [reply, err] = ask_with_diagnostics(c.question, "1");
        EXPECT_NE(err.find(c.doubt), std::string::npos) << c.question << "\n" << err;
        // The last question holds both "without" and "never"; just the first one found is named,
        // so 'never' must not appear.
        EXPECT_EQ(err.find("the word 'never'"), std::string::npos) << err;
        EXPECT_EQ(reply.find(R"("outcome":"SOLVED")"), std::string::npos) << reply;
    }
}

TEST(AskPipeline, DiagnosticsOnlyWithExactlyOne) {
    const std::string q = "What is the poisson mean for rate 2?";
    const auto [plain, none] = ask_with_diagnostics(q, nullptr);
    EXPECT_EQ(none, "");
    // Near misses such as "1 " and "11" show that the whole value must equal "1", not merely start
    // with it or be non-empty. The reply must stay the same whatever the setting.
    for (const char* other : {"", "0", "true", "1 ", "11"}) {
        auto [reply, err] = ask_with_diagnostics(q, other);
        EXPECT_EQ(err, "") << '"' << other << '"';
        EXPECT_EQ(reply, plain);
    }
    auto [reply, err] = ask_with_diagnostics(q, "1");
    EXPECT_EQ(reply, plain);
    // The 47 characters are the key padded to 40, one blank and "score ". The score itself is left
    // out, so a change in scoring does not break this check.
    EXPECT_EQ(err.substr(0, 47), "poisson_mean                             score ");
    EXPECT_EQ(err.back(), '\n');
    // One newline, which the check above places at the end, means exactly one line for the single
    // reading.
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1);
}

// Fixes the line's exact text. The score is rounded to three decimals and padded to seven
// characters, so 12.34567 becomes " 12.346". Quotes and newlines inside the lists are escaped,
// which keeps each reading on one line. The test never sets a completeness flag: the line says
// false for this reading with needs, doubts and unread numbers, and true for the one below without
// them.
TEST(AskPipeline, DiagnosticLineFormat) {
    Reading r;
    r.key = "beta_hdi";
    r.score = 12.34567f;
    r.needs = {"alpha", "be\"ta"};
    r.doubts = {"the word 'not' changes\nthe meaning"};
    r.unread = 2;
    EXPECT_EQ(reading_diagnostic_line(r),
              "beta_hdi                                 score  12.346 complete false needs [\"alpha\", \"be\\\"ta\"] "
              "unread 2 doubt [\"the word 'not' changes\\nthe meaning\"] target None\n");
    Reading c;
    // A key longer than the 40-character column is written in full and pushes the rest to the
    // right.
    c.key = std::string(45, 'k');
    c.score = 3.0f;
    c.target = "mean";
    EXPECT_EQ(reading_diagnostic_line(c),
              std::string(45, 'k') + " score   3.000 complete true needs [] unread 0 doubt [] target Some(\"mean\")\n");
}

// The check expects words already folded to lower case without apostrophes, so "Not" and "don't"
// are refused while "shouldnt" is accepted. It matches whole words: "nots" and "knot" do not
// count.
TEST(AskPipeline, NegationWordList) {
    for (const char* w : {"no", "nor", "cant", "omit", "arent", "cannot", "neglect", "shouldnt", "excluding",
                          "neglecting", "anticlockwise", "counterclockwise"})
        EXPECT_TRUE(is_negation_word(w)) << w;
    for (const char* w : {"", "n", "nots", "Not", "don't", "clock", "knot"}) EXPECT_FALSE(is_negation_word(w)) << w;
}

struct PipelineCase {
    const char* name;
    std::string question;
    const char* outcome;  // as JSON
    const char* message;  // as JSON
    const char* reading;  // the "reading" member as JSON, or "absent"
};

void PrintTo(const PipelineCase& c, std::ostream* os) { *os << c.name; }

class AskPipelineCases : public ::testing::TestWithParam<PipelineCase> {};

TEST_P(AskPipelineCases, Replies) {
    const PipelineCase& c = GetParam();
    JsonValue r = ask_question(fixture(), c.question);
    EXPECT_EQ(member(r, "outcome"), c.outcome);
    EXPECT_EQ(member(r, "message"), c.message);
    EXPECT_EQ(member(r, "reading"), c.reading);
}

// Expected messages carry their own quotes because member() returns JSON text.
const char* const kLonger = R"("The question is longer than 2000 characters.")";
const char* const kNoMatch =
    R"("No capability of this model matches these words. Search the capabilities or use one of the documented )"
    R"(examples.")";

// The form's question has 36 characters, so 1965 question marks bring it to 2001, one over the
// limit; 2000 letters are still read and fail later for lack of a match. The last two rows both
// hold "not": the first matches the form apart from its final "?" and is solved, the second lacks
// "adjusted" and goes to the word reader, which asks for input instead.
INSTANTIATE_TEST_SUITE_P(
    AskPipeline, AskPipelineCases,
    ::testing::Values(
        // the length is checked before anything else, whatever the question holds
        PipelineCase{"blanks_2001", std::string(2001, ' '), R"("INVALID_INPUT")", kLonger, "absent"},
        PipelineCase{"form_2001", "Poisson mean not adjusted, at rate 2" + std::string(1965, '?'), R"("INVALID_INPUT")",
                     kLonger, "absent"},
        PipelineCase{"letters_2000", std::string(2000, 'z'), R"("UNRECOGNIZED_FORMAT")", kNoMatch, "absent"},
        // a documented form is answered whatever words it holds
        PipelineCase{"negation_in_a_form", "Poisson mean not adjusted, at rate 2?", R"("SOLVED")", R"("Poisson mean.")",
                     R"("form")"},
        // word reading of the same words: the doubt keeps every reading incomplete
        PipelineCase{"negation_in_word_reading", "Poisson mean not at rate 2", R"("NEEDS_INPUT")",
                     R"("This looks like Poisson mean, but the question could not be read completely (the word )"
                     R"('not' changes the meaning in a way this reader does not read). Check the inputs and solve )"
                     R"(it from the form.")",
                     R"("reader")"}));

struct TermsCase {
    std::string question;
    std::vector<std::string> terms;
};

void PrintTo(const TermsCase& c, std::ostream* os) { ask_test::print_case_name(c.question, os); }

class SearchTerms : public ::testing::TestWithParam<TermsCase> {};

// The comparison is on vectors, so the order of the terms counts as well as their content: they
// follow the first appearance of each word.
TEST_P(SearchTerms, Produces) {
    EXPECT_EQ(question_search_terms(tokenize_text(GetParam().question)), GetParam().terms);
}

// distinct_words(3) gives "w0 w1 w2 ". The numbering keeps the words from merging as repeats, so
// the number of words is also the number of possible terms.
std::string distinct_words(int n) {
    std::string s;
    for (int k = 0; k < n; ++k) s += "w" + std::to_string(k) + " ";
    return s;
}

// The terms expected from distinct_words(n), in the same order. Pairing 61 words with 60 terms
// shows that the last word, w60, is the one dropped.
std::vector<std::string> distinct_terms(int n) {
    std::vector<std::string> v;
    for (int k = 0; k < n; ++k) v.push_back("w" + std::to_string(k));
    return v;
}

INSTANTIATE_TEST_SUITE_P(AskPipeline, SearchTerms,
                         ::testing::Values(
                             // a repeated word, in any case or folded form, is one term
                             TermsCase{"Mean mean MEAN means, rate's rates", {"mean", "rate"}},
                             // stop words and symbols give nothing; numbers are not words
                             TermsCase{"what is the 2 + x?", {"x"}},
                             // at most 60 terms: later words are not looked at
                             TermsCase{distinct_words(61), distinct_terms(60)},
                             TermsCase{distinct_words(60), distinct_terms(60)}));

}  // namespace
