// Question reading finds the inputs and results a story or a notation speaks of by the roles the
// pack declares, whatever the pack calls them: a small pack whose symbols are none of the model's
// reads the questions the model's capabilities read, and the same pack without its roles does not.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ask/ask.hpp"
#include "ask/index.hpp"
#include "ask/lists.hpp"
#include "ask/place.hpp"
#include "ask/test_util.hpp"
#include "core/engine.hpp"

using namespace quorin;

namespace {

// The raw string has its own delimiter, pack, because role texts such as P(A) put a closing
// bracket right before a quote, which would end a plain raw string in the middle of the JSON.
// Results without a role, such as m and bf, can still be asked for by their other words. A role
// added here has to follow another member with the same spacing, since without_roles looks for
// exactly that text.
const char* const kRolesPack = R"pack({
  "model": "roles", "version": "1", "relations": [],
  "kinds": {"number": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"}},
  "procedures": [
    {"key": "hit_rate", "name": "Hit rate", "method": "conjugate", "primary": "m",
     "inputs": [{"symbol": "hits", "kind": "number", "meaning": "hits", "role": "count of successes", "type": "integer"},
                {"symbol": "tries", "kind": "number", "meaning": "tries", "role": "count of trials", "type": "integer"},
                {"symbol": "a", "kind": "number", "meaning": "prior a", "role": "Beta alpha", "type": "number"},
                {"symbol": "b", "kind": "number", "meaning": "prior b", "role": "Beta beta", "type": "number"}],
     "outputs": [{"symbol": "m", "kind": "number", "meaning": "posterior mean"},
                 {"symbol": "lo", "kind": "number", "meaning": "lower end of the interval", "role": "lower limit"},
                 {"symbol": "hi", "kind": "number", "meaning": "upper end of the interval", "role": "upper limit"}]},
    {"key": "two_normals", "name": "Two normals", "method": "direct", "primary": "d",
     "inputs": [{"symbol": "m_one", "kind": "number", "meaning": "m one", "role": "first mean", "type": "number"},
                {"symbol": "s_one", "kind": "number", "meaning": "s one", "role": "first standard deviation", "type": "number"},
                {"symbol": "m_two", "kind": "number", "meaning": "m two", "role": "second mean", "type": "number"},
                {"symbol": "s_two", "kind": "number", "meaning": "s two", "role": "second standard deviation", "type": "number"}],
     "outputs": [{"symbol": "d", "kind": "number", "meaning": "divergence"}]},
    {"key": "two_rates", "name": "Two rates", "method": "direct", "primary": "first_wins",
     "inputs": [{"symbol": "k1", "kind": "number", "meaning": "k one", "role": "first Gamma shape", "type": "number"},
                {"symbol": "t1", "kind": "number", "meaning": "t one", "role": "first Gamma rate", "type": "number"},
                {"symbol": "k2", "kind": "number", "meaning": "k two", "role": "second Gamma shape", "type": "number"},
                {"symbol": "t2", "kind": "number", "meaning": "t two", "role": "second Gamma rate", "type": "number"}],
     "outputs": [{"symbol": "first_wins", "kind": "number", "meaning": "chance one", "role": "chance the first is greater"},
                 {"symbol": "second_wins", "kind": "number", "meaning": "chance two", "role": "chance the second is greater"}]},
    {"key": "simple_hypotheses", "name": "Simple hypotheses", "method": "direct", "primary": "bf",
     "inputs": [{"symbol": "q0", "kind": "number", "meaning": "q under one", "role": "null value", "type": "number"},
                {"symbol": "q1", "kind": "number", "meaning": "q under two", "role": "alternative value", "type": "number"}],
     "outputs": [{"symbol": "bf", "kind": "number", "meaning": "factor"}]},
    {"key": "odds_turned", "name": "Odds turned", "method": "direct", "primary": "p",
     "inputs": [{"symbol": "w", "kind": "number", "meaning": "w", "role": "odds in favour", "type": "number"}],
     "outputs": [{"symbol": "p", "kind": "number", "meaning": "chance"}]},
    {"key": "area_under", "name": "Area under", "method": "direct", "primary": "area",
     "inputs": [{"symbol": "from", "kind": "number", "meaning": "start", "role": "lower end", "type": "number"},
                {"symbol": "to", "kind": "number", "meaning": "stop", "role": "upper end", "type": "number"}],
     "outputs": [{"symbol": "area", "kind": "number", "meaning": "area"}]},
    {"key": "test_results", "name": "Test results", "method": "direct", "primary": "after",
     "inputs": [{"symbol": "ups", "kind": "number", "meaning": "ups", "role": "count of positive results", "type": "integer"},
                {"symbol": "downs", "kind": "number", "meaning": "downs", "role": "count of negative results", "type": "integer"}],
     "outputs": [{"symbol": "after", "kind": "number", "meaning": "chance after"}]},
    {"key": "event_rule", "name": "Event rule", "method": "direct", "primary": "back",
     "inputs": [{"symbol": "base", "kind": "number", "meaning": "base", "role": "P(A)", "type": "number"},
                {"symbol": "hit", "kind": "number", "meaning": "hit", "role": "P(B|A)", "type": "number"},
                {"symbol": "miss", "kind": "number", "meaning": "miss", "role": "P(B|not A)", "type": "number"}],
     "outputs": [{"symbol": "back", "kind": "number", "meaning": "turned", "role": "P(A|B)"},
                 {"symbol": "overall", "kind": "number", "meaning": "overall", "role": "P(B)"}]}
  ]})pack";

