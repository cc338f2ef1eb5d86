#include "automation/action.hpp"

#include <array>

#include "automation/text.hpp"

namespace kalvor {

namespace {

constexpr std::array<std::string_view, kActionKinds> kKindNames = {
    "Home",    "Search",       "Choose",     "Open",       "Ask",        "Set",        "Find",
    "Compute", "Reset",        "Tab",        "ShowFigure", "Enlarge",    "NextFigure", "PreviousFigure",
    "Reading", "CloseReading", "Close",      "About",      "Theme",      "Nav",        "Scroll",
    "Resize",  "Wait",         "WaitIdle",   "Screenshot", "CopyAnswer", "State",      "Quit",
    "Intent",  "RecordStart",  "RecordStop", "Caption",    "Title",      "Narrate",    "Chapter",
    "Zoom",    "Highlight"};

std::string quoted(std::string_view text) {
    std::string out = "\"";
    out += text;
    out += '"';
    return out;
}

Failure unknown_action(std::string_view line) {
    return Failure{"unknown action " + quoted(line) + " (docs/DESKTOP_AUTOMATION.md lists them)"};
}

// A region named in words ("ask box") is the region id written without blanks ("askbox").
std::string joined_words(std::string_view text) {
    std::string out;
    for (std::string_view word : collect_split(text)) out += word;
    return out;
}

template <class T, class F>
Result<Action> map(Result<T> r, F make) {
    if (!r) return r.error();
    return Action(make(std::move(r).value()));
}

Result<Action> read_open(std::string_view rest) {
    Result<std::string> text = required_text(rest, "a model, or model/capability");
    if (!text) return text.error();
    const std::string_view t = *text;
    const std::size_t slash = t.find('/');
    if (slash == std::string_view::npos) return Action(Action::Open{std::string(t), std::nullopt});
    Action::Open open{std::string(trim(t.substr(0, slash))), std::nullopt};
    const std::string_view capability = trim(t.substr(slash + 1));
    if (!capability.empty()) open.capability = std::string(capability);
    return Action(std::move(open));
}

Result<Action> read_set(std::string_view rest) {
    const Word first = take_word(rest);
    std::string_view value = trim(first.rest);
    if (!value.empty() && value.front() == '=') value = trim(value.substr(1));
    if (first.word.empty() || value.empty()) return Failure{"set <input> <value> [unit]"};
    return Action(Action::Set{std::string(first.word), std::string(value), std::nullopt});
}

Result<Action> read_scroll(std::string_view rest) {
    const Word first = take_word(rest);
    Result<std::string> region = parse_scroll_region(first.word);
    if (!region) return region.error();
    Result<ScrollAmount> amount = parse_scroll_amount(first.rest);
    if (!amount) return amount.error();
    return Action(Action::Scroll{std::move(region).value(), *amount});
}

Result<Action> read_screenshot(std::string_view rest) {
    const Word first = take_word(rest);
    if (first.word.empty()) return Failure{"screenshot <file.png> [region]"};
    Action::Screenshot shot{std::string(first.word), std::nullopt};
    const std::string_view region = trim(first.rest);
    if (!region.empty()) shot.region = std::string(region);
    return Action(std::move(shot));
}

Result<Action> read_record(std::string_view rest) {
    const Word what = take_word(rest);
    const std::string word = ascii_lower(what.word);
    if (word == "stop" || word == "end") return Action(Action::RecordStop{});
    if (word != "start") return Failure{"record start <file.mp4> [fps], or record stop"};
    const Word file = take_word(what.rest);
    if (file.word.empty()) return Failure{"record start <file.mp4> [fps]"};
    Action::RecordStart start{std::string(file.word), std::nullopt};
    const std::string_view fps = trim(file.rest);
    if (!fps.empty()) {
        Result<std::uint32_t> read = parse_fps(fps);
        if (!read) return read.error();
        start.fps = *read;
    }
    return Action(std::move(start));
}

Result<Action> read_title(std::string_view rest) {
    Result<TextWithSeconds> text = text_with_seconds(rest);
    if (!text) return text.error();
    const std::string_view t = text->text;
    const std::size_t bar = t.find('|');
    Action::Title title;
    title.title = std::string(trim(t.substr(0, bar)));
    if (bar != std::string_view::npos) title.subtitle = std::string(trim(t.substr(bar + 1)));
    if (title.title.empty()) return Failure{"title <text> [| <line under it>] [seconds, e.g. 3s]"};
    title.chapter = title.title;
    title.seconds = text->seconds;
    return Action(std::move(title));
}

Result<Action> read_zoom(std::string_view rest) {
    Result<TextWithSeconds> text = text_with_seconds(rest);
    if (!text) return text.error();
    const std::string lower = ascii_lower(text->text);
    // A region of blanks only names nothing, like an empty one.
    if (collect_split(lower).empty()) return Failure{"zoom <region> [seconds], or zoom out [seconds]"};
    Action::Zoom zoom{std::nullopt, text->seconds};
    if (lower != "out" && lower != "reset" && lower != "window") zoom.region = joined_words(text->text);
    return Action(std::move(zoom));
}

Result<Action> read_highlight(std::string_view rest) {
    Result<TextWithSeconds> text = text_with_seconds(rest);
    if (!text) return text.error();
    std::string region = joined_words(text->text);
    if (region.empty()) return Failure{"highlight <region> [seconds]"};
    return Action(Action::Highlight{std::move(region), text->seconds});
}

}  // namespace

std::string_view action_kind_name(std::size_t index) {
    return index < kKindNames.size() ? kKindNames[index] : std::string_view("?");
}

namespace {

Result<Action> read_action_line(std::string_view line_in) {
    const std::string_view line = trim(line_in);
    const Word first = take_word(line);
    const std::string verb = ascii_lower(first.word);
    const std::string_view rest = first.rest;
    const std::string keyword = ascii_lower(trim(rest));
    if (verb.empty()) return Failure{"empty action"};

    if (verb == "home") return Action(Action::Home{});
    if (verb == "search") return Action(Action::Search{std::string(trim(rest))});
    if (verb == "choose") {
        const std::optional<std::uint64_t> n = read_unsigned(trim(rest));
        if (!n || *n < 1) return Failure{"choose <n>: the number of a search result, from 1"};
        return Action(Action::Choose{*n});
    }
    if (verb == "open") return read_open(rest);
    if (verb == "ask") {
        const std::string_view question = trim(rest);
        if (question.empty()) return Failure{"give a question"};
        return Action(Action::Ask{std::string(question)});
    }
    if (verb == "set") return read_set(rest);
    if (verb == "find")
        return map(required_text(rest, "the symbol to find"), [](std::string s) { return Action::Find{std::move(s)}; });
    if (verb == "compute") return Action(Action::Compute{});
    if (verb == "reset") return Action(Action::Reset{});
    if (verb == "tab") return map(parse_tab(rest), [](TabName t) { return Action::Tab{t}; });
    if (verb == "figure") return map(parse_pick(rest), [](Pick p) { return Action::ShowFigure{std::move(p)}; });
    if (verb == "enlarge") return map(parse_pick(rest), [](Pick p) { return Action::Enlarge{std::move(p)}; });
    if (verb == "next") {
        if (keyword.empty() || keyword == "figure") return Action(Action::NextFigure{});
        return unknown_action(line);
    }
    if (verb == "previous" || verb == "prev") {
        if (keyword.empty() || keyword == "figure") return Action(Action::PreviousFigure{});
        return unknown_action(line);
    }
    if (verb == "reading") return map(parse_pick(rest), [](Pick p) { return Action::Reading{std::move(p)}; });
    if (verb == "close") {
        if (keyword.empty()) return Action(Action::Close{});
        if (keyword == "reading" || keyword == "banner" || keyword == "question") return Action(Action::CloseReading{});
        return Failure{"close " + quoted(keyword) + ": use close, or close reading"};
    }
    if (verb == "about") return Action(Action::About{});
    if (verb == "theme") return map(parse_theme(rest), [](ThemeMode m) { return Action::Theme{m}; });
    if (verb == "toggle") {
        if (keyword == "nav" || keyword == "navigation") return Action(Action::Nav{NavMode::Toggle});
        if (keyword == "theme") return Action(Action::Theme{ThemeMode::Toggle});
        return Failure{"toggle " + quoted(keyword) + ": use toggle nav or toggle theme"};
    }
    if (verb == "nav" || verb == "navigation") return map(parse_show(rest), [](NavMode m) { return Action::Nav{m}; });
    if (verb == "scroll") return read_scroll(rest);
    if (verb == "resize") return map(parse_size(rest), [](WindowSize s) { return Action::Resize{s.width, s.height}; });
    if (verb == "wait") {
        if (keyword.empty() || keyword == "idle") return Action(Action::WaitIdle{});
        return map(parse_wait(rest), [](std::uint64_t ms) { return Action::Wait{ms}; });
    }
    if (verb == "screenshot") return read_screenshot(rest);
    if (verb == "copy") {
        if (keyword.empty() || keyword == "answer") return Action(Action::CopyAnswer{});
        return unknown_action(line);
    }
    if (verb == "state") {
        Action::State state;
        if (const std::string_view file = trim(rest); !file.empty()) state.file = std::string(file);
        return Action(std::move(state));
    }
    if (verb == "quit" || verb == "exit") return Action(Action::Quit{});
    if (verb == "do" || verb == "intent" || verb == "plan") {
        const bool run = verb != "plan";
        return map(required_text(rest, "a sentence"), [run](std::string s) {
            return Action::Intent{std::move(s), run};
        });
    }
    if (verb == "record") return read_record(rest);
    if (verb == "caption")
        return map(text_with_seconds(rest), [](TextWithSeconds t) {
            return Action::Caption{std::move(t.text), t.seconds};
        });
    if (verb == "title") return read_title(rest);
    if (verb == "narrate" || verb == "say")
        return map(required_text(rest, "the text to narrate"), [](std::string s) {
            return Action::Narrate{std::move(s), std::nullopt, false};
        });
    if (verb == "chapter")
        return map(required_text(rest, "the chapter's title"),
                   [](std::string s) { return Action::Chapter{std::move(s)}; });
    if (verb == "zoom") return read_zoom(rest);
    if (verb == "highlight") return read_highlight(rest);
    return unknown_action(line);
}

}  // namespace

Result<Action> within_text_limits(Result<Action> action) {
    if (!action) return action;
    auto over = [](std::string_view text, std::size_t limit) { return text.size() > limit; };
    auto message = [](const char* what, std::size_t limit) {
        return Failure{std::string(what) + " is at most " + std::to_string(limit) + " bytes long"};
    };
    if (const auto* a = action->get<Action::Ask>(); a && over(a->question, kMaxQuestionBytes))
        return message("a question", kMaxQuestionBytes);
    if (const auto* s = action->get<Action::Search>(); s && over(s->query, kMaxQuestionBytes))
        return message("a search", kMaxQuestionBytes);
    if (const auto* c = action->get<Action::Caption>(); c && over(c->text, kMaxCaptionBytes))
        return message("a caption", kMaxCaptionBytes);
    if (const auto* c = action->get<Action::Chapter>(); c && over(c->title, kMaxCaptionBytes))
        return message("a chapter's title", kMaxCaptionBytes);
    if (const auto* t = action->get<Action::Title>()) {
        if (over(t->title, kMaxCaptionBytes) || over(t->subtitle, kMaxCaptionBytes) ||
            (t->chapter && over(*t->chapter, kMaxCaptionBytes)))
            return message("a title card's text", kMaxCaptionBytes);
        if (t->narration && over(*t->narration, kMaxNarrationBytes)) return message("a narration", kMaxNarrationBytes);
    }
    if (const auto* n = action->get<Action::Narrate>()) {
        if (over(n->text, kMaxNarrationBytes)) return message("a narration", kMaxNarrationBytes);
        if (n->caption && over(*n->caption, kMaxCaptionBytes)) return message("a caption", kMaxCaptionBytes);
    }
    return action;
}

Result<Action> parse_action(std::string_view line) { return within_text_limits(read_action_line(line)); }

namespace {

struct Writer {
    std::string operator()(const Action::Home&) const { return "home"; }
    std::string operator()(const Action::Search& a) const { return std::string(trim_end("search " + a.query)); }
    std::string operator()(const Action::Choose& a) const { return "choose " + std::to_string(a.number); }
    std::string operator()(const Action::Open& a) const {
        return "open " + a.model + (a.capability ? "/" + *a.capability : std::string());
    }
    std::string operator()(const Action::Ask& a) const { return "ask " + a.question; }
    std::string operator()(const Action::Set& a) const {
        return "set " + a.input + " " + a.value + (a.unit ? " " + *a.unit : std::string());
    }
    std::string operator()(const Action::Find& a) const { return "find " + a.symbol; }
    std::string operator()(const Action::Compute&) const { return "compute"; }
    std::string operator()(const Action::Reset&) const { return "reset"; }
    std::string operator()(const Action::Tab& a) const { return "tab " + std::string(tab_word(a.tab)); }
    std::string operator()(const Action::ShowFigure& a) const { return "figure " + a.which.text(); }
    std::string operator()(const Action::Enlarge& a) const { return "enlarge " + a.which.text(); }
    std::string operator()(const Action::NextFigure&) const { return "next figure"; }
    std::string operator()(const Action::PreviousFigure&) const { return "previous figure"; }
    std::string operator()(const Action::Reading& a) const { return "reading " + a.which.text(); }
    std::string operator()(const Action::CloseReading&) const { return "close reading"; }
    std::string operator()(const Action::Close&) const { return "close"; }
    std::string operator()(const Action::About&) const { return "about"; }
    std::string operator()(const Action::Theme& a) const { return "theme " + std::string(theme_word(a.mode)); }
    std::string operator()(const Action::Nav& a) const { return "nav " + std::string(nav_word(a.mode)); }
    std::string operator()(const Action::Scroll& a) const {
        switch (a.amount.kind) {
            case ScrollAmount::Kind::Top: return "scroll " + a.region + " top";
            case ScrollAmount::Kind::Bottom: return "scroll " + a.region + " bottom";
            case ScrollAmount::Kind::By: break;
        }
        return "scroll " + a.region + " " + plain_number(a.amount.points);
    }
    std::string operator()(const Action::Resize& a) const {
        return "resize " + plain_number(a.width) + "x" + plain_number(a.height);
    }
    std::string operator()(const Action::Wait& a) const { return "wait " + std::to_string(a.milliseconds); }
    std::string operator()(const Action::WaitIdle&) const { return "wait idle"; }
    std::string operator()(const Action::Screenshot& a) const {
        return "screenshot " + a.file + (a.region ? " " + *a.region : std::string());
    }
    std::string operator()(const Action::CopyAnswer&) const { return "copy answer"; }
    std::string operator()(const Action::State& a) const { return a.file ? "state " + *a.file : "state"; }
    std::string operator()(const Action::Quit&) const { return "quit"; }
    std::string operator()(const Action::Intent& a) const { return (a.run ? "do " : "plan ") + a.sentence; }
    std::string operator()(const Action::RecordStart& a) const {
        std::string out = "record start";
        if (!a.file.empty()) out += " " + quote_if_blank(a.file);
        if (a.fps) out += " " + std::to_string(*a.fps);
        return out;
    }
    std::string operator()(const Action::RecordStop&) const { return "record stop"; }
    std::string operator()(const Action::Caption& a) const {
        return "caption " + quoted(a.text) + seconds_suffix(a.seconds);
    }
    std::string operator()(const Action::Title& a) const {
        const std::string text = a.subtitle.empty() ? a.title : a.title + " | " + a.subtitle;
        return "title " + quoted(text) + seconds_suffix(a.seconds);
    }
    std::string operator()(const Action::Narrate& a) const { return "narrate " + a.text; }
    std::string operator()(const Action::Chapter& a) const { return "chapter " + a.title; }
    std::string operator()(const Action::Zoom& a) const {
        return (a.region ? "zoom " + *a.region : std::string("zoom out")) + seconds_suffix(a.seconds);
    }
    std::string operator()(const Action::Highlight& a) const {
        return "highlight " + a.region + seconds_suffix(a.seconds);
    }
};

}  // namespace

std::string action_text(const Action& action) { return std::visit(Writer{}, action.kind); }

std::vector<std::string> action_lines(const std::vector<Action>& actions) {
    std::vector<std::string> lines;
    lines.reserve(actions.size());
    for (const Action& action : actions) lines.push_back(action_text(action));
    return lines;
}

}  // namespace kalvor
