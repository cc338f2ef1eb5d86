#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "ask/formula.hpp"
#include "ask/index.hpp"
#include "ask/lists.hpp"
#include "ask/tokens.hpp"
#include "core/engine.hpp"
#include "core/formula_packs.hpp"
#include "core/pack.hpp"

using namespace quorin;

namespace {

using Texts = std::vector<std::string>;
using Inputs = std::vector<std::pair<std::string, std::string>>;

// A formula relation with the given symbols (JSON object members) in the given order; the
// reader never looks at the forms, so there are none.
std::string relation(const std::string& key, const std::string& order, const std::string& symbols,
                     const std::string& extra = "") {
    return R"({"key": ")" + key + R"(", "name": ")" + key + R"(", "equation": "", "order": )" + order +
           R"(, "symbols": {)" + symbols + R"(}, "forms": {}, "residual_terms": [], "residual_bounded": [])" + extra +
           "}";
}

const char* kTerms = R"({
    "unsupported": ["relative to"],
    "sign": ["downward", "below", 7],
    "refine": ["upward"],
    "context": [{"phrase": "falling freely", "tag": "free_fall"},
                {"phrase": "under water", "tag": "in_water"},
                {"phrase": "in orbit", "tag": "space"},
                {"phrase": "at rest", "tag": "rest"},
                {"phrase": "at the start", "tag": "start"},
                {"tag": "never"}, "not an object"],
    "kind_tags": {"length": "has_length", "number": "bare", "no_such_kind": "ghost"},
    "role_default_tags": ["rest", "start"],
    "implied": [{"phrase": "on earth", "kind": "acceleration", "value": 9.81, "unit": "m/s^2"},
                {"phrase": "on the moon", "kind": "acceleration", "role": "plain", "value": 1.62, "unit": "m/s^2"},
                {"phrase": "long trip", "kind": "time", "value": 3600, "unit": "s"},
                {"phrase": "odd trip", "kind": "time", "unit": "s"},
                {"phrase": "short trip", "kind": "length", "value": 2.5}]
})";

const char* kLabels = R"({
    "how far": ["length", "plain"],
    "far": ["length", "final"],
    "how fast": ["speed", "plain"],
    "how long": ["time", "plain"],
    "weight": ["force", "plain"],
    "position": ["length", "plain"],
    "ratio": ["number", "plain"],
    "terminal": ["speed", "final"],
    "not a pair": ["speed"]
})";

std::string relations() {
    return relation("motion", R"(["d", "t", "v"])",
                    R"("d": {"kind": "length", "desc": "distance covered"},
                       "t": {"kind": "time", "desc": "travel time"},
                       "v": {"kind": "speed", "desc": "average speed"})") +
           ", " +
           relation("weight", R"(["m", "g", "F"])",
                    R"("m": {"kind": "mass", "desc": "mass"},
                       "g": {"kind": "acceleration", "desc": "gravitational acceleration",
                             "default": {"value": 9.81, "unit": "m/s^2", "unless": ["space"]}},
                       "F": {"kind": "force", "desc": "weight"})") +
           ", " +
           relation("track", R"(["x0", "x1", "s"])",
                    R"("x0": {"kind": "length", "desc": "initial position"},
                       "x1": {"kind": "length", "role": "final", "desc": "final position"},
                       "s": {"kind": "number", "desc": "scale ratio"})") +
           ", " +
           relation("drop", R"(["h", "t"])",
                    R"("h": {"kind": "mass", "desc": "drop mass"},
                       "t": {"kind": "time", "desc": "fall time"})",
                    R"(, "requires": ["free_fall", "straight_line"], "excludes": ["in_water"])") +
           ", " +
           relation("span", R"(["a", "b", "r"])",
                    R"("a": {"kind": "length", "desc": "left mark"},
                       "b": {"kind": "length", "role": "final", "desc": "right mark"},
                       "r": {"kind": "number", "desc": "span ratio"})");
}

