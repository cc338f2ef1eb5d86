/*
 * Recognizes requests to step through, show or enlarge the figures of the open capability.
 * recognize_figure decides from word lists whether a clause is about figures, then asks
 * resolve_figure which one is meant: by position when a figure word is present, otherwise or
 * failing that by words of the titles. Titles live in the shared PlannedScreen and are refreshed
 * before they are counted or matched, so positions refer to the current list. Positions count from
 * 1 throughout.
 */
#include "sentences/figures.hpp"

#include <algorithm>
#include <string_view>

#include "automation/text.hpp"
#include "sentences/input_words.hpp"
#include "sentences/phrases.hpp"
#include "sentences/recognizers.hpp"

namespace kalvor {

namespace {

struct Ordinal {
    std::string_view word;
    std::uint64_t position;
};
constexpr Ordinal kOrdinals[] = {
    {"first", 1},  {"1st", 1},    {"top", 1},   {"second", 2}, {"2nd", 2},   {"third", 3},  {"3rd", 3},
    {"fourth", 4}, {"4th", 4},    {"fifth", 5}, {"5th", 5},    {"sixth", 6}, {"6th", 6},    {"seventh", 7},
    {"7th", 7},    {"eighth", 8}, {"8th", 8},   {"ninth", 9},  {"9th", 9},   {"tenth", 10}, {"10th", 10},
};
// Words after which a number is read as a position, so "figure 3" and "number 3" both give 3.
constexpr std::string_view kMarkers[] = {"#",      "no",     "hit",    "match",   "number",
                                         "result", "option", "figure", "reading", "suggestion"};

constexpr std::string_view kFigureWords[] = {"figure", "figures", "plot",    "graph",  "chart",
                                             "image",  "diagram", "picture", "drawing"};
constexpr std::string_view kNumberingWords[] = {"plot", "graph", "chart", "figure"};
// These words say what to do, not which figure. match_titles drops them, since a single leftover
// word missing from a title rules that title out.
constexpr std::string_view kCommandWords[] = {
    "figure", "figures", "graph",  "plot",     "chart",   "diagram", "picture",  "image",   "drawing",    "show",
    "me",     "bigger",  "larger", "enlarge",  "zoom",    "into",    "full",     "screen",  "fullscreen", "make",
    "view",   "open",    "see",    "blow",     "up",      "expand",  "maximize", "magnify", "take",       "screenshot",
    "big",    "large",   "please", "let",      "look",    "closer",  "close",    "at",      "the",        "a",
    "of",     "on",      "in",     "enlarged", "display", "versus",  "vs",
};
constexpr std::string_view kStopWords[] = {
    "the",     "a",  "an",   "of", "for",  "to",   "my",    "this",  "that",  "its",   "it's", "please", "value",
    "me",      "on", "in",   "at", "is",   "be",   "and",   "now",   "input", "field", "box",  "number", "parameter",
    "setting", "so", "with", "by", "some", "just", "again", "there", "here",  "your",  "one",
};

constexpr std::string_view kNextWords[] = {"next", "forward", "following"};
constexpr std::string_view kPreviousWords[] = {"prev", "back", "before", "earlier", "previous", "preceding"};
constexpr std::string_view kSingularWords[] = {"one",   "plot",   "graph",   "chart",
                                               "image", "figure", "picture", "diagram"};
// With one of these, "next" or "back" concerns something other than figures, as in "next page".
constexpr std::string_view kStepStoppers[] = {"home", "page", "reading", "result"};
constexpr std::string_view kEnlargeWords[] = {"big",    "zoom",    "large",   "bigger",   "larger",    "expand",
                                              "closer", "enlarge", "magnify", "maximize", "fullscreen"};
constexpr std::string_view kEnlargePhrases[] = {"full screen", "blow up", "close up"};
constexpr std::string_view kShowingVerbs[] = {"go", "see", "show", "open", "view", "look", "display"};
constexpr std::string_view kPluralWords[] = {"plots", "graphs", "figures"};
constexpr std::string_view kOthersWords[] = {"font", "text", "window"};
constexpr std::string_view kPointingWords[] = {"this", "that", "it"};

// Digits only after any "#" and one "+"; a lone sign is no number; 64 bits unsigned.
std::optional<std::uint64_t> marked_number(std::string_view w) {
    while (!w.empty() && w.front() == '#') w.remove_prefix(1);
    if (w == "+" || w == "-") return std::nullopt;
    return read_unsigned(w);
}

std::optional<std::uint64_t> plain_count(std::string_view w) {
    if (w == "+" || w == "-") return std::nullopt;
    return read_unsigned(w);
}

// Turns a position into a reference or a message. Zero is refused as well, and with three figures
// a 5 gives "there are 3 figures, not 5".
FigureReference in_range(std::uint64_t p, std::size_t n) {
    if (p >= 1 && p <= n) return p;
    return FigureMessage{"there are " + std::to_string(n) + " figures, not " + std::to_string(p)};
}

// Finds the figure whose title contains every meaningful word of the clause, compared by stem.
// When several titles fit, the one with the fewest stems wins as the closest fit. With no
// meaningful word left the result is NoFigure.
FigureReference match_titles(const std::vector<SentenceWord>& words, const PlannedScreen& screen) {
    std::vector<std::string> keys;
    for (const SentenceWord& w : words) {
        if (is_one_of(w.lower, kCommandWords) || is_one_of(w.lower, kStopWords)) continue;
        std::string stem = word_stem(w.lower);
        if (!stem.empty()) keys.push_back(std::move(stem));
    }
    // An empty key list would match every title, because all_of is true for an empty range.
    if (keys.empty()) return NoFigure{};
    struct Candidate {
        std::uint64_t position;
        std::size_t stems;
    };
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < screen.figure_titles.size(); ++i) {
        const std::vector<std::string> stems = text_stems(screen.figure_titles[i]);
        const bool all = std::all_of(keys.begin(), keys.end(), [&](const std::string& k) {
            return std::find(stems.begin(), stems.end(), k) != stems.end();
        });
        if (all) candidates.push_back({i + 1, stems.size()});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.stems < b.stems; });
    if (candidates.empty()) return NoFigure{};
    // After the sort a unique best title comes first. For "pressure", the title "Pressure" with
    // one stem beats "Pressure over time" with three, while two titles of equal length are
    // ambiguous and give a message.
    if (candidates.size() == 1 || candidates[0].stems < candidates[1].stems) return candidates[0].position;
    std::string titles;
    for (const std::string& t : screen.figure_titles) {
        if (!titles.empty()) titles += "; ";
        titles += t;
    }
    return FigureMessage{"more than one figure fits: " + titles};
}

}  // namespace

