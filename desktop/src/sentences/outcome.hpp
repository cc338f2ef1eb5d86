// What a recognizer of the interpreter's chain says about one clause, and the interpreter's result.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "automation/action.hpp"

namespace kalvor {

// The kind decides which fields carry meaning: message goes with a refusal, actions and reply go
// with a plan. The factories below keep that pairing, and a default-built value is NotMine.
struct RecognizerOutcome {
    enum class Kind { NotMine, Refusal, Plan };
    Kind kind = Kind::NotMine;
    std::string message;  // the refusal
    std::vector<Action> actions;
    std::optional<std::string> reply;

    static RecognizerOutcome not_mine() { return {}; }
    // The braces fill the members by position, so reordering the fields above would break this
    // factory and the next.
    static RecognizerOutcome refuse(std::string message) { return {Kind::Refusal, std::move(message), {}, {}}; }
    static RecognizerOutcome plan(std::vector<Action> actions, std::optional<std::string> reply = std::nullopt) {
        return {Kind::Plan, {}, std::move(actions), std::move(reply)};
    }
    static RecognizerOutcome plan(Action action) { return plan(std::vector<Action>{std::move(action)}); }
    // A spoken answer is a plan with an empty action list, so is_plan() holds although nothing
    // will be done.
    static RecognizerOutcome say(std::string reply) { return plan(std::vector<Action>{}, std::move(reply)); }

    bool is_not_mine() const { return kind == Kind::NotMine; }
    bool is_refusal() const { return kind == Kind::Refusal; }
    bool is_plan() const { return kind == Kind::Plan; }
};

struct SentencePlan {
    std::vector<Action> actions;
    std::optional<std::string> reply;
};

}  // namespace kalvor
