/*
 * Turns a clause asking for a picture of the window into a Screenshot action, made of a file name
 * and an optional region. The clause must pass a word test, then a ".png" word is taken as the
 * file, and the rest is narrowed to the words that name a part. Those words are tried as a figure
 * before the fixed region table is searched. The region found is checked against what the planned
 * screen lists, and it also supplies the file name when none was said.
 */
#include <string>
#include <string_view>

#include "sentences/figures.hpp"
#include "sentences/input_words.hpp"
#include "sentences/recognizers.hpp"

namespace kalvor {

namespace {

constexpr std::string_view kStrongWords[] = {"capture", "snapshot", "screenshot", "screengrab", "screenshots"};
constexpr std::string_view kWeakWords[] = {"png", "shot", "photo", "image", "picture"};
constexpr std::string_view kTakingVerbs[] = {"get", "take", "save", "grab", "make"};
constexpr std::string_view kPointerWords[] = {"capture", "snapshot", "screenshot", "screengrab"};
constexpr std::string_view kNameWords[] = {"named", "called", "of", "as", "to"};
constexpr std::string_view kCutWords[] = {"called", "named", "as", "to"};
constexpr std::string_view kWholeWindow[] = {"app", "all", "whole", "window", "screen", "everything"};

struct RegionGroup {
    std::vector<std::string_view> words;
    std::string_view region;
};
const RegionGroup kRegionGroups[] = {
    {{"enlarged", "zoomed", "big"}, "enlarged"},
    {{"figures", "graphs", "plots", "charts", "diagrams"}, "figures"},
    {{"answer", "result", "results", "output", "outputs"}, "answer"},
    {{"inputs", "form", "values"}, "inputs"},
    {{"explanation", "meaning", "formula"}, "explanation"},
    {{"navigation", "sidebar", "menu"}, "navigation"},
    {{"search"}, "search_box"},
    {{"question", "banner"}, "reading"},
};

bool matches_any_word(const std::vector<std::string_view>& list, const SentenceWord& target) {
    // The target and the list words go through the same stemming, so a row need not hold each form
    // that shares a stem.
    const std::string stem = word_stem(target.lower);
    for (std::string_view w : list)
        if (word_stem(w) == stem) return true;
    return false;
}

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// "figure:2" as "figure 2", "search_box" as "search box".
std::string spoken_region(std::string region, char blank) {
    for (char& c : region)
        if (c == '_' || c == ':') c = blank;
    return region;
}

}  // namespace

RecognizerOutcome recognize_screenshot(const Clause& clause, PlannedScreen& screen, const SentenceServices& services) {
    const bool strong = has_any_word(clause, kStrongWords);
    // A weak word needs a taking verb in the same clause: "save the image" passes, "image" alone
    // does not. A strong word is enough by itself.
    if (!strong && !(has_any_word(clause, kWeakWords) && has_any_word(clause, kTakingVerbs)))
        return RecognizerOutcome::not_mine();

    std::optional<std::string> file;
    for (const SentenceWord& w : clause)
        if (w.lower.size() >= 4 && ends_with(w.lower, ".png")) {
            // The suffix is tested on the lower form, but the written form is kept as the file
            // name. The first match wins.
            file = w.written;
            break;
        }

    Clause candidates;
    for (std::size_t i = 0; i < clause.size(); ++i) {
        if (!is_one_of(clause[i].lower, kPointerWords)) continue;
        // "screenshot answer" leaves "answer" as the candidate; in "screenshot as a.png" the next
        // word introduces a name, so nothing is taken.
        if (i + 1 < clause.size() && !is_one_of(clause[i + 1].lower, kNameWords))
            candidates.assign(clause.begin() + static_cast<std::ptrdiff_t>(i + 1), clause.end());
        break;
    }
    // The first "of" overrides the choice above. A clause with only weak words, such as "take a
    // picture of the answer", can name a part in no other way, since those are not pointer words.
    for (std::size_t i = 0; i < clause.size(); ++i)
        if (clause[i].lower == "of") {
            candidates.assign(clause.begin() + static_cast<std::ptrdiff_t>(i + 1), clause.end());
            break;
        }
    // Without this cut the file name would be read as part of the region: "the answer as a.png"
    // becomes "the answer".
    for (std::size_t i = 0; i < candidates.size(); ++i)
        if (is_one_of(candidates[i].lower, kCutWords)) {
            candidates.resize(i);
            break;
        }

    if (candidates.empty() || has_any_word(candidates, kWholeWindow))
        return RecognizerOutcome::plan(Action::Screenshot{file.value_or("screenshot.png"), std::nullopt});

    std::string region;
    const FigureReference ref = resolve_figure(candidates, screen, services);
    if (const auto* m = std::get_if<FigureMessage>(&ref)) return RecognizerOutcome::refuse(m->message);
    if (const auto* n = std::get_if<std::uint64_t>(&ref)) {
        // An enlarged figure is pictured as its picture inside the enlarged window.
        region = screen.enlarged_figure && *screen.enlarged_figure == *n ? "enlarged_figure"
                                                                         : "figure:" + std::to_string(*n);
    } else {
        // Row order decides when the words fit several groups: "search results" gives "answer",
        // because that row stands before "search_box".
        for (const RegionGroup& group : kRegionGroups) {
            for (const SentenceWord& w : candidates)
                if (matches_any_word(group.words, w)) {
                    region = group.region;
                    break;
                }
            if (!region.empty()) break;
        }
        if (region.empty())
            return RecognizerOutcome::refuse("no part of the window is called \"" + join_written(candidates) +
                                             "\"; a picture can show the window, the answer, the inputs, the "
                                             "figures, one figure or the explanation");
    }

    // The region can be checked only against a list that is filled in and still current; otherwise
    // it goes into the plan unchecked.
    if (!screen.screen_changed && !screen.regions.empty() &&
        std::find(screen.regions.begin(), screen.regions.end(), region) == screen.regions.end())
        return RecognizerOutcome::refuse("the " + spoken_region(region, ' ') + " is not on screen now");
    // "figure:2" gives "screenshot-figure-2.png".
    if (!file) file = "screenshot-" + spoken_region(region, '-') + ".png";
    return RecognizerOutcome::plan(Action::Screenshot{*file, region});
}

}  // namespace kalvor
