// Questions generated from the pack's own example questions: each rewrites how one input's value
// is named (its own words, a synonym, a word of another kind, another quantity's name, a made-up
// word, no name), in which shape the name and the value are written and where in the question, and
// records where the reader put the value. The same questions are written on every run, so two builds
// of the reader can be compared by the counts, or question by question through the dump.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "core/engine.hpp"

namespace bayes::generated_questions {

// Whose value is renamed: a list input's list, or a number input's number.
enum class Family { List, Number };
// What the value is called in the generated question.
enum class Category { Own, Synonym, OtherKind, OtherQuantity, MadeUp, None };
// Where the renamed value stands: in place of the original, as a sentence before the rest, or after it.
enum class Position { Middle, First, End };
enum class Verdict { SolvedAtInput, HeldAtInput, HeldElsewhere, LeftOut };

inline constexpr Category kCategories[] = {Category::Own,           Category::Synonym, Category::OtherKind,
                                           Category::OtherQuantity, Category::MadeUp,  Category::None};
inline constexpr Position kPositions[] = {Position::Middle, Position::First, Position::End};
inline constexpr Verdict kVerdicts[] = {Verdict::SolvedAtInput, Verdict::HeldAtInput, Verdict::HeldElsewhere,
                                        Verdict::LeftOut};

std::string_view family_name(Family f);
std::string_view category_name(Category c);
std::string_view position_name(Position p);
std::string_view verdict_name(Verdict v);

// A value stated in a question right after its name: "the loss matrix [[0, 10], [5, 0]]",
// "counts = [3, 5, 4]", "prior sd 1". Offsets are bytes into the question.
struct NamedValue {
    std::string symbol;
    std::size_t begin = 0;       // the article before the name, or the name where there is none
    std::size_t name_begin = 0;  // the name's first word
    std::size_t name_end = 0;    // past the name's last word (before a "=")
    std::size_t value_begin = 0;
    std::size_t end = 0;  // past the value
    std::string article;  // "the", "a", "an" or empty
    std::string name;     // the name's words as written, without a "="
    bool equals = false;  // the value follows "name ="
    std::string value_text;
};

// An example question of the pack that states one input's value after its name, with the reply to it.
struct Base {
    Family family = Family::List;
    std::string capability;
    std::string input;
    std::string text;
    NamedValue value;
    // The capability's other list inputs named in the same question, where found.
    std::vector<NamedValue> others;
    quorin::JsonValue stated;  // the value as the question writes it
    std::string outcome;       // the reply's outcome for the question as written
    bool made = false;         // written here, as the pack's questions give the input no base
    std::string kind;          // what the input is, in the generator's classes ("counts", "sd")
};

struct Question {
    std::size_t base = 0;  // into Generation::bases
    Category category = Category::Own;
    std::string name;   // the name written; empty for none
    std::string named;  // the other input or output whose words the name is (other-quantity)
    std::string shape;
    Position position = Position::Middle;
    std::string rest;  // first and end: "reference" or "omitted", how the rest of the question takes the value
    std::string text;
};

// How many bases one input got from its capability's example questions.
struct InputBases {
    Family family = Family::List;
    std::string capability;
    std::string input;
    std::size_t examples = 0;
    std::size_t bases = 0;
    bool made = false;
};

struct Generation {
    std::vector<Base> bases;
    std::vector<Question> questions;
    std::vector<InputBases> inputs;  // every list input; number inputs that got a base
};

struct Judgement {
    Verdict verdict = Verdict::LeftOut;
    std::string held_by;  // the reply's input holding the value, where it is held elsewhere
    std::string outcome;
    std::string capability;
};

// The bases and their rewordings; asks the reader each example question once, to find its bases.
Generation generate(const quorin::Engine& engine);
// Where a reply put the base's value.
Judgement judge(const Base& base, const quorin::JsonValue& reply);
// Asks every generated question (on several threads) and judges the replies, in question order.
std::vector<Judgement> judge_all(const quorin::Engine& engine, const Generation& generation);

// How many of some questions got each verdict.
struct Tally {
    std::array<std::size_t, 4> by{};  // indexed by Verdict
    std::size_t total() const { return by[0] + by[1] + by[2] + by[3]; }
    std::size_t operator[](Verdict v) const { return by[static_cast<std::size_t>(v)]; }
};

// The verdicts of the questions a filter picks: tally(g, judged, [](const Base& b, const Question& q) {
// return b.family == Family::List && q.category == Category::MadeUp; }).
Tally tally(const Generation& generation, const std::vector<Judgement>& judged,
            const std::function<bool(const Base&, const Question&)>& pick);

// A digest of every generated question's text and labels, to see at a glance that two runs wrote the same.
std::uint64_t fingerprint(const Generation& generation);
// One question with its base and its judgement, as the dump writes it.
quorin::JsonValue record(const Generation& generation, const Question& question, const Judgement& judgement);

// Every shape a list value is written in.
const std::vector<std::string>& list_shapes();

// ---- The pieces the generator is built of, open to tests ----

// The head of an input's or output's meaning: "loss matrix" for "loss matrix: one row per action, ...".
std::string head_of_meaning(std::string_view meaning);
// The name words right before a value at [value_begin, value_end), back to a preposition, a comma,
// a colon, an article or the start; none where there is no name, or where a number's name does not
// end in a word of the input's own.
std::optional<NamedValue> name_before(std::string_view text, std::size_t value_begin, std::size_t value_end,
                                      const quorin::InputDecl& input);
// The bracketed lists of a text, as [begin, end) offsets.
std::vector<std::pair<std::size_t, std::size_t>> bracket_groups(std::string_view text);
// A question that states every input as "symbol = value", from the capability's structured example,
// with the given input last; empty where the example does not give the input.
std::string made_question(const quorin::Capability& capability, std::string_view input);
// Numbers and lists of numbers within 1e-12, relative.
bool same_value(const quorin::JsonValue& got, const quorin::JsonValue& want);

}  // namespace bayes::generated_questions
