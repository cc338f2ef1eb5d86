// Questions worded as students, teachers, analysts, doctors, engineers and managers write them,
// each with the capability, the inputs and the asked result worked out by hand (questions/*.json:
// sets of 60), and questions written to find wrong answers (probes/*.json: the other outcome's
// count, a complement, a variance for an sd, a bound, a result asked by another name, a
// neighbouring capability), each with what is right, or with no capability ("key": "") when only a
// refusal is right. A wrong answer is worse than a refusal: no question may be answered wrongly. How
// many are answered, left needing input and refused is printed per file, not held.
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

struct CorpusFile {
    const char* folder;
    const char* file;
};

constexpr const char* kSets = BAYES_QUESTION_SETS;
constexpr const char* kProbes = BAYES_QUESTION_PROBES;

const CorpusFile kFiles[] = {
    {kSets, "tuning.json"},
    {kSets, "held_out.json"},
    {kSets, "tuning_two.json"},
    {kSets, "tuning_three.json"},
    {kSets, "set_four.json"},
    {kSets, "set_five.json"},
    {kSets, "set_six.json"},
    {kSets, "set_seven.json"},
    {kSets, "set_eight.json"},
    {kSets, "set_nine.json"},
    {kSets, "set_ten.json"},
    {kSets, "set_eleven.json"},
    {kSets, "set_twelve.json"},
    {kSets, "fresh_one.json"},
    {kSets, "fresh_two.json"},
    {kSets, "fresh_held_out.json"},
    {kSets, "fresh_three.json"},
    {kSets, "fresh_four.json"},
    {kSets, "fresh_five.json"},
    {kSets, "fresh_six.json"},
    {kSets, "fresh_seven.json"},
    {kSets, "fresh_eight.json"},
    {kProbes, "probe_one.json"},
    {kProbes, "probe_two.json"},
    {kProbes, "probe_three.json"},
    {kProbes, "probe_four.json"},
    {kProbes, "probe_five.json"},
    {kProbes, "probe_six.json"},
    {kProbes, "probe_seven.json"},
    {kProbes, "probe_eight.json"},
    {kProbes, "probe_nine.json"},
    {kProbes, "probe_ten.json"},
    {kProbes, "probe_eleven.json"},
    {kProbes, "probe_twelve.json"},
    {kProbes, "probe_thirteen.json"},
    {kProbes, "probe_fourteen.json"},
    {kProbes, "probe_fifteen.json"},
    {kProbes, "probe_sixteen.json"},
    // Readings and refusals once held as tables of rules, each row with the reason it was written.
    {kProbes, "probe_principles.json"},
    {kProbes, "probe_reader_rules.json"},
    // Wordings of the kinds of question a reading once answered wrongly, beside their right twins.
    {kProbes, "probe_seventeen.json"},
    // Words of the kinds that change a meaning, where they change it and where they stand harmlessly.
    {kProbes, "probe_eighteen.json"},
    // Words where they qualify a value or the asked result and where they stand harmlessly, and numbers
    // that are pieces of a larger written quantity beside the same value written whole.
    {kProbes, "probe_nineteen.json"},
    // Each place where a word qualifies a value, and each kind of word judged against the input's own
    // texts, where it changes the meaning and where it stands harmlessly.
    {kProbes, "probe_twenty.json"},
    // Questions without a question verb asking in their last clause, conditions in the asking clause,
    // and words that qualify a value or the asked result beside the same words standing harmlessly.
    {kProbes, "probe_twenty_one.json"},
    // A value's kind said in its aside, judged against the input's own texts, beside the same word
    // standing harmlessly.
    {kProbes, "probe_twenty_two.json"},
    // A list given to an input only where its name's head word is the input's own, beside words of another
    // kind and words nobody uses; names read through their clause; words outside a name; word forms.
    {kProbes, "probe_twenty_three.json"},
    // Every word said next to a list, wherever it stands, beside the same list named by the input's own word;
    // shares said as counts of a total; values held against their names; questions asked of a neighbour.
    {kProbes, "probe_twenty_four.json"},
};

void PrintTo(const CorpusFile& f, std::ostream* os) { *os << f.file; }

struct Question {
    std::string text, key, target;
    quorin::JsonValue inputs;
};

