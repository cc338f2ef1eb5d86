/*
 * Reads a clause such as "open ..." as the wish to open a model or one of its capabilities. After
 * the opening phrase and filler words are removed, an exact model name wins at once. Otherwise the
 * rest is searched for, weak hits are dropped by comparing stems, and inputs named in later
 * clauses may narrow what remains. A clear winner is opened; several close ones give a search with
 * a reply that names them.
 */
#include <algorithm>
#include <string>
#include <string_view>

#include "app/catalog.hpp"
#include "automation/text.hpp"
#include "sentences/input_words.hpp"
#include "sentences/phrases.hpp"
#include "sentences/recognizers.hpp"

namespace kalvor {

namespace {

constexpr std::string_view kOpenPhrases[] = {
    "open up",     "open",      "go to",  "take me to", "show me", "show", "bring up", "load",    "launch",
    "navigate to", "switch to", "i want", "jump to",    "start",   "use",  "pull up",  "display",
};
// Dropped from the front of the rest alone, while the filler words below are removed wherever they
// stand.
constexpr std::string_view kLeading[] = {"a", "an", "up", "my", "the"};
constexpr std::string_view kFiller[] = {"capability", "calculator", "page",   "one",     "model", "tool",
                                        "app",        "screen",     "please", "section", "topic"};
constexpr std::string_view kFigureSize[] = {"zoom", "bigger", "larger", "smaller", "enlarged", "fullscreen"};

constexpr std::size_t kOpenSearchLimit = 12;
constexpr std::size_t kNamedCandidates = 4;

// Lower case with "-" and "_" as blanks, so "Bayesian_Statistics" and "bayesian-statistics" meet.
std::string normalised(std::string_view text) {
    std::string out = unicode_lower(text);
    std::replace(out.begin(), out.end(), '-', ' ');
    std::replace(out.begin(), out.end(), '_', ' ');
    return out;
}

}  // namespace

RecognizerOutcome recognize_open(const Clause& clause, const std::vector<std::string>& later_symbols,
                                 const SentenceServices& services) {
    std::size_t skip = 0;
    // The longest matching phrase counts, whatever the order of the table: "open up" skips two
    // words although "open" matches too.
    for (std::string_view phrase : kOpenPhrases)
        if (starts_with_phrase(clause, phrase)) skip = std::max(skip, collect_split(phrase).size());
    if (skip == 0) return RecognizerOutcome::not_mine();

    Clause rest(clause.begin() + static_cast<std::ptrdiff_t>(skip), clause.end());
    while (!rest.empty() && is_one_of(rest.front().lower, kLeading)) rest.erase(rest.begin());
    std::erase_if(rest, [](const SentenceWord& w) { return is_one_of(w.lower, kFiller); });
    // "open the calculator" names nothing once the filler is gone, so the clause is not claimed.
    if (rest.empty()) return RecognizerOutcome::not_mine();
    const std::string query = join_written(rest);

    const std::string wanted = normalised(query);
    for (const IndexModel& model : model_catalog())
        if (normalised(model.display) == wanted || normalised(model.id) == wanted)
            return RecognizerOutcome::plan(Action::Open{model.id, std::nullopt});

    // Checked after the exact names, so a model whose name holds one of these words can still be
    // opened.
    if (has_any_word(clause, kFigureSize)) return RecognizerOutcome::not_mine();

    std::vector<std::string> query_stems;
    for (const SentenceWord& w : rest) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t dash = w.lower.find('-', start);
            // Cut at dashes because the hits' stems come from runs of letters and digits: "op-amp"
            // must be compared as "op" and "amp".
            std::string stem = word_stem(std::string_view(w.lower).substr(start, dash - start));
            if (!stem.empty()) query_stems.push_back(std::move(stem));
            if (dash == std::string::npos) break;
            start = dash + 1;
        }
    }

    const std::vector<SearchHit> hits =
        services.search_model ? services.search_model(query, kOpenSearchLimit) : std::vector<SearchHit>{};
    std::vector<SearchHit> surviving;
    for (const SearchHit& hit : hits) {
        const std::vector<std::string> hit_stems =
            text_stems(hit.name + " " + hit.key + " " + hit.topic + " " + hit.model_display);
        std::size_t found = 0;
        for (const std::string& s : query_stems)
            if (std::find(hit_stems.begin(), hit_stems.end(), s) != hit_stems.end()) ++found;
        // At least two thirds of the stems must be found: both of two, two of three, three of
        // four.
        if (3 * found >= 2 * query_stems.size()) surviving.push_back(hit);
    }
    if (surviving.empty()) return RecognizerOutcome::refuse("no capability matches \"" + query + "\" (try search)");

    std::vector<SearchHit> candidates;
    if (!later_symbols.empty()) candidates = hits_with_inputs(surviving, later_symbols, services);
    // Narrowing counts when it removed some hits and left at least one. If it left none, all
    // surviving hits are candidates again.
    const bool narrowed = !later_symbols.empty() && !candidates.empty() && candidates.size() < surviving.size();
    if (candidates.empty()) candidates = surviving;

    // A lead of more than a fifth decides: scores 10 and 7 open the first, since 8 is above 7,
    // while 10 and 9 do not. The size test comes first because a single candidate has no second
    // one to compare.
    if (candidates.size() == 1 || candidates[0].score * 0.8f > candidates[1].score || narrowed)
        return RecognizerOutcome::plan(Action::Open{candidates[0].model_id, candidates[0].key});

    std::string names;
    for (std::size_t i = 0; i < candidates.size() && i < kNamedCandidates; ++i) {
        if (i > 0) names += "; ";
        names += candidates[i].name;
    }
    return RecognizerOutcome::plan(std::vector<Action>{Action::Search{query}},
                                   "Several capabilities match \"" + query + "\": " + names +
                                       ". The search shows them; say \"choose 1\" (or another number).");
}

}  // namespace kalvor