// Takes the pack by value and cuts each role member out of the copy, so both fixtures come from
// one text and differ in nothing but the roles. For example, "meaning": "w", "role": "odds in
// favour", "type" becomes "meaning": "w", "type". A role text must not contain an escaped quote,
// because the cut ends at the first quote after the value begins.
std::string without_roles(std::string text) {
    // The leading comma belongs to the match, so the JSON left behind has no doubled comma.
    const std::string member = R"(, "role": ")";
    // The search starts again from the front after each cut and stops when no role is left. The
    // erased length runs from the comma to the closing quote of the value, hence the 1 added to
    // the position found.
    for (std::size_t at; (at = text.find(member)) != std::string::npos;)
        text.erase(at, text.find('"', at + member.size()) + 1 - at);
    return text;
}

// The order of the members matters: they are initialised as declared, and the index is built from
// the engine member, so the engine has to come first.
struct Fixture {
    Engine engine;
    CapabilityIndex index;
    explicit Fixture(const std::string& pack)
        : engine(ask_test::engine_from_pack(pack)), index(build_capability_index(engine)) {}
};

// Built on the first call and then shared by all cases, so the pack is loaded once and not once
// per question. The cases get a const reference and can't change it for one another.
const Fixture& with_roles() {
    static const Fixture f(kRolesPack);
    return f;
}

const Fixture& without() {
    static const Fixture f(without_roles(kRolesPack));
    return f;
}

// The text shows the type of a value as well as its size: an integer input prints as hits=7, a
// float as a=2.0. A count read as a float would therefore fail the comparison.
std::string value_text(const InputValue& v) {
    switch (v.kind()) {
        case InputKind::Float: return shortest_positional(v.float_value());
        case InputKind::Int: return std::to_string(v.int_value());
        case InputKind::Text: return v.text_value();
        default: return json_write(v.json());
    }
}