const char* kProcedure = R"([{"key": "far_procedure", "name": "How far procedure", "method": "m", "primary": "y",
    "inputs": [{"symbol": "x", "kind": "length", "meaning": "distance", "type": "number"}],
    "outputs": [{"symbol": "y", "kind": "length", "meaning": "how far"}]}])";

struct Model {
    Engine engine;
    CapabilityIndex index;
};

std::unique_ptr<Model> load_model(const std::string& rels, const std::string& terms, const std::string& labels,
                                  const std::string& procedures = "[]") {
    const std::string text = R"({"kinds": )" + std::string(test::kFormulaKinds) + R"(, "relations": [)" + rels +
                             R"(], "procedures": )" + procedures + R"(, "terms": )" + terms + R"(, "labels": )" +
                             labels + "}";
    auto r = load_pack(text);
    EXPECT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
    auto m = std::make_unique<Model>();
    if (!r.ok()) return m;
    m->engine = std::move(r).value();
    m->index = build_capability_index(m->engine);
    return m;
}

const Model& model() {
    static const std::unique_ptr<Model> m = load_model(relations(), kTerms, kLabels, kProcedure);
    return *m;
}

// Every index entry, in index order, with falling scores.
std::vector<ScoredEntry> all_ranked(const CapabilityIndex& index) {
    std::vector<ScoredEntry> ranked;
    for (std::size_t i = 0; i < index.entries.size(); ++i) ranked.push_back({i, 10.0f - static_cast<float>(i)});
    return ranked;
}

FormulaReadings read(const Model& m, const std::string& question) {
    return read_formulas(m.index, m.engine, tokenize_text(question), all_ranked(m.index));
}

FormulaFacts facts(const Model& m, const std::string& question) {
    return formula_question_facts(m.engine, tokenize_text(question));
}

const Reading* reading_of(const FormulaReadings& r, const std::string& key) {
    for (const Reading& reading : r.readings)
        if (reading.key == key) return &reading;
    return nullptr;
}

Inputs inputs_of(const Reading& r) {
    Inputs out;
    for (const InputEntry& e : r.inputs) {
        EXPECT_EQ(e.value.kind(), InputKind::Text) << e.name;
        out.emplace_back(e.name, e.value.kind() == InputKind::Text ? e.value.text_value() : std::string("?"));
    }
    return out;
}

Texts stated_texts(const FormulaFacts& f) {
    Texts out;
    for (const StatedQuantity& s : f.stated) out.push_back(s.text);
    return out;
}

const Dimension& dim_of(const char* kind) { return model().engine.kinds.at(kind).dim; }

// ---- The question facts ----

