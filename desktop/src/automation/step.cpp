/*
 * Reads one step of a plan from JSON and offers the small value readers that this needs.
 * parse_step hands a string to parse_action as a command line; for an object it finds the verb,
 * reads the optional seconds, has the action built and checked against the text limits, then adds
 * the wait flag and hold. The readers return nothing for a value that does not fit, and the caller
 * decides whether that is an error.
 */
#include "automation/step.hpp"

#include <cmath>

#include "automation/action_verbs.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"

namespace kalvor {

using quorin::JsonValue;

namespace {

using Keys = std::vector<std::string_view>;

// A JSON number from 0 to 600, as seconds.
std::optional<float> seconds_value(const JsonValue& v) {
    const std::optional<double> d = number_value(v);
    // Written as a negated range so that NaN, which fails both comparisons, is refused too.
    if (!d || !(*d >= 0 && *d <= kMaxSeconds)) return std::nullopt;
    return static_cast<float>(*d);
}

Result<Action> read_object(const VerbObject& object) {
    const ActionVerb* row = find_object_verb(object.name);
    // A verb that is unknown, or has no object reader of its own, falls back to object_as_line.
    return row && row->object ? row->object(object) : object_as_line(object);
}

}  // namespace

std::optional<double> number_value(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    return read_double(v.text());
}

std::optional<std::uint64_t> count_from_one(const JsonValue* v) {
    if (!v || !v->is_number()) return std::nullopt;
    const std::optional<std::uint64_t> n = read_unsigned(v->text());
    if (!n || *n == 0) return std::nullopt;
    return n;
}

// The order of keys sets the priority. A null, list or object value does not end the search: with
// keys "title" and "name", {"title": null, "name": "A"} gives "A". An empty string does count as
// found.
std::optional<std::string> object_text(const JsonValue& value, const std::vector<std::string_view>& keys) {
    if (!value.is_object()) return std::nullopt;
    for (std::string_view key : keys) {
        const JsonValue* v = value.find(key);
        if (!v) continue;
        if (v->is_string() || v->is_number()) return v->text();
        if (v->is_bool()) return std::string(v->as_bool() ? "true" : "false");
    }
    return std::nullopt;
}

std::optional<std::string> non_blank(std::optional<std::string> text) {
    if (!text || quorin::trim_unicode_white_space(*text).empty()) return std::nullopt;
    return text;
}

std::optional<std::string> zoom_region_filter(std::optional<std::string> text) {
    if (!text || text->empty() || *text == "out") return std::nullopt;
    return text;
}

// A position wins over a title, and a bad one is an error instead of a reason to try the title:
// {"index": 0, "title": "A"} fails.
Result<Pick> pick_from_object(const JsonValue& value) {
    for (const char* key : {"index", "number"}) {
        if (const JsonValue* v = value.find(key)) {
            if (const std::optional<std::uint64_t> n = count_from_one(v)) return Pick::number(*n);
            return Failure{quoted(key) + " is a whole number from 1"};
        }
    }
    if (const std::optional<std::string> title = object_text(value, {"title", "name", "text"}))
        return parse_pick(*title);
    return Failure{"give \"index\" (from 1) or \"title\""};
}

Result<Step> parse_step(const JsonValue& value) {
    if (value.is_string()) {
        Result<Action> action = parse_action(value.text());
        if (!action) return action.error();
        return Step{std::move(action).value(), std::nullopt, true};
    }
    if (!value.is_object()) return Failure{"an action is a string or an object {\"action\": ...}"};
    const JsonValue* wait = value.find("wait");
    // Only a literal false turns waiting off; a missing "wait" or one of another type leaves it
    // on.
    bool wait_flag = !(wait && wait->is_bool()) || wait->as_bool();
    const std::optional<std::string> name = object_text(value, {"action"});
    if (!name) return Failure{"the object has no \"action\""};
    const std::string lower = ascii_lower(*name);

    std::optional<float> seconds;
    const ActionVerb* row = find_object_verb(lower);
    // For other verbs "seconds" is not checked here. When both spellings are present, "secs" is
    // ignored, even if "seconds" is out of range.
    if (row && row->takes_seconds) {
        const JsonValue* s = value.find("seconds");
        if (!s) s = value.find("secs");
        if (s) {
            seconds = seconds_value(*s);
            if (!seconds) return Failure{"\"seconds\" is 0 to 600"};
        }
    }
    Result<Action> action = within_text_limits(read_object(VerbObject{lower, value, seconds}));
    if (!action) return action.error();
    // These two actions wait even when the object says "wait": false.
    if (action->is<Action::WaitIdle>() || action->is<Action::Screenshot>()) wait_flag = true;

    Step step{std::move(action).value(), std::nullopt, wait_flag};
    if (const JsonValue* hold = value.find("hold")) {
        // An explicit 0 is kept as a hold of 0, distinct from an absent one, which leaves the
        // run's default in force.
        step.hold = seconds_value(*hold);
        if (!step.hold) return Failure{"\"hold\" is seconds of video, 0 to 600"};
    }
    return step;
}

}  // namespace kalvor
