// Questions worded as students, teachers, analysts, doctors, engineers and managers write them,
// each with the capability and the inputs worked out by hand, in sets of 60 (questions/*.json:
// "topic", "text", "key", "inputs", "target"). The reader is tuned on some sets; the others are held
// out, and their figures are the ones that count: what the reader does with wordings nobody here has
// read. A wrong answer is worse than a refusal, so the two are counted apart and no question of any
// set may be answered wrongly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "ask/ask.hpp"
#include "lib.hpp"

namespace {

struct QuestionSet {
    const char* file;  // in questions/
    const char* name;
    // What the reader reached when this was last measured: it may only grow.
    int floor;
    // Never tuned on or read: neither its questions nor the reader's replies to them are shown.
    bool held_out;
};

const QuestionSet kSets[] = {
    // The first half of the first 120, which the reader's data was first tuned on.
    {"tuning.json", "tuning", 60, false},
    // The second half: never tuned on.
    {"held_out.json", "held-out", 53, true},
    // Written later in the same way (from the capability list only, before any of it was tuned on),
    // to tune on without touching the held-out half.
    {"tuning_two.json", "tuning two", 59, false},
    // Written after the reader had been tuned on the first two; its first figure, before any tuning
    // on it, showed how far that tuning carried over.
    {"tuning_three.json", "tuning three", 60, false},
    // Kept untuned for a while as a second figure of unseen wordings, and tuned on since set nine
    // took that place.
    {"set_four.json", "set four", 60, false},
    // Written after most of the tuning, and both tuned on; set six was at first kept untuned.
    {"set_five.json", "set five", 60, false},
    {"set_six.json", "set six", 60, false},
    // With the notation people use (H0/H1, x1, P(A|B)).
    {"set_seven.json", "set seven", 60, false},
    // By a helper from the capability list alone, mostly as exercises and quick questions at work.
    {"set_eight.json", "set eight", 60, false},
    // Written with set eight in the voice of people telling their own situation; never tuned on.
    {"set_nine.json", "set nine", 41, true},
    // Late, by a helper from the capability list alone, half as exercises and half as people at work.
    {"set_ten.json", "set ten", 59, false},
    // By another hand again, in the three voices of the first sets.
    {"set_eleven.json", "set eleven", 59, false},
    // By another hand, a third each as students, teachers and analysts.
    {"set_twelve.json", "set twelve", 60, false},
    // Three sets written by helpers who saw only the capability list, in the voices of students,
    // analysts, doctors, engineers and managers: two to tune on, one held out.
    {"fresh_one.json", "fresh one", 60, false},
    {"fresh_two.json", "fresh two", 59, false},
    {"fresh_held_out.json", "fresh held-out", 49, true},
    // Four more by helpers from the capability list alone, written to tune on after the reader
    // had been tuned on the first two; their first figures showed how far that tuning carried over.
    {"fresh_three.json", "fresh three", 58, false},
    {"fresh_four.json", "fresh four", 59, false},
    {"fresh_five.json", "fresh five", 59, false},
    // In the voice of people telling their own situation.
    {"fresh_six.json", "fresh six", 60, false},
    // Two more in the same way, written when the fresh held-out set stood one question short of
    // its mark: the first in mixed voices, the second in the voice of people telling their own
    // situation.
    {"fresh_seven.json", "fresh seven", 58, false},
    {"fresh_eight.json", "fresh eight", 50, false},
};

void PrintTo(const QuestionSet& s, std::ostream* os) { *os << s.file; }

std::filesystem::path sets_folder() { return BAYES_QUESTION_SETS; }

struct Question {
    std::string text, key, target;
    quorin::JsonValue inputs;
};

std::vector<Question> read_set(const std::string& file, const std::filesystem::path& folder = sets_folder()) {
    std::ifstream in(folder / file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const auto parsed = quorin::json_parse(bytes.str());
    if (!in || !parsed || !parsed.value.is_array()) {
        ADD_FAILURE() << file << " is not a JSON array of questions";
        return {};
    }
    std::vector<Question> set;
    for (const auto& q : parsed.value.items()) {
        const auto* text = q.find("text");
        const auto* key = q.find("key");
        const auto* inputs = q.find("inputs");
        const auto* target = q.find("target");
        if (!text || !text->is_string() || !key || !key->is_string() || !inputs || !inputs->is_object() || !target ||
            !target->is_string()) {
            ADD_FAILURE() << file << ": question " << set.size() << " lacks a text, key, inputs or target";
            continue;
        }
        set.push_back({text->text(), key->text(), target->text(), *inputs});
    }
    return set;
}

enum class Verdict { Answered, Refused, Wrong };

bool same_value(const quorin::JsonValue& got, const quorin::JsonValue& want) {
    if (want.is_number()) {
        const auto g = got.as_f64();
        const auto w = want.as_f64();
        return got.is_number() && g && w && std::fabs(*g - *w) <= 1e-12 * std::max(1.0, std::fabs(*w));
    }
    if (want.is_array()) {
        if (!got.is_array() || got.size() != want.size()) return false;
        for (std::size_t i = 0; i < want.size(); ++i)
            if (!same_value(got.items()[i], want.items()[i])) return false;
        return true;
    }
    return got == want;
}

bool same_inputs(const quorin::JsonValue& got, const quorin::JsonValue& want) {
    if (!got.is_object() || got.size() != want.size()) return false;
    for (const auto& [k, v] : want.members()) {
        const quorin::JsonValue* g = got.find(k);
        if (!g || !same_value(*g, v)) return false;
    }
    return true;
}

struct Reading {
    Verdict verdict;
    std::string detail;
};

// `strict`: the result given must be the one asked, the primary one included.
Reading judge(const quorin::Engine& e, const Question& q, bool strict = false) {
    const quorin::JsonValue r = quorin::ask_question(e, q.text);
    const quorin::JsonValue* outcome = r.find("outcome");
    const quorin::JsonValue* key = r.find("capability");
    const quorin::JsonValue* inputs = r.find("inputs");
    const quorin::JsonValue* target = r.find("target");
    const std::string detail = quorin::json_write(r.find("message") ? *r.find("message") : quorin::JsonValue()) +
                               " capability=" + (key ? quorin::json_write(*key) : "-") +
                               " inputs=" + (inputs ? quorin::json_write(*inputs) : "-") +
                               " target=" + (target ? quorin::json_write(*target) : "-");
    // A question no capability answers as asked ("key" empty) is read right when it is refused.
    if (q.key.empty())
        return {!outcome || outcome->text() != "SOLVED" ? Verdict::Answered : Verdict::Wrong, detail};
    if (!outcome || outcome->text() != "SOLVED") return {Verdict::Refused, detail};
    const bool right_key = key && key->is_string() && key->text() == q.key;
    const bool right_inputs = inputs && same_inputs(*inputs, q.inputs);
    // The primary result is what an answer gives first, asked for or not: a question that names it
    // asks no more than one that names none.
    const quorin::Capability* asked_of = nullptr;
    for (const auto& c : e.procedures)
        if (c.key == q.key) asked_of = &c;
    const bool names_primary = asked_of && q.target == asked_of->primary;
    std::string asked = target && target->is_string() ? target->text() : "";
    if (asked.empty() && asked_of) asked = asked_of->primary;
    const bool right_target = strict ? asked == q.target : q.target.empty() || names_primary || asked == q.target;
    return {right_key && right_inputs && right_target ? Verdict::Answered : Verdict::Wrong, detail};
}

struct Tally {
    int answered = 0, refused = 0, wrong = 0;
};

class QuestionSets : public testing::TestWithParam<QuestionSet> {};

// No wrong answer in a set, and at least as many read and answered as when last measured. With
// KALVOR_QUESTIONS_VERBOSE=1 every refusal and wrong answer of a set tuned on is listed with the
// reader's reply; a held-out set shows only its figure.
TEST_P(QuestionSets, ReadAtLeastTheirFloorAndNoneWrongly) {
    const QuestionSet& s = GetParam();
    const quorin::Engine& e = bayes::model_engine();
    const bool verbose = !s.held_out && std::getenv("KALVOR_QUESTIONS_VERBOSE") != nullptr;
    const std::vector<Question> set = read_set(s.file);
    ASSERT_FALSE(set.empty()) << s.file;
    Tally t;
    for (const auto& q : set) {
        const Reading r = judge(e, q);
        if (r.verdict == Verdict::Answered) ++t.answered;
        if (r.verdict == Verdict::Refused) ++t.refused;
        if (r.verdict == Verdict::Wrong) ++t.wrong;
        if (r.verdict == Verdict::Wrong) {
            if (s.held_out)
                ADD_FAILURE() << "a question of the held-out set '" << s.name << "' was answered wrongly";
            else
                ADD_FAILURE() << "answered wrongly: " << q.text << "\n  " << r.detail;
        }
        if (verbose && r.verdict != Verdict::Answered)
            std::printf("[%s] %s: %s\n  %s\n", s.name, r.verdict == Verdict::Wrong ? "WRONG" : "refused",
                        q.text.c_str(), r.detail.c_str());
    }
    std::printf("[%s] %d of %zu read and answered (%.0f%%), %d refused, %d answered wrongly\n", s.name, t.answered,
                set.size(), 100.0 * t.answered / static_cast<double>(set.size()), t.refused, t.wrong);
    EXPECT_EQ(t.wrong, 0);
    EXPECT_GE(t.answered, s.floor);
}

INSTANTIATE_TEST_SUITE_P(HeldOutQuestions, QuestionSets, testing::ValuesIn(kSets),
                         [](const testing::TestParamInfo<QuestionSet>& info) {
                             std::string name = info.param.name;
                             std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(
                                                                                        static_cast<unsigned char>(c)); },
                                             '_');
                             return name;
                         });

