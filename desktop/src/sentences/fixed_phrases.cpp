/*
 * Answers clauses that can be settled from short word and phrase lists: help, quitting, the home
 * page, the navigation panel, the theme, the About box, copying and closing. Some recognizers
 * compare the whole joined clause with a list, while others combine flags for the words present.
 * Each returns a plan, a spoken answer, a refusal with its reason, or not_mine when the clause
 * isn't its own. The planned screen is only read here, and it decides what copying and closing
 * mean.
 */
#include "sentences/recognizers.hpp"

#include <string_view>

#include "sentences/phrases.hpp"

namespace kalvor {

namespace {

constexpr std::string_view kHelpPhrases[] = {
    "help",           "commands",        "what can i do",     "show commands",      "list commands",
    "what can i say", "what can you do", "how do i use this", "how does this work", "what do you understand",
};
// Matched as a whole, so "quit" inside a longer clause doesn't end the program. Entries have to be
// in lower case, like the joined text they are compared with.
constexpr std::string_view kQuitPhrases[] = {
    "quit",
    "exit",
    "quit kalvor",
    "quit the app",
    "exit the app",
    "close kalvor",
    "close the app",
    "close the window",
    "quit the program",
    "exit the program",
    "close the program",
};
constexpr std::string_view kHomeWords[] = {"home", "main", "start", "beginning"};
// Must contain the home words too, because recognize_home rejects a clause at its first word
// outside this list. A word added only to kHomeWords would never match.
constexpr std::string_view kHomeFiller[] = {
    "go",   "me",   "to",   "us",   "the",  "all",   "way",   "get",    "back",   "take",     "home",      "page",
    "main", "show", "open", "head", "jump", "start", "bring", "screen", "return", "navigate", "beginning",
};
constexpr std::string_view kPanelWords[] = {"nav", "menu", "pane", "side", "panel", "drawer", "sidebar", "navigation"};
// A clause with one of these is about the theme or a figure even when it also mentions a panel or
// a side.
constexpr std::string_view kPanelVetoes[] = {"theme", "figure"};
constexpr std::string_view kShowWords[] = {"show", "open", "bring", "reveal", "expand", "unhide", "display"};
constexpr std::string_view kHideWords[] = {"hide", "close", "remove", "dismiss", "collapse", "minimize"};
constexpr std::string_view kToggleWords[] = {"flip", "toggle", "switch"};
constexpr std::string_view kDarkWords[] = {"dark", "night", "black", "darker"};
constexpr std::string_view kLightWords[] = {"day", "light", "white", "bright", "lighter", "brighter"};
constexpr std::string_view kThemeWords[] = {"mode",   "theme",  "modes",   "color",      "themes",    "colors",
                                            "colour", "scheme", "colours", "background", "appearance"};
constexpr std::string_view kThemeActions[] = {"go",   "use",    "set",    "put",    "turn",   "make",
                                              "flip", "switch", "change", "toggle", "enable", "activate"};
constexpr std::string_view kOffWords[] = {"off", "exit", "leave", "disable", "deactivate"};
constexpr std::string_view kOtherTheme[] = {"opposite", "other"};
// Keeps "change the graph color" from switching the theme of the whole application.
constexpr std::string_view kThemeVetoes[] = {"graph", "figure"};
constexpr std::string_view kAboutPhrases[] = {
    "about",          "about box",          "show about",         "open about",          "about the app",
    "about this app", "show the about box", "open the about box", "show about this app",
};
constexpr std::string_view kVersionAskers[] = {"which", "what", "show", "tell"};
// Phrases for closing whatever is on top. "back" and "go back" are among them but also navigate
// when nothing is open over the page.
constexpr std::string_view kClosePhrases[] = {
    "esc",
    "done",
    "back",
    "close",
    "escape",
    "dismiss",
    "go back",
    "close it",
    "close this",
    "close that",
    "dismiss it",
    "never mind",
    "normal size",
    "close about",
    "back to normal",
    "shrink it back",
    "make it normal",
    "close the plot",
    "exit fullscreen",
    "close the popup",
    "close the image",
    "close the graph",
    "close the figure",
    "exit full screen",
    "close the picture",
    "leave full screen",
    "close the about box",
    "close the enlarged figure",
};
// These name the banner outright, so they act on it even while a figure is enlarged or the About
// box is open.
constexpr std::string_view kReadingClosePhrases[] = {
    "hide the banner",   "close the banner",   "hide the reading",   "close the reading",
    "close the message", "close the question", "dismiss the banner", "dismiss the message",
};

}  // namespace

RecognizerOutcome recognize_help(const Clause& clause) {
    if (is_one_of(joined_lower(clause), kHelpPhrases)) return RecognizerOutcome::say(std::string(kHelpText));
    return RecognizerOutcome::not_mine();
}

RecognizerOutcome recognize_quit(const Clause& clause) {
    if (is_one_of(joined_lower(clause), kQuitPhrases)) return RecognizerOutcome::plan(Action::Quit{});
    return RecognizerOutcome::not_mine();
}

// Accepts a clause made up entirely of filler with at least one home word. "take me back to the
// start" passes, "open the graph" fails on "graph", and "go back" has no home word.
RecognizerOutcome recognize_home(const Clause& clause) {
    for (const SentenceWord& w : clause)
        if (!is_one_of(w.lower, kHomeFiller)) return RecognizerOutcome::not_mine();
    if (!has_any_word(clause, kHomeWords)) return RecognizerOutcome::not_mine();
    // "start" alone more likely means starting something than the home page.
    if (clause.size() == 1 && clause[0].lower == "start") return RecognizerOutcome::not_mine();
    return RecognizerOutcome::plan(Action::Home{});
}

RecognizerOutcome recognize_navigation_panel(const Clause& clause) {
    if (!has_any_word(clause, kPanelWords) || has_any_word(clause, kPanelVetoes)) return RecognizerOutcome::not_mine();
    const bool show = has_any_word(clause, kShowWords);
    const bool hide = has_any_word(clause, kHideWords);
    // Showing and hiding count only when one appears without the other. With both or neither, a
    // toggle word is needed, as in "toggle the sidebar".
    if (hide && !show) return RecognizerOutcome::plan(Action::Nav{NavMode::Hide});
    if (show && !hide) return RecognizerOutcome::plan(Action::Nav{NavMode::Show});
    if (has_any_word(clause, kToggleWords)) return RecognizerOutcome::plan(Action::Nav{NavMode::Toggle});
    return RecognizerOutcome::not_mine();
}

RecognizerOutcome recognize_theme(const Clause& clause) {
    const bool dark = has_any_word(clause, kDarkWords);
    const bool light = has_any_word(clause, kLightWords);
    const bool theme = has_any_word(clause, kThemeWords);
    const bool action = has_any_word(clause, kThemeActions);
    const bool off = has_any_word(clause, kOffWords);
    // Naming both themes, as in "from dark to light", leaves the wanted one undecided.
    if (dark && light) return RecognizerOutcome::not_mine();
    if (dark || light) {
        // Dark and light words are common in other sentences, so a clause of three or more words
        // also needs a theme or action word.
        if (!(theme || action || clause.size() < 3)) return RecognizerOutcome::not_mine();
        // An off word reverses the theme named. "dark mode off" gives true != true and so light,
        // while "turn off light mode" gives false != true and so dark.
        const bool want_dark = dark != off;
        return RecognizerOutcome::plan(Action::Theme{want_dark ? ThemeMode::Dark : ThemeMode::Light});
    }
    // With no theme named, this plans a toggle. A theme word alone isn't enough: it takes an
    // action such as "switch" or a word such as "other".
    if (theme && (action || has_any_word(clause, kOtherTheme)) && !has_any_word(clause, kThemeVetoes))
        return RecognizerOutcome::plan(Action::Theme{ThemeMode::Toggle});
    return RecognizerOutcome::not_mine();
}

RecognizerOutcome recognize_about(const Clause& clause, const PlannedScreen& screen) {
    const std::string joined = joined_lower(clause);
    if (is_one_of(joined, kAboutPhrases)) return RecognizerOutcome::plan(Action::About{});
    // "version" needs an asking word beside it unless it is the entire clause, so a sentence that
    // merely mentions a version is left alone.
    if ((has_word(clause, "version") && has_any_word(clause, kVersionAskers)) || joined == "version")
        return RecognizerOutcome::say("This is KALVOR " + screen.version + ".");
    return RecognizerOutcome::not_mine();
}

RecognizerOutcome recognize_copy(const Clause& clause, const PlannedScreen& screen) {
    // The single word "copy" claims the clause wherever it stands, so outside a capability the
    // user gets a reason instead of not_mine.
    if (!has_word(clause, "copy")) return RecognizerOutcome::not_mine();
    if (screen.view == "capability") return RecognizerOutcome::plan(Action::CopyAnswer{});
    return RecognizerOutcome::refuse("there is no answer to copy (open a capability first)");
}

RecognizerOutcome recognize_close(const Clause& clause, const PlannedScreen& screen) {
    const std::string joined = joined_lower(clause);
    if (is_one_of(joined, kClosePhrases)) {
        // An enlarged figure or the About box comes before everything else. With a figure enlarged
        // and a banner showing, "close" plans Close first, and the banner's turn comes only once
        // neither of the two is open.
        if (screen.enlarged_figure || screen.about_open) return RecognizerOutcome::plan(Action::Close{});
        // Each path in this block returns, so "back" moves up a level or says there is none, and
        // never closes the banner. From a capability it opens the model in model_id, and from a
        // model it goes home.
        if (joined == "back" || joined == "go back") {
            if (screen.view == "model") return RecognizerOutcome::plan(Action::Home{});
            // The id is checked for presence and for being non-empty before it is dereferenced for
            // the Open action.
            if (screen.view == "capability" && screen.model_id && !screen.model_id->empty())
                return RecognizerOutcome::plan(Action::Open{*screen.model_id, std::nullopt});
            return RecognizerOutcome::say("This is the home page already.");
        }
        if (screen.banner) return RecognizerOutcome::plan(Action::CloseReading{});
        return RecognizerOutcome::refuse("nothing to close: no figure is enlarged and the About box is not open");
    }
    if (is_one_of(joined, kReadingClosePhrases)) {
        if (screen.banner) return RecognizerOutcome::plan(Action::CloseReading{});
        return RecognizerOutcome::refuse("no question's banner is on screen");
    }
    return RecognizerOutcome::not_mine();
}

}  // namespace kalvor
