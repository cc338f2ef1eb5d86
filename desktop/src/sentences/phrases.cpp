/*
 * Matches phrases against split words, peels politeness off both ends of a request and refuses
 * requests that contain a word from a fixed table. Comparisons use the lowercased form of each
 * word, while the refusal quotes the form as written. The stripping relies on the prefix test and
 * repeats until a pass removes nothing, so stacked courtesies come off layer by layer.
 */
#include "sentences/phrases.hpp"

#include <string>

#include "automation/text.hpp"

namespace kalvor {

const std::string_view kHelpText =
    "It understands: open a capability or a model (\"open the beta credible interval\"), set an input (\"set alpha "
    "to 2\"), change one from its value on screen (\"double alpha\", \"make beta smaller\", \"increase level by "
    "5%\"), compute, reset to the worked example, search (\"search for Bayes factors\"), choose a result, enlarge a "
    "figure (\"show me the density bigger\"), next or previous figure, close, go home, switch to light or dark mode, "
    "show or hide the navigation, scroll, take a screenshot (\"take a screenshot of the figures\"), copy the answer, "
    "say a value on screen (\"what is the median?\") and ask a statistics question in words.";

namespace {

// No entry begins with the words of another, so the order of this table does not change which
// prefix is found.
constexpr std::string_view kPrefixes[] = {
    "please",     "can you",     "could you",
    "would you",  "will you",    "can i",
    "i want to",  "i'd like to", "i would like to",
    "id like to", "let's",       "lets",
    "let me",     "now",         "then",
    "ok",         "okay",        "hey",
    "so",         "and",         "also",
    "just",       "kindly",      "go ahead and",
    "try to",     "i need to",   "you should",
    "next",
};

// Endings are removed one word at a time, which is why phrases are listed in pieces: "thank you"
// loses "you" first and "thank" next.
constexpr std::string_view kTrailing[] = {",", "!", "me", "you", "for", "thank", "please", "thanks"};
// A trailing word directly after one of these belongs to the request and stays: "show me" keeps
// its "me", and "search for thanks" keeps its "thanks".
constexpr std::string_view kKeepAfter[] = {"a", "for", "the", "show", "give", "tell"};
constexpr std::string_view kNextKeeps[] = {"one", "plot", "graph", "chart", "figure", "result"};

constexpr std::string_view kRefused[] = {
    "buy",     "pay",     "send",    "post",     "kill",     "hack",     "wipe",     "erase",     "email",
    "share",   "print",   "tweet",   "delete",   "upload",   "e-mail",   "reboot",   "format",    "remove",
    "install", "publish", "restart", "download", "purchase", "shutdown", "password", "uninstall",
};

std::size_t phrase_length(std::string_view phrase) { return collect_split(phrase).size(); }

}  // namespace

std::optional<std::size_t> find_phrase(const std::vector<SentenceWord>& words, std::string_view phrase) {
    const std::vector<std::string_view> parts = collect_split(phrase);
    // An empty phrase matches nowhere. Nor does one longer than the sentence.
    if (parts.empty() || parts.size() > words.size()) return std::nullopt;
    // The bound is written as a sum so that no unsigned subtraction can wrap. With three words and
    // a phrase of two, the positions tried are 0 and 1.
    for (std::size_t at = 0; at + parts.size() <= words.size(); ++at) {
        bool match = true;
        for (std::size_t k = 0; k < parts.size() && match; ++k) match = words[at + k].lower == parts[k];
        if (match) return at;
    }
    return std::nullopt;
}

bool starts_with_phrase(const std::vector<SentenceWord>& words, std::string_view phrase) {
    const std::vector<std::string_view> parts = collect_split(phrase);
    if (parts.empty() || parts.size() > words.size()) return false;
    for (std::size_t k = 0; k < parts.size(); ++k)
        if (words[k].lower != parts[k]) return false;
    return true;
}

// For "ok please open beta thanks", the first pass drops "ok" and "thanks", the second drops
// "please" and the third changes nothing and returns "open beta". A request made of a prefix
// alone, such as "please", comes back empty, so callers must allow for an empty list.
std::vector<SentenceWord> strip_politeness(std::vector<SentenceWord> words) {
    for (;;) {
        const std::size_t before = words.size();
        // Only the first prefix that stands at the start; the others wait for the next pass.
        for (std::string_view prefix : kPrefixes) {
            if (!starts_with_phrase(words, prefix)) continue;
            if (prefix == "next") {
                // "next" alone and "next figure" are requests in themselves and stay whole. The
                // size test comes first because words[1] does not exist for a single word.
                if (words.size() == 1 || is_one_of(words[1].lower, kNextKeeps)) break;
                words.erase(words.begin(), words.begin() + (words[1].lower == "," ? 2 : 1));
            } else {
                words.erase(words.begin(), words.begin() + static_cast<std::ptrdiff_t>(phrase_length(prefix)));
            }
            break;
        }
        while (!words.empty() && words.front().lower == ",") words.erase(words.begin());
        const std::size_t n = words.size();
        // "for me" goes as a pair, because the word-by-word rule below would keep "me" after
        // "for". At least three words are required, so something is left of the request.
        if (n >= 3 && words[n - 2].lower == "for" && words[n - 1].lower == "me") {
            words.resize(n - 2);
        } else {
            while (!words.empty()) {
                const std::string& last = words.back().lower;
                if (!is_one_of(last, kTrailing)) break;
                // The last remaining word is kept, so "thanks" alone does not become an empty
                // request. It also guards the look at the word before it.
                if (words.size() == 1) break;
                if (is_one_of(words[words.size() - 2].lower, kKeepAfter)) break;
                if (last == "me" && words.size() == 2) break;
                words.pop_back();
            }
        }
        // Each pass either shortens the list or returns here, so the loop ends.
        if (words.size() == before) return words;
    }
}

// One listed word anywhere is enough, whatever surrounds it, and the first one found is the one
// quoted.
RecognizerOutcome refuse_out_of_scope(const std::vector<SentenceWord>& words) {
    for (const SentenceWord& w : words)
        if (is_one_of(w.lower, kRefused))
            return RecognizerOutcome::refuse("\"" + w.written +
                                             "\" is not something this app does: it computes and shows, offline, and "
                                             "changes nothing on the computer. " +
                                             std::string(kHelpText));
    return RecognizerOutcome::not_mine();
}

}  // namespace kalvor