// Probes: questions written to find wrong answers (the other outcome's count, a complement, a
// variance for an sd, a bound, a result asked by another name), each with what is right, or with no
// capability when only a refusal is right. They were answered wrongly in dozens of places when
// written and none is now; a file's count of wrong answers may not rise above its ceiling and its
// count of right ones only goes up. KALVOR_QUESTIONS_VERBOSE=1 lists the wrong ones.
struct ProbeSet {
    const char* file;
    int floor;    // read and answered right, at least
    int ceiling;  // answered wrongly, at most
};

const ProbeSet kProbes[] = {
    {"probe_one.json", 133, 0},
    {"probe_two.json", 169, 0},
    {"probe_three.json", 116, 0},
    {"probe_four.json", 43, 0},
    // Three more, written against the reader that answered none of the four above wrongly: by
    // decisions and tests, by conjugate models and intervals, and by measurement uncertainty.
    {"probe_five.json", 106, 0},
    {"probe_six.json", 186, 0},
    {"probe_seven.json", 179, 0},
    // Three more, written against the reader that answered none of the seven above wrongly: by how
    // the asked result is said, by values told otherwise in people's own stories, and by neighbouring
    // capabilities.
    {"probe_eight.json", 241, 0},
    {"probe_nine.json", 141, 0},
    {"probe_ten.json", 218, 0},
    // Two more, written against the reader that answered none of the ten above wrongly: by decisions
    // and measurement, and by inference from counts and measurements.
    {"probe_eleven.json", 100, 0},
    {"probe_twelve.json", 130, 0},
    // Written against this reader by two more testers: evidence and hypotheses, and computation
    // and belief.
    {"probe_thirteen.json", 145, 0},
    {"probe_fourteen.json", 119, 0},
    // Normal models and propagation, and every capability at once.
    {"probe_fifteen.json", 99, 0},
    {"probe_sixteen.json", 430, 0},
};

