/*
 * Turns the engine's JSON answer to a query into sorted, catalog-completed hits, and keeps the
 * last answer so that repeating a query skips the engine. A call enters at search_model, which
 * hands the process's one SearchCache a callback into the engine. On a miss the cache passes the
 * JSON through read_search_results, which builds each hit with make_search_hit. The mutex guards
 * the stored entry and its broken flag, and is not held while the engine runs.
 */
#include "app/search.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/catalog.hpp"
#include "ask/search.hpp"
#include "base/json.hpp"
#include "base/textspan.hpp"
#include "lib.hpp"

namespace kalvor {

namespace {

std::string string_member(const quorin::JsonValue& object, std::string_view key) {
    const quorin::JsonValue* v = object.find(key);
    return v && v->is_string() ? v->text() : std::string();
}

float score_member(const quorin::JsonValue& object) {
    const quorin::JsonValue* v = object.find("score");
    if (!v || !v->is_number()) return 0.0f;
    // strtod on the number's own text: a JSON number is always a valid strtod text.
    const double d = std::strtod(v->text().c_str(), nullptr);
    // strtod turns an overflowing number such as 1e999 into infinity; it counts as 0, like a
    // missing score, so it cannot sort to the top.
    return std::isfinite(d) ? static_cast<float>(d) : 0.0f;
}

}  // namespace

SearchHit make_search_hit(std::string_view model_id, std::string_view key, std::string_view name, float score,
                          std::string_view topic) {
    SearchHit hit;
    hit.model_id = model_id;
    hit.key = key;
    hit.score = score;
    const IndexModel* model = find_catalog_model(model_id);
    if (model) {
        for (const IndexTopic& t : model->topics) {
            for (const CatalogCapability& c : t.caps) {
                if (c.id == key) {
                    hit.name = c.name;
                    hit.topic = t.name;
                    hit.model_display = model->display;
                    return hit;
                }
            }
        }
    }
    // The catalog may know the model but not this capability; the title then still comes from the
    // catalog.
    hit.name = name.empty() ? key : name;
    hit.topic = topic;
    hit.model_display = model ? model->display : std::string(model_id);
    return hit;
}

std::vector<SearchHit> read_search_results(std::string_view results_json) {
    std::vector<SearchHit> hits;
    const quorin::JsonParsed parsed = quorin::json_parse(results_json);
    if (!parsed || !parsed.value.is_array()) return hits;
    for (const quorin::JsonValue& item : parsed.value.items()) {
        const quorin::JsonValue* key = item.find("key");
        // An item without a text key is dropped, while a missing name, topic or score only falls
        // back to empty or 0.
        if (!key || !key->is_string()) continue;
        hits.push_back(make_search_hit(bayes::kModelId, key->text(), string_member(item, "name"), score_member(item),
                                       string_member(item, "topic")));
    }
    std::stable_sort(hits.begin(), hits.end(), [](const SearchHit& a, const SearchHit& b) {
        if (a.score != b.score) return a.score > b.score;
        if (a.model_id != b.model_id) return a.model_id < b.model_id;
        return a.key < b.key;
    });
    return hits;
}

std::vector<SearchHit> SearchCache::search(std::string_view raw_query, std::size_t limit,
                                           const EngineSearch& engine_search) {
    const std::string_view query = quorin::trim_start_unicode_white_space(raw_query);
    if (query.empty()) return {};
    {
        std::lock_guard lock(mutex_);
        // The limit is part of the match, because hits cut to 5 cannot answer a request for 20.
        if (!broken_ && query_ && *query_ == query && limit_ == limit) {
            try {
                return hits_;
            } catch (...) {
                broken_ = true;
                throw;
            }
        }
    }
    std::vector<SearchHit> hits = read_search_results(engine_search(query, limit));
    if (hits.size() > limit) hits.resize(limit);
    std::lock_guard lock(mutex_);
    if (!broken_) {
        try {
            query_.reset();
            query_ = std::string(query);
            limit_ = limit;
            // This copy can throw when query_ and limit_ already describe the new question;
            // broken_ then keeps the old hits from being served under it.
            hits_ = hits;
        } catch (...) {
            broken_ = true;
            throw;
        }
    }
    return hits;
}

std::vector<SearchHit> search_model(std::string_view query, std::size_t limit) {
    // Never destroyed: job threads may still search while the process exits.
    static auto* cache = new SearchCache;
    return cache->search(query, limit, [](std::string_view q, std::size_t n) {
        bayes::model_engine();
        return quorin::search_capabilities(q, n);
    });
}

}  // namespace kalvor