std::optional<std::uint64_t> read_ordinal(const std::vector<SentenceWord>& words, std::uint64_t count) {
    // The first word that yields a position decides, so "second figure 4" gives 2. The position is
    // not checked against the count here; resolve_figure does that through in_range.
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& w = words[i].lower;
        for (const Ordinal& o : kOrdinals)
            if (o.word == w) return o.position;
        if (w == "last" || w == "bottom") {
            if (count == 0) return std::nullopt;
            return count;
        }
        if (is_one_of(w, kMarkers)) {
            // A marker without a number after it is passed over, so "the figure at the bottom"
            // still reaches "bottom".
            if (i + 1 < words.size())
                if (const std::optional<std::uint64_t> n = marked_number(words[i + 1].lower)) return n;
            continue;
        }
        // Handles "#2" written as one word; a "#" standing alone is a marker and was dealt with
        // above.
        if (w.size() > 1 && w.front() == '#') {
            if (const std::optional<std::uint64_t> n = marked_number(std::string_view(w).substr(1))) return n;
        }
    }
    return std::nullopt;
}

FigureReference resolve_figure(const std::vector<SentenceWord>& words, PlannedScreen& screen,
                               const SentenceServices& services) {
    // Positions are read only when a figure word is present. Otherwise "first" or "last" could
    // belong to something else, and just the titles are tried.
    if (has_any_word(words, kFigureWords)) {
        // The refresh has to come before the count is taken, since "last" and the range check both
        // depend on it.
        refresh_figure_titles(screen, services);
        const std::size_t n = screen.figure_titles.size();
        if (const std::optional<std::uint64_t> p = read_ordinal(words, n)) return in_range(*p, n);
        // Covers "plot 3" or "chart 3", whose nouns are not markers for read_ordinal. Just the
        // first such noun is tried before falling back to the titles.
        for (std::size_t i = 0; i < words.size(); ++i) {
            if (!is_one_of(words[i].lower, kNumberingWords)) continue;
            if (i + 1 < words.size())
                if (const std::optional<std::uint64_t> p = plain_count(words[i + 1].lower)) return in_range(*p, n);
            break;
        }
        return match_titles(words, screen);
    }
    if (!screen.figure_titles.empty() || screen.figures_stale) refresh_figure_titles(screen, services);
    return match_titles(words, screen);
}

