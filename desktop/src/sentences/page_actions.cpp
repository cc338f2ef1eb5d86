/*
 * Recognizes clauses that act on the page in view: computing, resetting, showing one of its tabs
 * and scrolling. The first two recognizers compare the whole lowercased clause with phrase tables,
 * while the scrolling one looks for single words wherever they stand. Phrases are tested before
 * the view, so an unrelated clause is passed on as not mine and a matching one outside a
 * capability page is refused. The planned screen is read here and left unchanged.
 */
#include <string>
#include <string_view>

#include "sentences/phrases.hpp"
#include "sentences/recognizers.hpp"

namespace kalvor {

namespace {

// Compared with the entire clause, so "compute it" matches while "compute the mean" does not and
// stays available to other recognizers.
constexpr std::string_view kComputePhrases[] = {
    "go",
    "run",
    "solve",
    "compute",
    "refresh",
    "solve it",
    "evaluate",
    "recompute",
    "calculate",
    "compute it",
    "solve this",
    "run it",
    "recalculate",
    "evaluate it",
    "work it out",
    "do the math",
    "compute now",
    "compute this",
    "calculate it",
    "compute again",
    "calculate now",
    "calculate this",
    "calculate again",
    "update the answer",
    "compute the answer",
    "run the computation",
    "calculate the answer",
};
constexpr std::string_view kResetPhrases[] = {
    "undo",
    "reset",
    "revert",
    "restore",
    "reset it",
    "undo that",
    "start over",
    "default values",
    "undo my changes",
    "original values",
    "reset everything",
    "reset the inputs",
    "reset the values",
    "reset to default",
    "the default values",
    "restore the example",
    "restore the defaults",
    "put the example back",
    "reset to the defaults",
    "use the worked example",
    "use the original values",
    "back to the worked example",
    "restore the worked example",
    "reset to the worked example",
    "go back to the worked example",
};
constexpr std::string_view kExplanationPhrases[] = {
    "why",
    "explain",
    "explain it",
    "explanation",
    "explain this",
    "what this means",
    "what does it mean",
    "explain the answer",
    "what does this mean",
    "show the explanation",
    "show what this means",
    "show me the explanation",
    "what does the answer mean",
};
constexpr std::string_view kFiguresPhrases[] = {
    "figures",        "the figures",     "figures tab",      "show figures",
    "show the plots", "show the graphs", "show the figures", "show me the figures",
};
constexpr std::string_view kInputsPhrases[] = {
    "inputs", "the inputs", "inputs tab", "show inputs", "show the inputs", "show me the inputs",
};

constexpr std::string_view kNoCapability = "no capability is open (open one first)";

constexpr float kScrollStep = 300;

}  // namespace

RecognizerOutcome recognize_compute_reset(const Clause& clause, const PlannedScreen& screen) {
    const std::string joined = joined_lower(clause);
    const bool compute = is_one_of(joined, kComputePhrases);
    // The clause is given up before the view is looked at; testing the view first would refuse
    // clauses that have nothing to do with computing or resetting.
    if (!compute && !is_one_of(joined, kResetPhrases)) return RecognizerOutcome::not_mine();
    if (screen.view != "capability") return RecognizerOutcome::refuse(std::string(kNoCapability));
    return compute ? RecognizerOutcome::plan(Action::Compute{}) : RecognizerOutcome::plan(Action::Reset{});
}

RecognizerOutcome recognize_page_part(const Clause& clause, const PlannedScreen& screen) {
    const std::string joined = joined_lower(clause);
    // Left unset here because each matching branch assigns it and the last branch returns, so it
    // has a value wherever it is read below.
    TabName tab;
    if (is_one_of(joined, kExplanationPhrases))
        tab = TabName::Explanation;
    else if (is_one_of(joined, kFiguresPhrases))
        tab = TabName::Figures;
    else if (is_one_of(joined, kInputsPhrases))
        tab = TabName::Inputs;
    else
        return RecognizerOutcome::not_mine();
    if (screen.view != "capability") return RecognizerOutcome::refuse(std::string(kNoCapability));
    std::optional<std::string> reply;
    // The explanation is the one tab that is also spoken. Its text comes from the planned screen,
    // which fills it from the report when the reported text is not empty.
    if (tab == TabName::Explanation) reply = screen.explanation_text;
    return RecognizerOutcome::plan(std::vector<Action>{Action::Tab{tab}}, std::move(reply));
}

RecognizerOutcome recognize_scroll(const Clause& clause, std::string_view view) {
    // "scroll" counts anywhere in the clause, but "page down" and "page up" must open it, so a
    // clause that mentions a page further on is not taken.
    if (!has_word(clause, "scroll") && !starts_with_phrase(clause, "page down") &&
        !starts_with_phrase(clause, "page up"))
        return RecognizerOutcome::not_mine();
    // A positive amount moves down, so a clause without a direction, such as "scroll", goes down
    // by 300.
    ScrollAmount amount = ScrollAmount::by(kScrollStep);
    // The ends are tested before the direction: "scroll up to the top" goes to the top instead of
    // moving by -300, and "scroll up to the end" goes to the bottom.
    if (has_word(clause, "beginning") || has_word(clause, "start") || has_word(clause, "top"))
        amount = ScrollAmount::top();
    else if (has_word(clause, "end") || has_word(clause, "bottom"))
        amount = ScrollAmount::bottom();
    else if (has_word(clause, "up"))
        amount = ScrollAmount::by(-kScrollStep);

    auto any = [&](std::initializer_list<std::string_view> words) {
        for (std::string_view w : words)
            if (has_word(clause, w)) return true;
        return false;
    };
    // The groups are tried in order and the first with a word in the clause wins: "scroll the
    // model list" gives "navigation", because "list" is tested before "model". With no such word
    // the view decides: the model and home pages scroll themselves, and other views scroll the
    // inputs.
    std::string region;
    if (any({"menu", "list", "sidebar", "navigation"}))
        region = "navigation";
    else if (any({"form", "inputs"}))
        region = "inputs";
    else if (any({"answer", "result"}))
        region = "answer";
    else if (any({"meaning", "explanation"}))
        region = "explanation";
    else if (any({"home", "models", "cards"}))
        region = "home";
    else if (any({"capabilities", "topics", "model"}))
        region = "model";
    else
        region = view == "model" ? "model" : view == "home" ? "home" : "inputs";
    return RecognizerOutcome::plan(Action::Scroll{std::move(region), amount});
}

}  // namespace kalvor
