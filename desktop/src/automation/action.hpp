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

// Who carries an action out: the window's executor, the runner (waits, files, recording, the
// process), or the recorder alone (only a video shows it).
enum class Performer { Window, Runner, Video };

// What every kind of action says of itself, beside its members.
struct ActionInfo {
    std::string_view name;  // "Home", "ShowFigure" ...: for logs and tests
    Performer by;
};

struct Action {
    struct Home {
        static constexpr ActionInfo info{"Home", Performer::Window};
        friend bool operator==(const Home&, const Home&) = default;
    };
    struct Search {
        static constexpr ActionInfo info{"Search", Performer::Window};
        std::string query;  // may be empty
        friend bool operator==(const Search&, const Search&) = default;
    };
    struct Choose {
        static constexpr ActionInfo info{"Choose", Performer::Window};
        std::uint64_t number = 1;  // search result, from 1
        friend bool operator==(const Choose&, const Choose&) = default;
    };
    struct Open {
        static constexpr ActionInfo info{"Open", Performer::Window};
        std::string model;
        std::optional<std::string> capability;
        friend bool operator==(const Open&, const Open&) = default;
    };
    struct Ask {
        static constexpr ActionInfo info{"Ask", Performer::Window};
        std::string question;
        friend bool operator==(const Ask&, const Ask&) = default;
    };
    struct Set {
        static constexpr ActionInfo info{"Set", Performer::Window};
        std::string input;
        std::string value;
        std::optional<std::string> unit;
        friend bool operator==(const Set&, const Set&) = default;
    };
    struct Find {
        static constexpr ActionInfo info{"Find", Performer::Window};
        std::string symbol;
        friend bool operator==(const Find&, const Find&) = default;
    };
    struct Compute {
        static constexpr ActionInfo info{"Compute", Performer::Window};
        friend bool operator==(const Compute&, const Compute&) = default;
    };
    struct Reset {
        static constexpr ActionInfo info{"Reset", Performer::Window};
        friend bool operator==(const Reset&, const Reset&) = default;
    };
    struct Tab {
        static constexpr ActionInfo info{"Tab", Performer::Window};
        TabName tab = TabName::Inputs;
        friend bool operator==(const Tab&, const Tab&) = default;
    };
    struct ShowFigure {
        static constexpr ActionInfo info{"ShowFigure", Performer::Window};
        Pick which = Pick::number(1);
        friend bool operator==(const ShowFigure&, const ShowFigure&) = default;
    };
    struct Enlarge {
        static constexpr ActionInfo info{"Enlarge", Performer::Window};
        Pick which = Pick::number(1);
        friend bool operator==(const Enlarge&, const Enlarge&) = default;
    };
    struct NextFigure {
        static constexpr ActionInfo info{"NextFigure", Performer::Window};
        friend bool operator==(const NextFigure&, const NextFigure&) = default;
    };
    struct PreviousFigure {
        static constexpr ActionInfo info{"PreviousFigure", Performer::Window};
        friend bool operator==(const PreviousFigure&, const PreviousFigure&) = default;
    };
    struct Reading {
        static constexpr ActionInfo info{"Reading", Performer::Window};
        Pick which = Pick::number(1);
        friend bool operator==(const Reading&, const Reading&) = default;
    };
    struct CloseReading {
        static constexpr ActionInfo info{"CloseReading", Performer::Window};
        friend bool operator==(const CloseReading&, const CloseReading&) = default;
    };
    struct Close {
        static constexpr ActionInfo info{"Close", Performer::Window};
        friend bool operator==(const Close&, const Close&) = default;
    };
    struct About {
        static constexpr ActionInfo info{"About", Performer::Window};
        friend bool operator==(const About&, const About&) = default;
    };
    struct Theme {
        static constexpr ActionInfo info{"Theme", Performer::Window};
        ThemeMode mode = ThemeMode::Toggle;
        friend bool operator==(const Theme&, const Theme&) = default;
    };
    struct Nav {
        static constexpr ActionInfo info{"Nav", Performer::Window};
        NavMode mode = NavMode::Toggle;
        friend bool operator==(const Nav&, const Nav&) = default;
    };
    struct Scroll {
        static constexpr ActionInfo info{"Scroll", Performer::Window};
        std::string region;
        ScrollAmount amount;
        friend bool operator==(const Scroll&, const Scroll&) = default;
    };
    struct Resize {
        static constexpr ActionInfo info{"Resize", Performer::Window};
        float width = 0;
        float height = 0;
        friend bool operator==(const Resize&, const Resize&) = default;
    };
    struct Wait {
        static constexpr ActionInfo info{"Wait", Performer::Runner};
        std::uint64_t milliseconds = 0;  // at most kMaxWaitMs
        friend bool operator==(const Wait&, const Wait&) = default;
    };
    struct WaitIdle {
        static constexpr ActionInfo info{"WaitIdle", Performer::Runner};
        friend bool operator==(const WaitIdle&, const WaitIdle&) = default;
    };
    struct Screenshot {
        static constexpr ActionInfo info{"Screenshot", Performer::Runner};
        std::string file;
        std::optional<std::string> region;
        friend bool operator==(const Screenshot&, const Screenshot&) = default;
    };
    struct CopyAnswer {
        static constexpr ActionInfo info{"CopyAnswer", Performer::Window};
        friend bool operator==(const CopyAnswer&, const CopyAnswer&) = default;
    };
    struct State {
        static constexpr ActionInfo info{"State", Performer::Runner};
        std::optional<std::string> file;
        friend bool operator==(const State&, const State&) = default;
    };
    struct Quit {
        static constexpr ActionInfo info{"Quit", Performer::Runner};
        friend bool operator==(const Quit&, const Quit&) = default;
    };
    struct Intent {
        static constexpr ActionInfo info{"Intent", Performer::Runner};
        std::string sentence;
        bool run = true;  // perform the planned actions; false only reports the plan
        friend bool operator==(const Intent&, const Intent&) = default;
    };
    struct RecordStart {
        static constexpr ActionInfo info{"RecordStart", Performer::Runner};
        std::string file;
        std::optional<std::uint32_t> fps;  // 1 to 120
        friend bool operator==(const RecordStart&, const RecordStart&) = default;
    };
    struct RecordStop {
        static constexpr ActionInfo info{"RecordStop", Performer::Runner};
        friend bool operator==(const RecordStop&, const RecordStop&) = default;
    };
    struct Caption {
        static constexpr ActionInfo info{"Caption", Performer::Video};
        std::string text;  // may be empty
        std::optional<float> seconds;
        friend bool operator==(const Caption&, const Caption&) = default;
    };
    struct Title {
        static constexpr ActionInfo info{"Title", Performer::Video};
        std::string title;
        std::string subtitle;  // may be empty
        std::optional<std::string> narration;
        std::optional<std::string> chapter;
        std::optional<float> seconds;
        friend bool operator==(const Title&, const Title&) = default;
    };
    struct Narrate {
        static constexpr ActionInfo info{"Narrate", Performer::Video};
        std::string text;
        std::optional<std::string> caption;
        bool block = false;
        friend bool operator==(const Narrate&, const Narrate&) = default;
    };
    struct Chapter {
        static constexpr ActionInfo info{"Chapter", Performer::Video};
        std::string title;
        friend bool operator==(const Chapter&, const Chapter&) = default;
    };
    struct Zoom {
        static constexpr ActionInfo info{"Zoom", Performer::Video};
        std::optional<std::string> region;  // absent: back to the whole window
        std::optional<float> seconds;
        friend bool operator==(const Zoom&, const Zoom&) = default;
    };
    struct Highlight {
        static constexpr ActionInfo info{"Highlight", Performer::Video};
        std::string region;
        std::optional<float> seconds;
        friend bool operator==(const Highlight&, const Highlight&) = default;
    };

    // Scripts and logs do not rely on this order; tests name a few places in it.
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
inline const ActionInfo& action_info(const Action& action) {
    return std::visit([](const auto& k) -> const ActionInfo& { return std::decay_t<decltype(k)>::info; }, action.kind);
}
// Captions, title cards, narration, chapters, zooms and highlights: a video alone shows them.
inline bool video_only(const Action& action) { return action_info(action).by == Performer::Video; }

// Reads one line of the one-line form.
Result<Action> parse_action(std::string_view line);
// The action, or a message when a text of it is over its limit (action_readers.hpp), or when a
// text that goes into a video or a file name holds a NUL character ("a caption holds a NUL
// character", "a screenshot's file name holds a NUL character").
Result<Action> within_text_limits(Result<Action> action);
// The one-line form written back.
std::string action_text(const Action& action);
std::vector<std::string> action_lines(const std::vector<Action>& actions);
// Actions own all they hold, so a copy is independent of the original.
inline Action clone_action(const Action& action) { return action; }

}  // namespace kalvor