RecognizerOutcome recognize_figure(const Clause& clause, PlannedScreen& screen, const SentenceServices& services) {
    const bool next = has_any_word(clause, kNextWords);
    const bool previous = has_any_word(clause, kPreviousWords);
    const bool figure = has_any_word(clause, kSingularWords);
    // Exactly one direction must be present. Without a figure noun the clause may have at most two
    // words, so "next" alone steps. "go back" also passes, and recognize_close accepts it too, so
    // the order in which the recognizers are asked matters.
    if (next != previous && (figure || clause.size() < 3) && !has_any_word(clause, kStepStoppers)) {
        refresh_figure_titles(screen, services);
        if (screen.figure_titles.empty()) return RecognizerOutcome::refuse("there is no figure on screen");
        if (next) return RecognizerOutcome::plan(Action::NextFigure{});
        return RecognizerOutcome::plan(Action::PreviousFigure{});
    }
    bool enlarge = has_any_word(clause, kEnlargeWords);
    for (std::string_view phrase : kEnlargePhrases) enlarge = enlarge || find_phrase(clause, phrase).has_value();
    const bool plural = has_any_word(clause, kPluralWords);
    // Only whether a position is present matters here. The 99 is a non-zero count that lets "last"
    // and "bottom" register before the titles are refreshed.
    const bool ordinal = read_ordinal(clause, 99).has_value();
    // A showing verb needs a figure noun or an enlarging word beside it. Without such a verb,
    // "figure 2" still counts because it has both a noun and a position.
    if (has_any_word(clause, kShowingVerbs)) {
        if (!figure && !enlarge && !plural) return RecognizerOutcome::not_mine();
    } else if (!enlarge && !(figure && ordinal)) {
        return RecognizerOutcome::not_mine();
    }
    if (has_any_word(clause, kOthersWords)) return RecognizerOutcome::not_mine();

    const FigureReference ref = resolve_figure(clause, screen, services);
    if (const auto* m = std::get_if<FigureMessage>(&ref)) return RecognizerOutcome::refuse(m->message);
    const auto* found = std::get_if<std::uint64_t>(&ref);
    // Away from a capability, a clause that names a figure gets a reason. A mere "bigger" is left
    // for other recognizers.
    if (screen.view != "capability") {
        if (figure || found) return RecognizerOutcome::refuse("there is no figure on screen (open a capability first)");
        return RecognizerOutcome::not_mine();
    }
    if (screen.figure_titles.empty()) {
        if (figure || enlarge)
            return RecognizerOutcome::refuse("there is no figure on screen now (the answer has none)");
        return RecognizerOutcome::not_mine();
    }
    // The figure meant when none is singled out: the enlarged one, then the current one, then the
    // first.
    const std::uint64_t fallback = screen.enlarged_figure  ? *screen.enlarged_figure
                                   : screen.current_figure ? *screen.current_figure
                                                           : 1;
    std::uint64_t position = 0;
    if (found) {
        position = *found;
    } else if (figure) {
        position = fallback;
    } else if (enlarge && (has_any_word(clause, kPointingWords) || clause.size() < 4)) {
        position = fallback;
    } else if (plural) {
        return RecognizerOutcome::plan(Action::Tab{TabName::Figures});
    } else {
        return RecognizerOutcome::not_mine();
    }
    // ShowFigure is planned only when figures are shown one at a time; otherwise a request to show
    // a figure enlarges it.
    if (enlarge || !screen.figures_one_at_a_time)
        return RecognizerOutcome::plan(Action::Enlarge{Pick::number(position)});
    return RecognizerOutcome::plan(Action::ShowFigure{Pick::number(position)});
}

}  // namespace kalvor