TEST(AskFormulaFacts, WordingNotes) {
    struct Case {
        const char* question;
        Texts notes;
    };
    const std::string relative_to = "the wording 'relative to' is not read by this reader";
    const std::string downward = "the wording 'downward' is not read by this reader";
    const std::string below = "the wording 'below' is not read by this reader";
    const std::string upward = "the wording 'upward' is not read by this reader";
    const std::string state = "the wording sets which state a stated quantity belongs to";
    const Case cases[] = {
        {"how fast is the car relative to the ground", {relative_to}},
        {"what is the relative speed", {}},
        {"how fast is it relative", {}},
        // a long one-word phrase also matches the words it begins, a short one only itself
        {"how far does it move downwards", {downward}},
        {"how far does it move downward", {downward}},
        {"how far does it move down", {}},
        {"how far is it below the bridge", {below}},
        {"how far is it belowground", {}},
        {"how far does it go upwards", {upward}},
        // hyphenated words are cut into pieces
        {"how far is the relative-to-ground speed", {relative_to}},
        {"the speed is [1, 2, 3] m/s", {"a list of values"}},
        {"speeds [1, 2] and [3, 4]", {"a list of values", "a list of values"}},
        {"how far is the box at rest", {state}},
        {"how far is the box at rest at the start", {state, state}},
        // notes in the order of the rules: unsupported, sign, refine, lists, state tags
        {"at rest [1, 2] upward, downward relative to it", {relative_to, downward, upward, "a list of values", state}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        EXPECT_EQ(facts(model(), c.question).notes, c.notes);
    }
}

TEST(AskFormulaFacts, StatedQuantities) {
    struct Case {
        const char* question;
        Texts stated;
    };
    const Case cases[] = {
        {"it accelerates at 3 m/s^2", {"3 m/s^2"}},
        {"a mass of 10^3 kg", {"10"}},
        {"the speed is [1, 2, 3] m/s and it takes 4 s", {"4 s"}},
        {"5 m and 2", {"5 m", "2"}},
        {"a car covers 100 km in 2 h", {"100 km", "2 h"}},
        {"no numbers here", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        EXPECT_EQ(stated_texts(facts(model(), c.question)), c.stated);
    }

    const FormulaFacts f = facts(model(), "it speeds up at 3 m/s^2 for 2 s");
    ASSERT_EQ(f.stated.size(), 2u);
    EXPECT_TRUE(same_dimensions(f.stated[0].dimension, dim_of("acceleration")));
    EXPECT_TRUE(same_dimensions(f.stated[1].dimension, dim_of("time")));
    EXPECT_EQ(f.stated[1].text, "2 s");
    // the words around the number are its context
    bool has_speed = false;
    for (const ContextWord& w : f.stated[0].context) has_speed = has_speed || w.word == "speed";
    EXPECT_TRUE(has_speed);
    EXPECT_TRUE(is_dimensionless(facts(model(), "it is 7").stated.at(0).dimension));
}

TEST(AskFormulaFacts, ContextTags) {
    struct Case {
        const char* question;
        Texts tags;
    };
    const Case cases[] = {
        {"how long does it take falling freely", {"free_fall"}},
        {"how long does it take falling", {}},
        {"how far is it in orbit under water", {"in_water", "space"}},
        // a stated length tags the question; bare numbers never tag the dimensionless kind
        {"how far is 5 m", {"has_length"}},
        {"how far is 5 times 3", {}},
        {"how far is 5 kg", {}},
        {"how far is 5 km", {"has_length"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const FormulaFacts f = facts(model(), c.question);
        Texts tags(f.context_tags.begin(), f.context_tags.end());
        std::sort(tags.begin(), tags.end());
        EXPECT_EQ(tags, c.tags);
    }
}

TEST(AskFormulaFacts, AskedWordsAndLabel) {
    using Label = std::optional<std::pair<std::string, std::string>>;
    struct Case {
        const char* question;
        Texts asked;
        Label label;
        Texts remaining;
    };
    const Label length_plain = std::make_pair("length", "plain");
    const Case cases[] = {
        // "how far" beats "far" (more words)
        {"how far does the car go", {"how", "far"}, length_plain, {}},
        {"what far distance is it", {"far", "distance"}, std::make_pair("length", "final"), {"distance"}},
        // two one-word labels naming different quantities: none
        {"what terminal speed does it reach", {"terminal", "speed"}, std::make_pair("speed", "final"), {"speed"}},
        // two one-word labels naming different quantities: none
        {"what terminal position is it", {"terminal", "position"}, std::nullopt, {"terminal"}},
        // an unlabelled asked phrase
        {"what is the braking distance", {"braking", "distance"}, std::nullopt, {"braking", "distance"}},
        {"suppose the car moves", {}, std::nullopt, {}},
        // without a question verb the asked phrase opens the question
        {"the car moves", {"car", "moves"}, std::nullopt, {"car", "move"}},
        {"", {}, std::nullopt, {}},
        // hyphenated asked words are cut into pieces
        {"what is the scale-ratio", {"scale", "ratio"}, std::make_pair("number", "plain"), {"scale"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const FormulaFacts f = facts(model(), c.question);
        EXPECT_EQ(f.asked_words, c.asked);
        EXPECT_EQ(f.label, c.label);
        EXPECT_EQ(f.remaining_asked, c.remaining);
    }
}

TEST(AskFormulaFacts, LabelTies) {
    using Label = std::optional<std::pair<std::string, std::string>>;
    struct Case {
        const char* labels;
        Label label;
        Texts remaining;
        std::size_t readings;  // "motion" is the only relation with a speed, of the plain role
    };
    const Case cases[] = {
        // no label; the words of the first label in phrase order are still left out
        {R"({"final": ["speed", "final"], "speed": ["speed", "plain"]})", std::nullopt, {"speed"}, 0},
        // a longer label found as well still wins
        {R"({"final": ["speed", "final"], "speed": ["speed", "plain"], "final speed": ["speed", "final"]})",
         std::make_pair("speed", "final"),
         {},
         0},
        // the same (kind, role) twice is no ambiguity; the words are the first label's in phrase order
        {R"({"speed": ["speed", "final"], "final": ["speed", "final"]})",
         std::make_pair("speed", "final"),
         {"speed"},
         0},
        {R"({"final": ["speed", "final"], "speed": ["speed", "final"]})",
         std::make_pair("speed", "final"),
         {"speed"},
         0},
        // the role alone tells them apart
        {R"({"final": ["speed", "final"], "speed": ["speed", "initial"]})", std::nullopt, {"speed"}, 0},
        // labels longer than the asked words are never found
        {R"({"the final speed": ["speed", "final"]})", std::nullopt, {"final", "speed"}, 0},
        {R"({})", std::nullopt, {"final", "speed"}, 0},
        // alone, the label reads the question as "motion"; with a rival of its length, nothing does
        {R"({"final": ["speed", "plain"]})", std::make_pair("speed", "plain"), {"speed"}, 1},
        {R"({"final": ["speed", "plain"], "speed": ["time", "plain"]})", std::nullopt, {"speed"}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.labels);
        auto m = load_model(relations(), "{}", c.labels);
        const char* question = "what final speed does it reach";
        const FormulaFacts f = facts(*m, question);
        EXPECT_EQ(f.label, c.label);
        EXPECT_EQ(f.remaining_asked, c.remaining);
        const FormulaReadings r = read(*m, question);
        EXPECT_EQ(r.readings.size(), c.readings);
        EXPECT_EQ(r.notes, c.label ? Texts{} : Texts{"the asked quantity is not named"});
    }
}

TEST(AskFormulaFacts, IllTypedTermsGiveNothing) {
    for (const char* terms : {R"([])", R"({"unsupported": "relative to", "context": {"phrase": "at rest"},
                                           "kind_tags": ["length"], "role_default_tags": "rest",
                                           "implied": {"phrase": "on earth"}})"}) {
        SCOPED_TRACE(terms);
        auto m = load_model(relations(), terms, kLabels);
        const FormulaFacts f = facts(*m, "how far is it at rest relative to 5 m on earth");
        EXPECT_TRUE(f.notes.empty());
        EXPECT_TRUE(f.context_tags.empty());
        EXPECT_EQ(f.label, std::make_optional(std::make_pair(std::string("length"), std::string("plain"))));
    }
}

// ---- The readings ----

struct ReadingCase {
    const char* question;
    const char* key;
    bool read;  // whether the capability gives a reading
    const char* target;
    Inputs inputs;
    Texts needs;
    Texts doubts;
};

void expect_reading(const Model& m, const ReadingCase& c) {
    SCOPED_TRACE(std::string(c.question) + " / " + c.key);
    const FormulaReadings r = read(m, c.question);
    const Reading* reading = reading_of(r, c.key);
    if (!c.read) {
        EXPECT_EQ(reading, nullptr);
        return;
    }
    ASSERT_NE(reading, nullptr);
    EXPECT_EQ(reading->target, std::make_optional<std::string>(c.target));
    EXPECT_EQ(inputs_of(*reading), c.inputs);
    EXPECT_EQ(reading->needs, c.needs);
    EXPECT_EQ(reading->doubts, c.doubts);
    EXPECT_EQ(reading->unread, 0u);
    EXPECT_EQ(reading->score_adjustment, 0.0f);
}

TEST(AskFormulaReadings, StatedValuesFindTheirQuantities) {
    const ReadingCase cases[] = {
        // a unit alone finds its quantity when only one given has its dimension
        {"how fast is a car that covers 100 m in 20 s", "motion", true, "v", {{"d", "100 m"}, {"t", "20 s"}}, {}, {}},
        // inputs in the capability's order, whatever the question's
        {"how fast is a car that takes 20 s for 100 m", "motion", true, "v", {{"d", "100 m"}, {"t", "20 s"}}, {}, {}},
        {"how far does a car go at 20 m/s for 3 min", "motion", true, "d", {{"t", "3 min"}, {"v", "20 m/s"}}, {}, {}},
        {"how fast is a car that covers 100 m", "motion", true, "v", {{"d", "100 m"}}, {"t"}, {}},
        // a dimension no given has removes the reading
        {"how fast is a car of 100 kg that covers 100 m in 20 s", "motion", false, "", {}, {}, {}},
        // a bare number only goes to a dimensionless given
        {"how fast is a car that covers 100 m in 20", "motion", false, "", {}, {}, {}},
        {"what is the final position at a ratio of 2", "track", true, "x1", {{"s", "2"}}, {"x0"}, {}},
        // two givens of one dimension: the words around the number decide ...
        {"what is the final position when the initial position is 3 m",
         "track",
         true,
         "x1",
         {{"x0", "3 m"}},
         {"s"},
         {}},
        {"what is the ratio when the right mark is 3 m", "span", true, "r", {{"b", "3 m"}}, {"a"}, {}},
        // the words of the labels of a given's kind and role count as its words
        {"what is the ratio when the position is 3 m", "span", true, "r", {{"a", "3 m"}}, {"b"}, {}},
        // ... and without them the number has no clear quantity
        {"what is the ratio when it is 3 m", "span", false, "", {}, {}, {}},
        {"how fast is it when 3 m and 4 m and 5 s", "motion", false, "", {}, {}, {}},
    };
    for (const ReadingCase& c : cases) expect_reading(model(), c);
}

TEST(AskFormulaReadings, TargetChoice) {
    const ReadingCase cases[] = {
        // the label's role picks the quantity
        {"how far does the car go", "motion", true, "d", {}, {"t", "v"}, {}},
        {"what far spot does it reach", "track", true, "x1", {}, {"x0", "s"}, {"the asked 'spot' is not part of x1"}},
        // a plain label fits every role; the description shared with the asked words decides
        {"what is the final position", "track", true, "x1", {}, {"x0", "s"}, {}},
        {"what is the initial position", "track", true, "x0", {}, {"x1", "s"}, {}},
        {"what is the position", "track", false, "", {}, {}, {}},
        {"what is the end position", "track", false, "", {}, {}, {}},
        // no quantity of the label's kind
        {"how far does the car go", "weight", false, "", {}, {}, {}},
        // no label: no reading at all
        {"what is the braking distance", "motion", false, "", {}, {}, {}},
    };
    for (const ReadingCase& c : cases) expect_reading(model(), c);
}

TEST(AskFormulaReadings, Situations) {
    const ReadingCase cases[] = {
        {"how long does it take",
         "drop",
         true,
         "t",
         {},
         {"h"},
         {"the situation 'free fall' is not stated", "the situation 'straight line' is not stated"}},
        {"how long does it take falling freely",
         "drop",
         true,
         "t",
         {},
         {"h"},
         {"the situation 'straight line' is not stated"}},
        // an excluded situation removes the reading even when everything else fits
        {"how long does it take falling freely under water", "drop", false, "", {}, {}, {}},
        {"how long does it take under water", "motion", true, "t", {}, {"d", "v"}, {}},
    };
    for (const ReadingCase& c : cases) expect_reading(model(), c);
}

TEST(AskFormulaReadings, ImpliedValuesAndDefaults) {
    const ReadingCase cases[] = {
        // a default that holds leaves the given out of the needs
        {"what is the weight of a 2 kg box", "weight", true, "F", {{"m", "2 kg"}}, {}, {}},
        // ... unless one of its situations is stated
        {"what is the weight of a 2 kg box in orbit", "weight", true, "F", {{"m", "2 kg"}}, {"g"}, {}},
        {"what is the weight of a 2 kg box at rest",
         "weight",
         true,
         "F",
         {{"m", "2 kg"}},
         {},
         {"the wording sets which state a stated quantity belongs to"}},
        // the wording implies a value
        {"what is the weight of a 2 kg box on earth",
         "weight",
         true,
         "F",
         {{"m", "2 kg"}, {"g", "9.81 m/s^2"}},
         {},
         {}},
        {"what is the weight of a box on the moon in orbit", "weight", true, "F", {{"g", "1.62 m/s^2"}}, {"m"}, {}},
        // a stated value is never overwritten; the first matching phrase fills the given
        {"what is the weight of a 2 kg box at 3 m/s^2 on earth",
         "weight",
         true,
         "F",
         {{"m", "2 kg"}, {"g", "3 m/s^2"}},
         {},
         {}},
        {"what is the weight of a box on earth and on the moon", "weight", true, "F", {{"g", "9.81 m/s^2"}}, {"m"}, {}},
        // values are written as the runtime prints floats; a missing value is nan, a missing unit empty
        {"how fast is a long trip of 100 km", "motion", true, "v", {{"d", "100 km"}, {"t", "3600.0 s"}}, {}, {}},
        {"how fast is an odd trip of 100 km", "motion", true, "v", {{"d", "100 km"}, {"t", "nan s"}}, {}, {}},
        {"how fast is a short trip", "motion", true, "v", {{"d", "2.5 "}}, {"t"}, {}},
        // the implied kind and role must both fit a free given
        {"what is the final position on a short trip", "track", true, "x1", {{"x0", "2.5 "}}, {"s"}, {}},
        {"how far is a short trip", "motion", true, "d", {}, {"t", "v"}, {}},
    };
    for (const ReadingCase& c : cases) expect_reading(model(), c);
}

TEST(AskFormulaReadings, DoubtsCarryNotesAndTheTargetCheck) {
    const std::string sign = "the wording 'downward' is not read by this reader";
    const ReadingCase cases[] = {
        // the question's notes come after the situations, then the target check
        {"how long does it take falling downwards",
         "drop",
         true,
         "t",
         {},
         {"h"},
         {"the situation 'free fall' is not stated", "the situation 'straight line' is not stated", sign}},
        // the first remaining asked word (in byte order) that the target does not cover
        {"what is the zonal braking weight", "weight", true, "F", {}, {"m"}, {"the asked 'braking' is not part of F"}},
        // words of the kind and the description are covered; data-set words never doubt
        {"what is the force weight", "weight", true, "F", {}, {"m"}, {}},
        {"what is the data reading weight", "weight", true, "F", {}, {"m"}, {}},
        // the label's words are covered by the label ("fast" is in no description)
        {"how fast is it", "motion", true, "v", {}, {"d", "t"}, {}},
    };
    for (const ReadingCase& c : cases) expect_reading(model(), c);
}

TEST(AskFormulaReader, RankingAndNotes) {
    const Model& m = model();
    // readings follow the ranked list, keep its scores, and skip procedures
    std::vector<ScoredEntry> ranked;
    std::size_t procedure = 0;
    for (std::size_t i = m.index.entries.size(); i-- > 0;) {
        if (m.index.entries[i].kind == "procedure") procedure = i;
        ranked.push_back({i, 0.5f + static_cast<float>(i)});
    }
    EXPECT_EQ(m.index.entries.at(procedure).key, "far_procedure");
    const FormulaReadings r =
        read_formulas(m.index, m.engine, tokenize_text("how long does it take falling freely"), ranked);
    ASSERT_EQ(r.readings.size(), 2u);
    EXPECT_EQ(r.readings[0].key, "drop");
    EXPECT_EQ(r.readings[1].key, "motion");
    EXPECT_EQ(r.readings[1].score, 0.5f);
    EXPECT_TRUE(r.notes.empty());

    // no label: no reading, and the notes end with the unnamed quantity
    const FormulaReadings none = read(m, "what is the braking distance relative to the road");
    EXPECT_TRUE(none.readings.empty());
    EXPECT_EQ(none.notes,
              (Texts{"the wording 'relative to' is not read by this reader", "the asked quantity is not named"}));

    // only the first 40 ranked entries are read
    std::vector<ScoredEntry> long_list(40, ScoredEntry{procedure, 1.0f});
    long_list.push_back({0, 0.5f});
    EXPECT_TRUE(read_formulas(m.index, m.engine, tokenize_text("how far does the car go"), long_list).readings.empty());
    long_list.erase(long_list.begin());
    EXPECT_EQ(read_formulas(m.index, m.engine, tokenize_text("how far does the car go"), long_list).readings.size(),
              1u);
}

// A model without formula capabilities never runs the formula reader: whatever its terms and
// labels say, no reply carries one of the reader's notes.
TEST(AskFormulaReader, IdleWithoutFormulaCapabilities) {
    auto without = load_model("", kTerms, kLabels, kProcedure);
    ASSERT_TRUE(without->engine.formulas.empty());
    const char* const notes[] = {"is not read by this reader", "the asked quantity is not named", "a list of values",
                                 "the wording sets which state"};
    struct Case {
        const char* question;
        bool noted;  // whether the model with formula capabilities notes something
    };
    const Case cases[] = {
        {"how far is it relative to the ground", true},
        {"how far does it fall downwards at rest", true},
        {"how far is it for [1, 2] at 3 m", true},
        {"what is the braking distance", true},
        {"how far is it for 3 m", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const std::string plain = json_write(ask_question(without->engine, c.question));
        SCOPED_TRACE(plain);
        for (const char* note : notes) EXPECT_EQ(plain.find(note), std::string::npos) << note;
        // the same question put to a model with formula capabilities shows that it would be noted
        EXPECT_EQ(read(model(), c.question).notes.empty(), !c.noted);
    }
}

std::string member_text(const JsonValue& object, const char* key) {
    const JsonValue* v = object.find(key);
    return v ? json_write(*v) : std::string("absent");
}

// The whole road: the formula reader's reading is chosen and solved for the asked quantity.
TEST(AskFormulaReader, QuestionSolvedThroughTheFormula) {
    const std::string text = R"({"kinds": )" + std::string(test::kFormulaKinds) + R"(, "relations": [)" +
                             test::speed_relation("speed") + R"(], "procedures": [],
        "terms": {"context": [{"phrase": "straight road", "tag": "straight_line"}]},
        "labels": {"speed": ["speed", "plain"], "how far": ["length", "plain"]}})";
    auto r = load_pack(text);
    ASSERT_TRUE(r.ok()) << (r.ok() ? "" : r.error().message);
    const Engine engine = std::move(r).value();

    struct Case {
        const char* question;
        const char* outcome;
        const char* target;
        const char* value;  // of the answer, absent unless solved
    };
    const Case cases[] = {
        {"what speed has a car that covers 100 m in 20 s on a straight road", "SOLVED", "\"v\"", "5.0"},
        // a doubt keeps the reading from being answered directly
        {"what average speed has a car that covers 100 m in 20 s on a straight road", "NEEDS_INPUT", "\"v\"", "absent"},
        {"what speed has a car that covers 100 m in 20 s", "NEEDS_INPUT", "\"v\"", "absent"},
        {"how far is the distance a car goes at 5 m/s for 20 s on a straight road", "SOLVED", "\"d\"", "100.0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.question);
        const JsonValue reply = ask_question(engine, c.question);
        SCOPED_TRACE(json_write(reply));
        const JsonValue* outcome = reply.find("outcome");
        ASSERT_NE(outcome, nullptr);
        EXPECT_EQ(outcome->text(), c.outcome);
        EXPECT_EQ(member_text(reply, "target"), c.target);
        const JsonValue* answer = reply.find("answer");
        EXPECT_EQ(answer ? member_text(*answer, "value") : std::string("absent"), c.value);
    }
}

}  // namespace