std::vector<Question> read_file(const CorpusFile& f) {
    std::ifstream in(std::filesystem::path(f.folder) / f.file, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    const auto parsed = quorin::json_parse(bytes.str());
    if (!in || !parsed || !parsed.value.is_array()) {
        ADD_FAILURE() << f.file << " is not a JSON array of questions";
        return {};
    }
    std::vector<Question> rows;
    for (const auto& q : parsed.value.items()) {
        const auto* text = q.find("text");
        const auto* key = q.find("key");
        const auto* inputs = q.find("inputs");
        const auto* target = q.find("target");
        if (!text || !text->is_string() || !key || !key->is_string() || !inputs || !inputs->is_object() || !target ||
            !target->is_string()) {
            ADD_FAILURE() << f.file << ": question " << rows.size() << " lacks a text, key, inputs or target";
            continue;
        }
        rows.push_back({text->text(), key->text(), target->text(), *inputs});
    }
    return rows;
}

enum class Verdict { Right, NeedsInput, Refused, Wrong };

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

struct Judged {
    Verdict verdict;
    std::string detail;
};

Judged judge(const quorin::Engine& e, const Question& q) {
    const quorin::JsonValue r = quorin::ask_question(e, q.text);
    const quorin::JsonValue* outcome = r.find("outcome");
    const quorin::JsonValue* key = r.find("capability");
    const quorin::JsonValue* inputs = r.find("inputs");
    const quorin::JsonValue* target = r.find("target");
    const std::string detail = quorin::json_write(r.find("message") ? *r.find("message") : quorin::JsonValue()) +
                               " capability=" + (key ? quorin::json_write(*key) : "-") +
                               " inputs=" + (inputs ? quorin::json_write(*inputs) : "-") +
                               " target=" + (target ? quorin::json_write(*target) : "-");
    const bool solved = outcome && outcome->is_string() && outcome->text() == "SOLVED";
    // A question no capability answers as asked is read right when it is refused.
    if (q.key.empty()) return {solved ? Verdict::Wrong : Verdict::Right, detail};
    if (!solved) {
        const bool needs = outcome && outcome->is_string() && outcome->text() == "NEEDS_INPUT";
        return {needs ? Verdict::NeedsInput : Verdict::Refused, detail};
    }
    const bool right_key = key && key->is_string() && key->text() == q.key;
    const bool right_inputs = inputs && same_inputs(*inputs, q.inputs);
    const quorin::Capability* asked_of = nullptr;
    for (const auto& c : e.procedures)
        if (c.key == q.key) asked_of = &c;
    // An answer that names no result leads with the primary one. A row that names the asked result
    // holds the reply to it; a row that names none takes any.
    std::string asked = target && target->is_string() ? target->text() : "";
    if (asked.empty() && asked_of) asked = asked_of->primary;
    const bool right_target = q.target.empty() || asked == q.target;
    return {right_key && right_inputs && right_target ? Verdict::Right : Verdict::Wrong, detail};
}

class QuestionCorpus : public testing::TestWithParam<CorpusFile> {};

// With KALVOR_QUESTIONS_VERBOSE=1 every question not answered right is listed with the reply.
TEST_P(QuestionCorpus, NoneIsAnsweredWrongly) {
    const CorpusFile& f = GetParam();
    const quorin::Engine& e = bayes::model_engine();
    const bool verbose = std::getenv("KALVOR_QUESTIONS_VERBOSE") != nullptr;
    const std::vector<Question> rows = read_file(f);
    ASSERT_FALSE(rows.empty()) << f.file;
    int right = 0, needs = 0, refused = 0, wrong = 0;
    for (const auto& q : rows) {
        const Judged j = judge(e, q);
        switch (j.verdict) {
            case Verdict::Right: ++right; break;
            case Verdict::NeedsInput: ++needs; break;
            case Verdict::Refused: ++refused; break;
            case Verdict::Wrong:
                ++wrong;
                ADD_FAILURE() << "answered wrongly: " << q.text << "\n  " << j.detail;
                break;
        }
        if (verbose && j.verdict != Verdict::Right)
            std::printf("[%s] %s: %s\n  %s\n", f.file,
                        j.verdict == Verdict::Wrong        ? "WRONG"
                        : j.verdict == Verdict::NeedsInput ? "needs input"
                                                           : "refused",
                        q.text.c_str(), j.detail.c_str());
    }
    std::printf("[%s] %zu questions: %d right, %d needs input, %d refused, %d answered wrongly\n", f.file, rows.size(),
                right, needs, refused, wrong);
    RecordProperty("right", right);
    RecordProperty("needs_input", needs);
    RecordProperty("refused", refused);
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, QuestionCorpus, testing::ValuesIn(kFiles),
                         [](const testing::TestParamInfo<CorpusFile>& info) {
                             std::string name = info.param.file;
                             name.resize(name.size() - 5);  // ".json"
                             std::replace_if(
                                 name.begin(), name.end(),
                                 [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
                             return name;
                         });

// A file written into either folder is read: every file there has its row above.
TEST(QuestionCorpus, EveryFileInTheFoldersIsRead) {
    for (const char* folder : {kSets, kProbes})
        for (const auto& entry : std::filesystem::directory_iterator(folder)) {
            if (entry.path().extension() != ".json") continue;
            const std::string file = entry.path().filename().string();
            EXPECT_TRUE(std::any_of(std::begin(kFiles), std::end(kFiles),
                                    [&](const CorpusFile& f) { return file == f.file && folder == f.folder; }))
                << file << " has no row in kFiles";
        }
}

}  // namespace