// The inputs read, in declared order, and the asked result when one is.
std::string reading_text(const Fixture& f, std::string_view key, std::string_view question) {
    // The tokens are kept in a named local, so they stay alive while place_values works on them.
    const auto tokens = tokenize_text(question);
    // The result of find_capability is dereferenced without a check, so the key of a case must
    // name a procedure of the pack.
    const Reading r = place_values(f.index, f.engine, *find_capability(f.engine.procedures, key), tokens);
    std::string out;
    // Blanks go between inputs, not before the first. If no input was read, the text is empty here
    // and the arrow below follows directly, which is why some expected readings begin with a
    // blank, as in " -> m".
    for (const auto& e : r.inputs) out += (out.empty() ? "" : " ") + e.name + "=" + value_text(e.value);
    if (r.target) out += " -> " + *r.target;
    return out;
}

// Both readings use the format of reading_text: name=value pairs in declared order, then an arrow
// and the result asked for. An empty string means that neither an input nor a result was read.
struct RoleCase {
    const char* key;
    const char* question;
    const char* read;          // with the roles
    const char* read_without;  // the same pack without them
};

// GoogleTest finds this by argument-dependent lookup and shows the question for a failing case;
// without it the struct would be printed as raw bytes.
void PrintTo(const RoleCase& c, std::ostream* os) { *os << c.question; }

class ReadByRole : public testing::TestWithParam<RoleCase> {};

// Both expectations are non-fatal, so a failure with the roles still lets the reading without them
// be checked. The second one guards the first: if the bare pack gave the same reading, the case
// would prove nothing about roles.
TEST_P(ReadByRole, WhateverThePackCallsIt) {
    const RoleCase& c = GetParam();
    EXPECT_EQ(reading_text(with_roles(), c.key, c.question), c.read);
    EXPECT_EQ(reading_text(without(), c.key, c.question), c.read_without);
}

// The model's own capabilities read these questions the same way (the counts, a prior in notation,
// two normals or two gammas in order, a null and an alternative, odds, a range, results one by one,
// events in notation). Without the roles only what the words say is read.
const RoleCase kRoleCases[] = {
    {"hit_rate", "7 out of 25 with a Beta(2, 3) prior: posterior mean?", "hits=7 tries=25 a=2.0 b=3.0 -> m", " -> m"},
    {"hit_rate", "I saw 7 successes out of 25 trials; prior Beta(1, 1). Give the interval.",
     "hits=7 tries=25 a=1.0 b=1.0 -> lo", ""},
    {"two_normals", "KL(P || Q) where P is a normal with mean 0 and sd 1 and Q is a normal with mean 1 and sd 2",
     "m_one=0.0 s_one=1.0 m_two=1.0 s_two=2.0", ""},
    {"two_rates", "Clinic A's rate is Gamma(45, 10) and clinic B's is Gamma(38, 9). How likely is it that clinic B's "
     "rate is the higher one?", "k1=45.0 t1=10.0 k2=38.0 t2=9.0 -> second_wins", ""},
    {"simple_hypotheses", "H0: q = 0.5 against H1: q = 0.7", "q0=0.5 q1=0.7", ""},
    {"simple_hypotheses", "the factor for q = 0.7 against q = 0.5", "q0=0.5 q1=0.7 -> bf", " -> bf"},
    {"odds_turned", "odds of 4 to 1", "w=4.0", ""},
    {"area_under", "the area from 0 to 2", "from=0.0 to=2.0 -> area", " -> area"},
    {"test_results", "results positive, negative, positive", "ups=2 downs=1", ""},
    {"event_rule", "P(A) = 0.01, P(B|A) = 0.9, P(B|not A) = 0.05. Find P(A|B).", "base=0.01 hit=0.9 miss=0.05 -> back",
     ""},
};

// Makes one test per row, numbered by position, so a row added in the middle renumbers those after
// it. Some rows test more than word order. In "q = 0.7 against q = 0.5" the value after "against"
// becomes the null value, giving q0=0.5 and q1=0.7. The clinic question asks about the second
// rate, so it must choose second_wins although the primary result is first_wins. Three results
// listed one by one, two of them positive, are counted to ups=2 and downs=1.
INSTANTIATE_TEST_SUITE_P(Table, ReadByRole, testing::ValuesIn(kRoleCases));

}  // namespace
