// libFuzzer target: any text is a sentence said to a capability page with inputs, a search that
// always finds something and an open About box; it gets a plan or a message, never a crash or a
// hang. Every word position also goes through the number-phrase reader and its display text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "sentences/interpreter.hpp"
#include "sentences/numbers.hpp"
#include "sentences/words.hpp"

namespace {

using kalvor::JsonValue;

const JsonValue& report() {
    static const JsonValue r = quorin::json_parse(R"({
      "view": "capability", "window": {"theme": "dark"}, "model": {"id": "bayesian_statistics"},
      "capability": {"open": "bayesian_statistics/beta_credible_interval", "name": "Credible interval", "tab": "inputs"},
      "inputs": {"find": {}, "fields": [
        {"symbol": "alpha", "meaning": "Beta alpha", "value": "1", "unit": "", "unit_default": "", "type": "number"},
        {"symbol": "R1", "meaning": "load resistance", "value": "120", "unit": "ohm", "unit_default": "ohm", "type": "number"},
        {"symbol": "kind", "meaning": "interval kind", "value": "equal", "type": "choice", "choices": ["equal", "hdi"]}]},
      "answer": {"state": "solved", "values": [{"symbol": "lower", "meaning": "lower bound", "value": "0.05", "unit": ""}]},
      "figures": {"items": [{"title": "Density"}, {"title": "Intervals"}], "shown": "one at a time", "current": 1},
      "enlarged": {"index": 2}, "about": {}, "reading": {"other_readings": [{"name": "x"}]},
      "search": {"text": "beta", "results": [{"name": "Beta", "open": "bayesian_statistics/beta_hdi"}]},
      "rects": {"figures": {}, "inputs": {}}, "app": {"version": "1.0.0"}, "path": [{"name": "Bayesian Statistics"}]
    })")
                                   .value;
    return r;
}

const kalvor::SentenceServices& services() {
    static const kalvor::SentenceServices s = [] {
        // The real model's pages and figures, and a search that always finds five close hits.
        kalvor::SentenceServices b = kalvor::builtin_sentence_services();
        b.search_model = [](std::string_view query, std::size_t limit) {
            static const char* const kKeys[] = {"beta_credible_interval", "beta_hdi", "gamma_credible_interval",
                                                "normal_posterior", "jeffreys_interval"};
            std::vector<kalvor::SearchHit> hits;
            for (std::size_t i = 0; i < limit && i < 5; ++i)
                hits.push_back({"bayesian_statistics", "Bayesian Statistics", kKeys[i], std::string(query), "topic",
                                1.0f - 0.1f * static_cast<float>(i)});
            return hits;
        };
        return b;
    }();
    return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    const kalvor::Result<kalvor::SentencePlan> plan = kalvor::interpret_sentence(text, report(), services());
    if (plan) {
        if (plan->actions.empty() && !plan->reply) std::abort();
        for (const kalvor::Action& action : plan->actions)
            if (kalvor::action_text(action).empty()) std::abort();
        (void)quorin::json_write(kalvor::plan_result(*plan, true));
    } else if (plan.error().message.empty()) {
        std::abort();
    }

    if (size > 2000) return 0;
    const std::vector<kalvor::SentenceWord> words = kalvor::sentence_words(kalvor::trim(text));
    for (std::size_t p = 0; p < words.size(); ++p) {
        const std::optional<kalvor::NumberPhrase> phrase = kalvor::read_number_phrase(words, p);
        if (!phrase) continue;
        if (phrase->words == 0 || p + phrase->words > words.size() || phrase->text.empty()) std::abort();
        const std::string shown = kalvor::number_text(phrase->value);
        if (shown.empty() || shown.size() > 40) std::abort();
        if (std::isfinite(phrase->value) && !kalvor::is_plain_number(shown)) std::abort();
    }
    return 0;
}
