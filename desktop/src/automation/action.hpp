// One thing to do to the window: the vocabulary shared by scripts, the control channel, the
// sentence interpreter and the window's own widgets, with its one-line text form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "automation/action_readers.hpp"
#include "automation/result.hpp"

namespace kalvor {

struct Action {
    struct Home {
        friend bool operator==(const Home&, const Home&) = default;
    };
    struct Search {
        std::string query;  // may be empty
        friend bool operator==(const Search&, const Search&) = default;
    };
    struct Choose {
        std::uint64_t number = 1;  // search result, from 1
        friend bool operator==(const Choose&, const Choose&) = default;
    };
    struct Open {
        std::string model;
        std::optional<std::string> capability;
        friend bool operator==(const Open&, const Open&) = default;
    };
    struct Ask {
        std::string question;
        friend bool operator==(const Ask&, const Ask&) = default;
    };
    struct Set {
        std::string input;
        std::string value;
        std::optional<std::string> unit;
        friend bool operator==(const Set&, const Set&) = default;
    };
    struct Find {
        std::string symbol;
        friend bool operator==(const Find&, const Find&) = default;
    };
    struct Compute {
        friend bool operator==(const Compute&, const Compute&) = default;
    };
    struct Reset {
        friend bool operator==(const Reset&, const Reset&) = default;
    };
    struct Tab {
        TabName tab = TabName::Inputs;
        friend bool operator==(const Tab&, const Tab&) = default;
    };
    struct ShowFigure {
        Pick which = Pick::number(1);
        friend bool operator==(const ShowFigure&, const ShowFigure&) = default;
    };
    struct Enlarge {
        Pick which = Pick::number(1);
        friend bool operator==(const Enlarge&, const Enlarge&) = default;
    };
    struct NextFigure {
        friend bool operator==(const NextFigure&, const NextFigure&) = default;
    };
    struct PreviousFigure {
        friend bool operator==(const PreviousFigure&, const PreviousFigure&) = default;
    };
    struct Reading {
        Pick which = Pick::number(1);
        friend bool operator==(const Reading&, const Reading&) = default;
    };
    struct CloseReading {
        friend bool operator==(const CloseReading&, const CloseReading&) = default;
    };
    struct Close {
        friend bool operator==(const Close&, const Close&) = default;
    };
    struct About {
        friend bool operator==(const About&, const About&) = default;
    };
    struct Theme {
        ThemeMode mode = ThemeMode::Toggle;
        friend bool operator==(const Theme&, const Theme&) = default;
    };
    struct Nav {
        NavMode mode = NavMode::Toggle;
        friend bool operator==(const Nav&, const Nav&) = default;
    };
    struct Scroll {
        std::string region;
        ScrollAmount amount;
        friend bool operator==(const Scroll&, const Scroll&) = default;
    };
    struct Resize {
        float width = 0;
        float height = 0;
        friend bool operator==(const Resize&, const Resize&) = default;
    };
    struct Wait {
        std::uint64_t milliseconds = 0;  // at most kMaxWaitMs
        friend bool operator==(const Wait&, const Wait&) = default;
    };
    struct WaitIdle {
        friend bool operator==(const WaitIdle&, const WaitIdle&) = default;
    };
    struct Screenshot {
        std::string file;
        std::optional<std::string> region;
        friend bool operator==(const Screenshot&, const Screenshot&) = default;
    };
    struct CopyAnswer {
        friend bool operator==(const CopyAnswer&, const CopyAnswer&) = default;
    };
    struct State {
        std::optional<std::string> file;
        friend bool operator==(const State&, const State&) = default;
    };
    struct Quit {
        friend bool operator==(const Quit&, const Quit&) = default;
    };
    struct Intent {
        std::string sentence;
        bool run = true;  // perform the planned actions; false only reports the plan
        friend bool operator==(const Intent&, const Intent&) = default;
    };
    struct RecordStart {
        std::string file;
        std::optional<std::uint32_t> fps;  // 1 to 120
        friend bool operator==(const RecordStart&, const RecordStart&) = default;
    };
    struct RecordStop {
        friend bool operator==(const RecordStop&, const RecordStop&) = default;
    };
    struct Caption {
        std::string text;  // may be empty
        std::optional<float> seconds;
        friend bool operator==(const Caption&, const Caption&) = default;
    };
    struct Title {
        std::string title;
        std::string subtitle;  // may be empty
        std::optional<std::string> narration;
        std::optional<std::string> chapter;
        std::optional<float> seconds;
        friend bool operator==(const Title&, const Title&) = default;
    };
    struct Narrate {
        std::string text;
        std::optional<std::string> caption;
        bool block = false;
        friend bool operator==(const Narrate&, const Narrate&) = default;
    };
    struct Chapter {
        std::string title;
        friend bool operator==(const Chapter&, const Chapter&) = default;
    };
    struct Zoom {
        std::optional<std::string> region;  // absent: back to the whole window
        std::optional<float> seconds;
        friend bool operator==(const Zoom&, const Zoom&) = default;
    };
    struct Highlight {
        std::string region;
        std::optional<float> seconds;
        friend bool operator==(const Highlight&, const Highlight&) = default;
    };

    // The order is part of the design: the executor, the runner and the writer switch over it.
    using Kind = std::variant<Home, Search, Choose, Open, Ask, Set, Find, Compute, Reset, Tab, ShowFigure, Enlarge,
                              NextFigure, PreviousFigure, Reading, CloseReading, Close, About, Theme, Nav, Scroll,
                              Resize, Wait, WaitIdle, Screenshot, CopyAnswer, State, Quit, Intent, RecordStart,
                              RecordStop, Caption, Title, Narrate, Chapter, Zoom, Highlight>;

    Kind kind;

    template <class K>
    requires std::is_constructible_v<Kind, K&&> Action(K&& k) : kind(std::forward<K>(k)) {}

    std::size_t index() const { return kind.index(); }
    template <class K>
    bool is() const {
        return std::holds_alternative<K>(kind);
    }
    template <class K>
    const K* get() const {
        return std::get_if<K>(&kind);
    }

    friend bool operator==(const Action&, const Action&) = default;
};

inline constexpr std::size_t kActionKinds = std::variant_size_v<Action::Kind>;

// The name of the kind at this index ("Home", "ShowFigure" ...), for logs and tests.
std::string_view action_kind_name(std::size_t index);

// Reads one line of the one-line form.
Result<Action> parse_action(std::string_view line);
// The action, or a message when a text of it is over its limit (action_readers.hpp).
Result<Action> within_text_limits(Result<Action> action);
// The one-line form written back.
std::string action_text(const Action& action);
std::vector<std::string> action_lines(const std::vector<Action>& actions);
// Actions own all they hold, so a copy is independent of the original.
inline Action clone_action(const Action& action) { return action; }

}  // namespace kalvor
