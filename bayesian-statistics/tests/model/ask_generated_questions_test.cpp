// The pack's example questions reworded by the generator of generated_questions.hpp: a list named by
// its own words, a synonym, a word of another kind, another quantity's name, a made-up word or no
// name, in many shapes and places; a number named by another input's word. Here only the generator is
// held; where the reader puts each value is printed as tables, to compare builds of the reader. With
// KALVOR_GENERATED_DUMP=<path> every question is written there with its record, as a JSON array.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ask/ask.hpp"
#include "generated_questions.hpp"
#include "lib.hpp"

namespace {

namespace gq = bayes::generated_questions;
using gq::Category;
using gq::Family;
using gq::Position;
using gq::Verdict;

// Generates the reworded questions once, on first use, and shares them between the tests below.
// Those tests first hold the parts the generator is built from, the heads of meanings and the
// names read before values, then what the whole set covers and what each rewording must keep. The
// last test has every question judged and prints the tallies. A question points to its example by
// an index into bases, so it can only be read together with the Generation it came from.
const gq::Generation& generation() {
    static const gq::Generation g = gq::generate(bayes::model_engine());
    return g;
}

// Finds the declaration of one input by capability key and symbol. A miss is recorded as a test
// failure but still returns an empty declaration, so the caller goes on with a valid reference and
// the message names the wrong key.
const quorin::InputDecl& input_of(std::string_view key, std::string_view symbol) {
    const quorin::Capability* cap = quorin::find_capability(bayes::model_engine().procedures, key);
    if (cap)
        for (const auto& d : cap->inputs)
            if (d.symbol == symbol) return d;
    // Static, because the function returns a reference that must outlive the call.
    static const quorin::InputDecl kNone;
    ADD_FAILURE() << key << "." << symbol << " is no input of the pack";
    return kNone;
}

// The types that count as lists here. EveryListInputOfThePackHasABase relies on it, so a new list
// type has to be added here or its inputs are passed over without a word.
bool list_input(const quorin::InputDecl& d) { return d.type == "vector" || d.type == "matrix" || d.type == "edges"; }

// A head is what is left once brackets, explanations and trailing symbols are gone: "sensitivity
// (Jacobian) matrix A: one row per output" loses the bracket, the part after the colon and the A,
// giving "sensitivity matrix". A leading size such as "2 x 2" or a leading "k," goes too, while
// "Beta alpha" stays whole. A meaning that opens with a formula has no head and gives the empty
// string.
TEST(GeneratedQuestions, HeadsOfMeaningsAreTheirLeadingNames) {
    struct Case {
        const char* meaning;
        const char* head;
    };
    const Case cases[] = {
        {"loss matrix: one row per action, one column per state", "loss matrix"},
        {"2 x 2 payoff matrix [[action 1 in state 1, in state 2], [action 2 ...]]", "payoff matrix"},
        {"their probabilities (sum to 1)", "probabilities"},
        {"sensitivity (Jacobian) matrix A: one row per output", "sensitivity matrix"},
        {"covariance matrix of the inputs (symmetric, positive semi-definite)", "covariance matrix"},
        {"degrees of freedom of each component (> 0)", "degrees of freedom"},
        {"k, the number of successes", "number of successes"},
        {"probabilities P(A_i) of the partition (sum to 1)", "probabilities"},
        {"likelihood matrix P(signal | state): one row per signal, one column per state", "likelihood matrix"},
        {"observed counts (whole numbers), one per unit interval", "observed counts"},
        {"proposal density q(x_i) > 0", "proposal density"},
        {"the sample mean x\xCC\x84", "sample mean"},
        {"credibility level as a fraction (0.95 for 95%; default 0.95)", "credibility level"},
        {"posterior concentrations alpha_j + n_j", "posterior concentrations"},
        {"prior standard deviation tau of mu under H1 (> 0)", "prior standard deviation"},
        {"posterior Beta alpha of variant A (> 0)", "posterior Beta alpha"},
        {"prior shape alpha (> 0)", "prior shape"},
        {"observed waiting times (> 0)", "observed waiting times"},
        {"posterior rate beta' = rate + sum of times", "posterior rate"},
        {"(b - a) times the mean of f", ""},
        {"-R ln E[exp(-x/R)]", ""},
        {"f(x_i) at the draws", ""},
        {"E[1 - exp(-x/R)]", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(gq::head_of_meaning(c.meaning), c.head) << c.meaning;
}

// Reading goes backwards from the value, so the name ends where the value or its "=" begins and
// starts after a boundary word: "with posterior state probabilities [0.3, 0.7]" gives the name
// without "with". The article is kept apart from the name, and equals tells "control c = [1, 2, 3,
// 4]" from "loss matrix [[0, 10], [5, 0]]".
TEST(GeneratedQuestions, NamesAreReadBackFromTheValueToTheirBoundary) {
    struct Case {
        const char* text;
        const char* value;  // as written in the text
        const char* key;
        const char* symbol;
        const char* name;  // nullptr: no name
        const char* article;
        bool equals;
    };
    const Case cases[] = {
        {"Bayes action for the loss matrix [[0, 10], [5, 0]] with posterior state probabilities [0.3, 0.7]?",
         "[[0, 10], [5, 0]]", "bayes_action_minimum_expected_loss", "losses", "loss matrix", "the", false},
        {"Bayes action for the loss matrix [[0, 10], [5, 0]] with posterior state probabilities [0.3, 0.7]?",
         "[0.3, 0.7]", "bayes_action_minimum_expected_loss", "probabilities", "posterior state probabilities", "",
         false},
        {"Control-variate estimate with outputs y = [1.2, 2.3, 2.9, 4.1], control c = [1, 2, 3, 4] and known "
         "control mean 2.5?",
         "[1, 2, 3, 4]", "control_variate_estimate", "c", "control c", "", true},
        {"Welch-Satterthwaite: uncertainties = [1], degrees of freedom = [10]. Expanded uncertainty?", "[10]",
         "welch_satterthwaite_expanded_uncertainty", "dof", "degrees of freedom", "", true},
        {"A/B test: probability that B beats A with posteriors Beta(alpha_a = 21, beta_a = 81)", "21",
         "ab_test_probability_beta", "alpha_a", "alpha_a", "", true},
        {"Law of total probability with P(A_i) = [0.5, 0.3, 0.2] and P(B|A_i) = [0.01, 0.02, 0.05]?", "[0.5, 0.3, 0.2]",
         "total_probability", "priors", "P(A_i)", "", true},
        {"Sobol indices of the G-function with a = [0, 0].", "[0, 0]", "sobol_indices_g_function", "a", "a", "", true},
        {"Combine the measurements [5.1, 4.9] with uncertainties [0.1, 0.1]: weighted mean?", "[5.1, 4.9]",
         "inverse_variance_weighted_mean", "values", "measurements", "the", false},
        {"Indifference probability for the payoff table [[100, -20], [40, 30]]", "[[100, -20], [40, 30]]",
         "break_even_probability", "payoffs", "payoff table", "the", false},
        // Words of another input before its value are no name of this one.
        {"Probability of the category counts [2, 1, 0] under a Dirichlet([1, 1, 1]) prior", "[1, 1, 1]",
         "dirichlet_multinomial_evidence", "alpha", nullptr, "", false},
        {"Equal-tailed 0.95 credible interval of a Beta(alpha = 3, beta = 9) distribution?", "0.95",
         "beta_credible_interval", "level", nullptr, "", false},
        {"Bayes factor BF10 of two simple binomial hypotheses p0 = 0.5 and p1 = 0.8", "0.5",
         "bayes_factor_binomial_simple", "p0", "p0", "", true},
        {"Halton point number 5 in dimension 3?", "5", "halton_point", "index", nullptr, "", false},
        {"A/B test with beta posteriors alpha_a = 21, beta_a = 81, alpha_b = 31, beta_b = 71: what is the probability "
         "that B beats A?",
         "21", "ab_test_probability_beta", "alpha_a", "alpha_a", "", true},
        {"Posterior for a normal mean from a sample mean: prior mean 0, prior sd 1, sigma 2, sample mean 1.5.", "1.5",
         "normal_normal_summary", "sample_mean", "sample mean", "", false},
    };
    for (const auto& c : cases) {
        const std::string text = c.text;
        // This takes the first place the value occurs, so a case must choose a value whose text
        // does not turn up earlier in its question.
        const std::size_t at = text.find(c.value);
        ASSERT_NE(at, std::string::npos) << c.text;
        // The two offsets are the value's first character and the one past its last.
        const auto found = gq::name_before(text, at, at + std::string_view(c.value).size(), input_of(c.key, c.symbol));
        if (!c.name) {
            EXPECT_FALSE(found) << c.text << ": read " << found->name;
            continue;
        }
        // Stops the test here, since found is dereferenced on the next lines.
        ASSERT_TRUE(found) << c.text;
        EXPECT_EQ(found->name, c.name) << c.text;
        EXPECT_EQ(found->article, c.article) << c.text;
        EXPECT_EQ(found->equals, c.equals) << c.text;
        EXPECT_EQ(found->value_text, c.value) << c.text;
    }
}

// The probabilities are stated before the losses although the losses are the input asked for: the
// chosen list goes last, where only the question mark follows it.
TEST(GeneratedQuestions, AMadeQuestionStatesEveryInputWithTheListLast) {
    const quorin::Capability* cap =
        quorin::find_capability(bayes::model_engine().procedures, "bayes_action_minimum_expected_loss");
    ASSERT_TRUE(cap);
    const std::string made = gq::made_question(*cap, "losses");
    EXPECT_EQ(made, "Bayes action with probabilities = [0.3, 0.7] and losses = [[0, 10], [5, 0]]?");
    // An unknown symbol gives an empty question, not a fault.
    EXPECT_EQ(gq::made_question(*cap, "no_such_input"), "");
    // The made question reads back as a base: the list after "losses =".
    const std::size_t at = made.rfind("[[");
    ASSERT_NE(at, std::string::npos);
    // The end offset is size() - 1, which leaves out the closing question mark, so value_text
    // below is exactly the list.
    const auto found =
        gq::name_before(made, at, made.size() - 1, input_of("bayes_action_minimum_expected_loss", "losses"));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->name, "losses");
    EXPECT_TRUE(found->equals);
    EXPECT_EQ(found->value_text, "[[0, 10], [5, 0]]");
}

// Ties the generator to the pack: a list input added to the pack fails here, by name, until at
// least one of its examples, or a question made from the capability's name, can serve as a base.
TEST(GeneratedQuestions, EveryListInputOfThePackHasABase) {
    const auto& g = generation();
    for (const auto& cap : bayes::model_engine().procedures)
        for (const auto& d : cap.inputs) {
            if (!list_input(d)) continue;
            const auto it = std::find_if(g.inputs.begin(), g.inputs.end(), [&](const gq::InputBases& ib) {
                // The family is compared as well, because the same vector also holds the entries
                // of number inputs.
                return ib.family == Family::List && ib.capability == cap.key && ib.input == d.symbol;
            });
            ASSERT_NE(it, g.inputs.end()) << cap.key << "." << d.symbol;
            EXPECT_GE(it->bases, 1u) << cap.key << "." << d.symbol;
        }
}

// Guards against a shape, category or position that silently stops producing questions, which
// would leave an empty row in the report with no failure.
TEST(GeneratedQuestions, EveryShapeCategoryAndPositionWritesQuestions) {
    const auto& g = generation();
    std::map<std::string, int> shapes;
    std::map<std::pair<Family, Category>, int> categories;
    std::map<Position, int> positions;
    for (const auto& q : g.questions) {
        const Family f = g.bases[q.base].family;
        ++categories[{f, q.category}];
        // Shapes and positions are counted for list questions only; number questions count towards
        // the categories alone.
        if (f != Family::List) continue;
        ++shapes[q.shape];
        ++positions[q.position];
    }
    // Indexing the map gives 0 for a key that was never counted, so a missing shape fails with its
    // name.
    for (const auto& s : gq::list_shapes()) EXPECT_GT(shapes[s], 0) << s;
    for (Category c : gq::kCategories) EXPECT_GT((categories[{Family::List, c}]), 0) << gq::category_name(c);
    // Number questions are held to these four categories only, the same ones that the report
    // tabulates for them.
    for (Category c : {Category::Own, Category::OtherKind, Category::OtherQuantity, Category::MadeUp})
        EXPECT_GT((categories[{Family::Number, c}]), 0) << gq::category_name(c);
    for (Position p : gq::kPositions) EXPECT_GT(positions[p], 0) << gq::position_name(p);
}

// Counts occurrences that do not overlap, as each search resumes after the last match: "aa" is
// found once in "aaa". The part must not be empty, or the search would stay in one place for ever.
std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
    return n;
}

// Each rewording states the value as the example wrote it, a list as often as the example does (one moved
// to a sentence of its own is not left in its old place too), and one written in the value's place
// keeps the rest of the example as it was.
TEST(GeneratedQuestions, ARewordingKeepsTheValueAndTheRestOfTheExample) {
    const auto& g = generation();
    for (const auto& q : g.questions) {
        const gq::Base& b = g.bases[q.base];
        EXPECT_NE(q.text.find(b.value.value_text), std::string::npos) << q.text;
        if (b.family == Family::List) {
            EXPECT_EQ(occurrences(q.text, b.value.value_text), occurrences(b.text, b.value.value_text)) << q.text;
            // The other values recorded for the example must survive as well, each as often as
            // before, so that a rewording neither drops nor doubles them.
            for (const auto& o : b.others)
                EXPECT_EQ(occurrences(q.text, o.value_text), occurrences(b.text, o.value_text)) << q.text;
        }
        EXPECT_NE(q.text, b.text) << "a rewording that changes nothing: " << q.text;
        if (b.family == Family::Number) {
            // Both strings are lowered before the search, so a name capitalised at the start of a
            // sentence still matches. The cast to unsigned char is needed because tolower is
            // undefined for negative values, which bytes outside ASCII can have.
            std::string text = q.text, name = q.name;
            for (auto* s : {&text, &name})
                for (char& c : *s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            EXPECT_NE(text.find(name), std::string::npos) << q.text;
            continue;
        }
        // Only a question rewritten in place, with no other values recorded, can be compared with
        // its example piece by piece; elsewhere the text around the value may have moved.
        if (q.position != Position::Middle || !b.others.empty()) continue;
        const std::string after = b.text.substr(b.value.end);
        EXPECT_TRUE(q.text.ends_with(after)) << q.text << "\n  from " << b.text;
        // The first character is skipped on both sides, so a change of its case is allowed. The
        // test on begin keeps the unsigned subtraction from wrapping round: with begin = 0 the
        // length would become huge and take in the whole example, where it should be 0.
        const std::string before = b.text.substr(1, b.value.begin > 0 ? b.value.begin - 1 : 0);
        EXPECT_EQ(q.text.substr(1, before.size()), before) << q.text << "\n  from " << b.text;
    }
}

// Generates a second set in the same process and compares it with the shared one. Anything that
// depended on addresses, random numbers or left-over state could show up here, and the fingerprint
// printed by the report would then mean nothing.
TEST(GeneratedQuestions, TheSameQuestionsAreWrittenEachTime) {
    const auto& first = generation();
    const gq::Generation again = gq::generate(bayes::model_engine());
    // Equal sizes are required first, since the loop indexes both sets with one counter.
    ASSERT_EQ(again.bases.size(), first.bases.size());
    ASSERT_EQ(again.questions.size(), first.questions.size());
    EXPECT_EQ(gq::fingerprint(again), gq::fingerprint(first));
    for (std::size_t i = 0; i < first.questions.size(); ++i) {
        const auto& a = first.questions[i];
        const auto& b = again.questions[i];
        // Stops at the first text that differs; after one shift in the order, every later question
        // would be reported as well.
        ASSERT_EQ(a.text, b.text) << i;
        EXPECT_EQ(a.base, b.base);
        EXPECT_EQ(a.category, b.category);
        EXPECT_EQ(a.name, b.name);
        EXPECT_EQ(a.shape, b.shape);
        EXPECT_EQ(a.position, b.position);
    }
}

// ---- The report ----

struct Row {
    std::string label;
    // Counts by verdict, where the index into by is the numeric value of the Verdict.
    gq::Tally tally;
    std::size_t named = 0;  // numbers held by the very input whose word named them
};

// Prints one table with a line per row and a closing line of sums. The four column titles follow
// the order of by[0] to by[3], and so the order of the Verdict values: reordering that enum would
// put counts under the wrong titles. Only the numbers table asks for the at-named column.
void print_rows(const char* title, const char* first, const std::vector<Row>& rows, bool named_column = false) {
    std::printf("\n%s\n%-30s %8s %8s %9s %8s %7s%s\n", title, first, "SOLVED@", "held@", "elsewhere", "left-out",
                "total", named_column ? "  at-named" : "");
    Row sum{"all", {}, 0};
    for (const auto& r : rows) {
        const auto& t = r.tally;
        std::printf("%-30s %8zu %8zu %9zu %8zu %7zu", r.label.c_str(), t.by[0], t.by[1], t.by[2], t.by[3], t.total());
        if (named_column) std::printf("  %8zu", r.named);
        std::printf("\n");
        for (int i = 0; i < 4; ++i) sum.tally.by[i] += t.by[i];
        sum.named += r.named;
    }
    const auto& t = sum.tally;
    std::printf("%-30s %8zu %8zu %9zu %8zu %7zu", "all", t.by[0], t.by[1], t.by[2], t.by[3], t.total());
    if (named_column) std::printf("  %8zu", sum.named);
    std::printf("\n");
}

// Prints how many examples each input could use as bases, lists one to a line and numbers gathered
// by capability.
void print_bases(const gq::Generation& g) {
    std::printf("\nBases: the examples that state the value right after its name, of the capability's examples\n");
    std::size_t list_bases = 0, number_bases = 0, unsolved = 0;
    for (const auto& ib : g.inputs) {
        if (ib.family != Family::List) continue;
        list_bases += ib.bases;
        std::printf("  %-42s %-17s %zu of %zu%s\n", ib.capability.c_str(), ib.input.c_str(), ib.bases, ib.examples,
                    ib.made ? " (made from the capability's name)" : "");
    }
    std::string line, of;
    for (const auto& ib : g.inputs) {
        if (ib.family != Family::Number) continue;
        number_bases += ib.bases;
        // A change of capability closes the line being built and starts the next, so the entries
        // of one capability must stand next to each other in g.inputs to share a line.
        if (of != ib.capability) {
            if (!line.empty()) std::printf("  %s\n", line.c_str());
            line = "numbers of " + ib.capability + ":";
            of = ib.capability;
        }
        line += " " + ib.input + " " + std::to_string(ib.bases);
    }
    // The loop prints a line only when the next one starts, so the last is still waiting here.
    if (!line.empty()) std::printf("  %s\n", line.c_str());
    for (const auto& b : g.bases)
        if (b.family == Family::List && b.outcome != "SOLVED") ++unsolved;
    std::printf("%zu list bases (%zu not SOLVED as written), %zu number bases\n", list_bases, unsolved, number_bases);
}

// Sets no bar for the reader: a question solved less often changes the tables but fails nothing.
// Only the bookkeeping is held, one judgement per question and one category per list question.
TEST(GeneratedQuestions, Report) {
    const auto& g = generation();
    // The steady clock cannot be set back, so the elapsed time is never negative.
    const auto start = std::chrono::steady_clock::now();
    const std::vector<gq::Judgement> judged = gq::judge_all(bayes::model_engine(), g);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // Judgements are matched to questions by position from here on, so the sizes must be equal
    // before either is indexed.
    ASSERT_EQ(judged.size(), g.questions.size());

    auto lists = [](const gq::Base& b) { return b.family == Family::List; };
    std::vector<Row> categories, solved_bases, positions, shapes, numbers;
    for (Category c : gq::kCategories) {
        const std::string label(gq::category_name(c));
        categories.push_back({label, gq::tally(g, judged, [&](const gq::Base& b, const gq::Question& q) {
                                  return lists(b) && q.category == c;
                              })});
        // The same count, limited to examples that were SOLVED as written. Comparing the two
        // tables separates what a rewording broke from what was already unsolved before it.
        solved_bases.push_back({label, gq::tally(g, judged, [&](const gq::Base& b, const gq::Question& q) {
                                    return lists(b) && q.category == c && b.outcome == "SOLVED";
                                })});
    }
    for (Position p : gq::kPositions)
        positions.push_back(
            {std::string(gq::position_name(p)), gq::tally(g, judged, [&](const gq::Base& b, const gq::Question& q) {
                 return lists(b) && q.position == p;
             })});
    for (const auto& s : gq::list_shapes())
        shapes.push_back({s, gq::tally(g, judged, [&](const gq::Base& b, const gq::Question& q) {
                              return lists(b) && q.shape == s;
                          })});
    for (Category c : {Category::Own, Category::OtherQuantity, Category::OtherKind, Category::MadeUp}) {
        // Counted by hand rather than with gq::tally, because the at-named column also needs
        // held_by from the judgement, which the filter given to tally does not see.
        Row r{std::string(gq::category_name(c)), {}, 0};
        for (std::size_t i = 0; i < g.questions.size(); ++i) {
            const auto& q = g.questions[i];
            if (g.bases[q.base].family != Family::Number || q.category != c) continue;
            ++r.tally.by[static_cast<std::size_t>(judged[i].verdict)];
            // The test for an empty name matters: a question whose word belongs to no input would
            // otherwise match a value that no input holds, as both strings would be empty.
            if (!q.named.empty() && judged[i].held_by == q.named) ++r.named;
        }
        numbers.push_back(r);
    }

    std::size_t counted = 0, list_questions = 0;
    // The category rows must add up to the number of list questions. A category absent from
    // kCategories would leave its questions out of the tables, and this sum would fall short.
    for (const auto& r : categories) counted += r.tally.total();
    for (const auto& q : g.questions) list_questions += lists(g.bases[q.base]) ? 1 : 0;
    EXPECT_EQ(counted, list_questions) << "every list question has one category";

    print_bases(g);
    print_rows("Lists by name category:", "category", categories);
    print_rows("Lists by name category, of bases SOLVED as written:", "category", solved_bases);
    print_rows("Lists by position:", "position", positions);
    print_rows("Lists by shape:", "shape", shapes);
    print_rows("Numbers named by another word (at-named: held by the input whose word named it):", "category", numbers,
               true);
    // The fingerprint is printed as 16 hex digits with leading zeros; the same value in two runs
    // indicates that their tables count the same questions.
    std::printf("\n%zu generated questions (fingerprint %016llx) asked in %.2f s\n", g.questions.size(),
                static_cast<unsigned long long>(gq::fingerprint(g)), seconds);
    RecordProperty("questions", static_cast<int>(g.questions.size()));

    // getenv gives null when the variable is not set, and the test then ends without writing a
    // file.
    if (const char* path = std::getenv("KALVOR_GENERATED_DUMP")) {
        quorin::JsonValue all = quorin::JsonValue::array();
        for (std::size_t i = 0; i < g.questions.size(); ++i) all.push(gq::record(g, g.questions[i], judged[i]));
        // Binary mode keeps the line ends as written on every platform, so dumps can be compared
        // byte for byte.
        std::ofstream out(path, std::ios::binary);
        out << quorin::json_write_pretty(all) << "\n";
        ASSERT_TRUE(out.good()) << "could not write " << path;
        std::printf("written to %s\n", path);
    }
}

}  // namespace