void PrintTo(const ProbeSet& s, std::ostream* os) { *os << s.file; }

class Probes : public testing::TestWithParam<ProbeSet> {};

TEST_P(Probes, WrongAnswersOnlyGoDown) {
    const ProbeSet& s = GetParam();
    const quorin::Engine& e = bayes::model_engine();
    const bool verbose = std::getenv("KALVOR_QUESTIONS_VERBOSE") != nullptr;
    const std::vector<Question> set = read_set(s.file, BAYES_QUESTION_PROBES);
    ASSERT_FALSE(set.empty()) << s.file;
    Tally t;
    for (const auto& q : set) {
        const Reading r = judge(e, q, true);
        if (r.verdict == Verdict::Answered) ++t.answered;
        if (r.verdict == Verdict::Refused) ++t.refused;
        if (r.verdict == Verdict::Wrong) ++t.wrong;
        if (verbose && r.verdict == Verdict::Wrong) std::printf("[%s] WRONG: %s\n  %s\n", s.file, q.text.c_str(), r.detail.c_str());
    }
    std::printf("[%s] %d of %zu answered right, %d refused, %d answered wrongly\n", s.file, t.answered, set.size(),
                t.refused, t.wrong);
    EXPECT_LE(t.wrong, s.ceiling);
    EXPECT_GE(t.answered, s.floor);
}

INSTANTIATE_TEST_SUITE_P(ProbeQuestions, Probes, testing::ValuesIn(kProbes));

// A set written into the folder is measured: every file there has its row above.
TEST(HeldOutQuestions, EverySetInTheFolderIsMeasured) {
    for (const auto& entry : std::filesystem::directory_iterator(sets_folder())) {
        if (entry.path().extension() != ".json") continue;
        const std::string file = entry.path().filename().string();
        EXPECT_TRUE(std::any_of(std::begin(kSets), std::end(kSets),
                                [&](const QuestionSet& s) { return file == s.file; }))
            << file << " has no row in kSets";
    }
}

}  // namespace
