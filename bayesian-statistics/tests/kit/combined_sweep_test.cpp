// Every capability through requests whose inputs are drawn together from the extreme classes
// (tiny, huge, subnormal, nearly equal, next to a bound, whole numbers past 2^53, long lists),
// through the JSON solve, against the closed forms in mpmath (gen/combined_sweep.py writes the
// table). A request holds when each output is right to 1e-9 relative (a probability below 1e-3
// to 1e-12 absolute, and no probability below 0 or above 1), null where its reference lies
// beyond the doubles, or the request is refused naming an input, which is right only where some
// output lies beyond the doubles. Requests known to fail are listed in gen/combined_sweep_open.inc:
// they are reported, not failed, and reported as "now right" once they hold.
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "base/json.hpp"
#include "model/solve_json_fixture.hpp"

namespace {

using bayes::solve_json_test::item_of;
using bayes::solve_json_test::output_of;
using bayes::solve_json_test::request_of_written;
using bayes::solve_json_test::text_of;
using quorin::JsonValue;

constexpr double kOverflow = HUGE_VAL;
constexpr double kNull = NAN;

// What an output's reference is: any number, a number within [0, 1], or a probability.
enum Kind { kAny = 0, kUnit = 1, kProbability = 2 };

struct Answer {
    const char* key;
    const char* inputs;
    const char* output;
    int index;  // the item of a list output (a matrix row by row), -1 for a number
    double expected;
    int kind;
};

const std::vector<Answer> kAnswers = {
#define SWEEP_ANSWER
#include "gen/combined_sweep.inc"
#undef SWEEP_ANSWER
};

struct Decision {
    const char* key;
    const char* inputs;
    const char* output;
    const char* text;
};

const std::vector<Decision> kDecisions = {
#define SWEEP_DECISION
#include "gen/combined_sweep.inc"
#undef SWEEP_DECISION
};

struct Refusal {
    const char* key;
    const char* inputs;
    const char* message_part;
};

const std::vector<Refusal> kRefusals = {
#define SWEEP_REFUSAL
#include "gen/combined_sweep.inc"
#undef SWEEP_REFUSAL
};

struct Names {
    const char* key;
    const char* title;  // the capability's name, which begins its messages
    const char* words;  // naming its inputs, separated by '|'
};

const std::vector<Names> kNames = {
#define SWEEP_NAMES
#include "gen/combined_sweep.inc"
#undef SWEEP_NAMES
};

struct Open {
    const char* key;
    const char* inputs;
};

const std::vector<Open> kOpen = {
#include "gen/combined_sweep_open.inc"
};

bool word_char(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Whether a message names one of the words as a word of its own; a name of one or two letters
// ("a", "x") counts only as the subject of the message ("x must ...", "b is ..."), and a name
// that "comes out" some way is an output's.
bool names_one_of(const std::string& message, const std::string& words) {
    size_t start = 0;
    while (start <= words.size()) {
        const size_t bar = words.find('|', start);
        const std::string word = words.substr(start, bar == std::string::npos ? std::string::npos : bar - start);
        start = bar == std::string::npos ? words.size() + 1 : bar + 1;
        if (word.empty()) continue;
        if (word.size() <= 2) {
            for (const char* verb : {" must", " is ", " cannot", " needs"})
                if (message.rfind(word + verb, 0) == 0 || message.find(" " + word + verb) != std::string::npos)
                    return true;
            continue;
        }
        for (size_t at = message.find(word); at != std::string::npos; at = message.find(word, at + 1)) {
            const bool left = at == 0 || !word_char(message[at - 1]);
            const bool right = at + word.size() >= message.size() || !word_char(message[at + word.size()]);
            // "<name> comes out infinite" speaks of an output, though an input may bear its name
            const bool output = message.compare(at + word.size(), 10, " comes out") == 0;
            if (left && right && !output) return true;
        }
    }
    return false;
}

enum class Verdict { kRight, kNull, kRefused, kWrong };

struct Request {
    std::string key, inputs;
    std::vector<const Answer*> answers;
    std::vector<const Decision*> decisions;
};

struct Outcome {
    Verdict verdict;
    std::string detail;  // what is wrong, or the message of a refusal
};

bool in_unit(double x) { return x >= 0.0 && x <= 1.0; }

Outcome judge(const Request& r, const Names& names) {
    const JsonValue answer = bayes::solve_json_test::solve(request_of_written(r.key, r.inputs));
    bool beyond = false;
    for (const Answer* a : r.answers) beyond = beyond || std::isinf(a->expected);
    const std::string outcome = text_of(answer, "outcome");
    if (outcome == "INVALID_INPUT") {
        const std::string message = text_of(answer, "message");
        if (!beyond) return {Verdict::kWrong, "refused, although every output is an ordinary double: " + message};
        const std::string title = std::string(names.title) + ": ";
        const std::string reason = message.rfind(title, 0) == 0 ? message.substr(title.size()) : message;
        if (!names_one_of(reason, names.words))
            return {Verdict::kWrong, "refused without naming an input: " + message};
        return {Verdict::kRefused, message};
    }
    if (outcome != "SOLVED") return {Verdict::kWrong, quorin::json_write(answer).substr(0, 300)};
    bool null = false;
    std::string wrong;
    char line[400];
    for (const Answer* a : r.answers) {
        const JsonValue* v = item_of(output_of(answer, a->output), a->index);
        const std::string at = std::string(a->output) + (a->index >= 0 ? "[" + std::to_string(a->index) + "]" : "");
        if (std::isnan(a->expected)) {
            if (!(v && v->is_null())) wrong += at + ": " + (v ? quorin::json_write(*v) : "missing") + ", expected null; ";
            continue;
        }
        if (std::isinf(a->expected) && v && v->is_null()) {
            null = true;
            continue;
        }
        if (!v || !v->as_f64()) {
            wrong += at + ": " + (v ? quorin::json_write(*v) : "missing") + ", reference " +
                     (std::isinf(a->expected) ? std::string("beyond the doubles") : std::to_string(a->expected)) + "; ";
            continue;
        }
        const double got = *v->as_f64();
        const bool unit = a->kind != kAny;
        const bool near = bayes::solve_json_test::near_reference(v, a->expected) ||
                          (a->kind == kProbability && a->expected < 1e-3 && std::fabs(got - a->expected) <= 1e-12);
        if (near && (!unit || in_unit(got))) continue;
        std::snprintf(line, sizeof line, "%s: %.17g, reference %.17g; ", at.c_str(), got, a->expected);
        wrong += line;
    }
    for (const Decision* d : r.decisions) {
        const JsonValue* v = output_of(answer, d->output);
        if (!(v && v->is_string() && v->text() == d->text))
            wrong += std::string(d->output) + ": " + (v ? quorin::json_write(*v) : "missing") + ", expected " +
                     d->text + "; ";
    }
    if (!wrong.empty()) return {Verdict::kWrong, wrong};
    return {null ? Verdict::kNull : Verdict::kRight, ""};
}

struct Tally {
    int requests = 0, right = 0, null = 0, refused = 0, open = 0, now_right = 0, wrong = 0;
};

TEST(CombinedSweep, EveryRequestIsRightNullOrRefusedNamingItsInput) {
    std::map<std::string, Names> names;
    for (const Names& n : kNames) names[n.key] = n;
    std::set<std::string> open;
    for (const Open& o : kOpen) open.insert(std::string(o.key) + '\t' + o.inputs);
    std::vector<Request> requests;
    std::map<std::string, size_t> at;
    auto request = [&](const char* key, const char* inputs) -> Request& {
        const std::string id = std::string(key) + '\t' + inputs;
        auto [it, added] = at.emplace(id, requests.size());
        if (added) requests.push_back({key, inputs, {}, {}});
        return requests[it->second];
    };
    for (const Answer& a : kAnswers) request(a.key, a.inputs).answers.push_back(&a);
    for (const Decision& d : kDecisions) request(d.key, d.inputs).decisions.push_back(&d);

    const bool verbose = std::getenv("COMBINED_SWEEP_VERBOSE") != nullptr;
    std::map<std::string, Tally> tally;
    std::set<std::string> seen_open;
    for (const Request& r : requests) {
        const std::string id = r.key + '\t' + r.inputs;
        const Outcome o = judge(r, names.at(r.key));
        Tally& t = tally[r.key];
        ++t.requests;
        const bool listed = open.count(id) > 0;
        if (listed) seen_open.insert(id);
        if (o.verdict == Verdict::kWrong) {
            if (verbose) std::printf("SWEEP-FAIL\t%s\t%s\t%s\n", r.key.c_str(), r.inputs.c_str(), o.detail.c_str());
            if (listed) {
                ++t.open;
            } else {
                ++t.wrong;
                ADD_FAILURE() << r.key << " " << r.inputs << ": " << o.detail;
            }
            continue;
        }
        if (listed) {
            ++t.now_right;
            std::printf("now right: {\"%s\", R\"(%s)\"}\n", r.key.c_str(), r.inputs.c_str());
        }
        if (o.verdict == Verdict::kRight) ++t.right;
        if (o.verdict == Verdict::kNull) ++t.null;
        if (o.verdict == Verdict::kRefused) {
            ++t.refused;
            if (verbose)
                std::printf("SWEEP-REFUSED\t%s\t%s\t%s\n", r.key.c_str(), r.inputs.c_str(), o.detail.c_str());
        }
    }
    for (const Refusal& r : kRefusals) {
        const JsonValue answer = bayes::solve_json_test::solve(request_of_written(r.key, r.inputs));
        Tally& t = tally[r.key];
        ++t.requests;
        const std::string message = text_of(answer, "message");
        if (text_of(answer, "outcome") == "INVALID_INPUT" && message.find(r.message_part) != std::string::npos) {
            ++t.refused;
        } else {
            ++t.wrong;
            ADD_FAILURE() << r.key << " " << r.inputs << " should be refused with \"" << r.message_part
                          << "\": " << quorin::json_write(answer).substr(0, 300);
        }
    }
    for (const Open& o : kOpen)
        EXPECT_TRUE(seen_open.count(std::string(o.key) + '\t' + o.inputs))
            << "an open request the table does not hold: " << o.key << " " << o.inputs;

    Tally total;
    std::printf("%-42s %8s %6s %5s %8s %5s %9s\n", "capability", "requests", "right", "null", "refused", "open",
                "now right");
    for (const auto& [key, t] : tally) {
        std::printf("%-42s %8d %6d %5d %8d %5d %9d\n", key.c_str(), t.requests, t.right, t.null, t.refused, t.open,
                    t.now_right);
        total.requests += t.requests, total.right += t.right, total.null += t.null, total.refused += t.refused;
        total.open += t.open, total.now_right += t.now_right;
    }
    std::printf("%-42s %8d %6d %5d %8d %5d %9d\n", "all", total.requests, total.right, total.null, total.refused,
                total.open, total.now_right);
}

}  // namespace
