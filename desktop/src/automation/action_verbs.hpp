// The verbs of the action language, one row each: the words that name a verb, how its one-line
// form and its JSON object are read, and whether a JSON object's "seconds" belongs to it. The
// parser, the JSON step reader, the fuzz dictionary and the documentation's test read this table;
// what each kind does is its code in the executor, the runner or the recorder (ActionInfo::by).
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "automation/action.hpp"
#include "automation/result.hpp"
#include "base/json.hpp"

namespace kalvor {

// A one-line form cut at its first word.
struct VerbLine {
    std::string_view verb;  // lower case
    std::string_view rest;  // after the verb, not trimmed
    std::string_view line;  // the whole line, trimmed
};

// A JSON action object: {"action": name, ...}.
struct VerbObject {
    std::string_view name;  // lower case
    const quorin::JsonValue& value;
    std::optional<float> seconds;  // its "seconds", read when the verb takes them
};

struct ActionVerb {
    std::string_view words;  // the verb and its other spellings, blank-separated
    Result<Action> (*line)(const VerbLine&);
    // Nothing: the object's "text" (or "args") is read as the rest of the one-line form.
    Result<Action> (*object)(const VerbObject&) = nullptr;
    std::string_view object_name = {};  // a name only a JSON object uses ("toggle nav")
    bool takes_seconds = false;
};

std::span<const ActionVerb> action_verbs();
// The row whose words hold this lower-case verb.
const ActionVerb* find_line_verb(std::string_view verb);
// The row whose words or object-only name hold this lower-case JSON action name.
const ActionVerb* find_object_verb(std::string_view name);
// A one-line form read by its verb's row: "empty action", or "unknown action ..." for a verb
// no row holds.
Result<Action> read_line_verb(std::string_view line);
// The object's "text" (or "args") read as the rest of the one-line form named by `name`.
Result<Action> object_as_line(const VerbObject& object);

}  // namespace kalvor
