/*
 * Turns a line of text into an Action and an Action back into a line, with the checks on its texts
 * in between. parse_action hands the line to read_line_verb and passes the outcome through
 * within_text_limits, which refuses NUL characters first and texts that are too long after that.
 * Code that builds an Action without a line can call within_text_limits itself for the same
 * checks. The way back is action_text, which visits the variant with Writer. No state is kept
 * between calls, and the table of kind names is built at compile time from the order of the
 * variant.
 */
#include "automation/action.hpp"

#include <array>
#include <optional>

#include "app/files.hpp"
#include "automation/action_verbs.hpp"
#include "automation/text.hpp"
#include "base/textspan.hpp"

namespace kalvor {

namespace {

// Expands over the indices 0 to kActionKinds - 1 and takes the name from the static info of each
// alternative. The table therefore follows the variant by itself: a kind added, removed or moved
// there needs no change here.
template <std::size_t... I>
constexpr std::array<std::string_view, kActionKinds> kind_names(std::index_sequence<I...>) {
    return {std::variant_alternative_t<I, Action::Kind>::info.name...};
}
constexpr auto kKindNames = kind_names(std::make_index_sequence<kActionKinds>{});

}  // namespace

// The index is the one Action::index() gives. One past the last kind gives "?" instead of reading
// beyond the table.
std::string_view action_kind_name(std::size_t index) {
    return index < kKindNames.size() ? kKindNames[index] : std::string_view("?");
}

namespace {

// A text that goes into a video or beside it can hold no NUL character: it could be neither drawn
// nor spoken, and would reach the subtitle and chapter files as a raw NUL byte. A file name with
// one would name another file than the one written (app::refuse_nul).
app::Done nul_in_text_or_name(const Action& action) {
    using app::refuse_nul;
    // An absent text counts as passed, so the optional members can be checked in the same way as
    // the required ones.
    auto optional = [](const char* what, const std::optional<std::string>& text) {
        return text ? refuse_nul(what, *text) : app::Done{std::monostate{}};
    };
    if (const auto* c = action.get<Action::Caption>()) return refuse_nul("a caption", c->text);
    if (const auto* c = action.get<Action::Chapter>()) return refuse_nul("a chapter's title", c->title);
    if (const auto* t = action.get<Action::Title>()) {
        // Title and subtitle are joined only for the check: a NUL in either one is a NUL in the
        // joined text, and both would get the same message.
        if (auto st = refuse_nul("a title card's text", t->title + t->subtitle); !st) return st;
        if (auto st = optional("a title card's text", t->chapter); !st) return st;
        return optional("a narration", t->narration);
    }
    if (const auto* n = action.get<Action::Narrate>()) {
        if (auto st = refuse_nul("a narration", n->text); !st) return st;
        return optional("a caption", n->caption);
    }
    if (const auto* s = action.get<Action::Screenshot>()) return refuse_nul("a screenshot's file name", s->file);
    if (const auto* s = action.get<Action::State>()) return optional("a state file's name", s->file);
    if (const auto* r = action.get<Action::RecordStart>()) return refuse_nul("a recording's file name", r->file);
    // A sentence can name the file of a screenshot it plans.
    if (const auto* i = action.get<Action::Intent>()) return refuse_nul("a sentence", i->sentence);
    return std::monostate{};
}

}  // namespace

// A failure that comes in goes out untouched, so a reader's own message reaches the caller. An
// action that passes is returned unchanged: a long text is refused, never shortened.
Result<Action> within_text_limits(Result<Action> action) {
    if (!action) return action;
    if (auto refused = nul_in_text_or_name(*action); !refused) return refused.error();
    // Sizes are bytes of UTF-8, not characters, so an "é" stored as two bytes counts twice. A text
    // of exactly the limit still passes.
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
        // Title, subtitle and chapter are measured one by one, so each may use the full caption
        // limit. The narration below is spoken text and has a limit of its own.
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

// The limits are applied here, after the verb is read, so they hold for whichever verb the line
// used.
Result<Action> parse_action(std::string_view line) { return within_text_limits(read_line_verb(line)); }

namespace {

// Writes the one-line form, one overload per kind. std::visit needs an overload for each
// alternative, so a kind added to the variant does not compile until it has its line here.
struct Writer {
    std::string operator()(const Action::Home&) const { return "home"; }
    std::string operator()(const Action::Search& a) const {
        // The query may be empty; trimming then leaves "search" without the blank that follows the
        // verb.
        return std::string(quorin::trim_end_unicode_white_space("search " + a.query));
    }
    std::string operator()(const Action::Choose& a) const { return "choose " + std::to_string(a.number); }
    std::string operator()(const Action::Open& a) const {
        // Model and capability are joined by a slash, as in "open model/capability"; without a
        // capability the slash is left out too.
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
            // Only By carries a number of points, so it leaves the switch and is written below it.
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
    // The same sentence is written as "do ..." when its actions are to be performed and as "plan
    // ..." when only the plan is wanted.
    std::string operator()(const Action::Intent& a) const { return (a.run ? "do " : "plan ") + a.sentence; }
    std::string operator()(const Action::RecordStart& a) const {
        std::string out = "record start";
        // File and rate are both optional and written independently: no file and 30 frames give
        // "record start 30", while a file name with a blank is put in quotes so that it stays one
        // word before the rate.
        if (!a.file.empty()) out += " " + quote_if_blank(a.file);
        if (a.fps) out += " " + std::to_string(*a.fps);
        return out;
    }
    std::string operator()(const Action::RecordStop&) const { return "record stop"; }
    std::string operator()(const Action::Caption& a) const {
        // The quotes keep the text apart from the time after it, so a caption that itself ends in
        // "3s" is not taken for one with a duration.
        return "caption " + kalvor::quoted(a.text) + seconds_suffix(a.seconds);
    }
    std::string operator()(const Action::Title& a) const {
        // Title and subtitle share one pair of quotes with " | " between them: "Energy" and
        // "Levels" give title "Energy | Levels". Without a subtitle the bar is left out.
        const std::string text = a.subtitle.empty() ? a.title : a.title + " | " + a.subtitle;
        return "title " + kalvor::quoted(text) + seconds_suffix(a.seconds);
    }
    std::string operator()(const Action::Narrate& a) const { return "narrate " + a.text; }
    std::string operator()(const Action::Chapter& a) const { return "chapter " + a.title; }
    std::string operator()(const Action::Zoom& a) const {
        // An absent region means the whole window and is written "zoom out"; the time follows in
        // both cases.
        return (a.region ? "zoom " + *a.region : std::string("zoom out")) + seconds_suffix(a.seconds);
    }
    std::string operator()(const Action::Highlight& a) const {
        return "highlight " + a.region + seconds_suffix(a.seconds);
    }
};

}  // namespace

std::string action_text(const Action& action) { return std::visit(Writer{}, action.kind); }

// One line per action, in the order given, so the position of a line is the position of its
// action.
std::vector<std::string> action_lines(const std::vector<Action>& actions) {
    std::vector<std::string> lines;
    lines.reserve(actions.size());
    for (const Action& action : actions) lines.push_back(action_text(action));
    return lines;
}

}  // namespace kalvor
