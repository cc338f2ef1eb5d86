// Desktop search: the engine's ranked capability search read into hits, ordered, completed from
// the model catalog, and the last answer kept in a one-entry cache, because the navigation panel
// asks the same question in every frame it draws.
#pragma once

#include <cstddef>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor {

struct SearchHit {
    std::string model_id;
    std::string model_display;  // the catalog's title, or the model id when it has none
    std::string key;            // capability id
    std::string name;
    std::string topic;  // may be empty
    float score = 0.0f;

    friend bool operator==(const SearchHit&, const SearchHit&) = default;
};

// A hit completed from the catalog: its name and topic come from the catalog when the catalog
// lists the capability under the model, else from the arguments (the key when no name is given).
SearchHit make_search_hit(std::string_view model_id, std::string_view key, std::string_view name, float score,
                          std::string_view topic);

// The engine's search result text read into hits of the built-in model, best first: higher
// score, then model id, then key. A text that is not a JSON array gives no hits.
std::vector<SearchHit> read_search_results(std::string_view results_json);

// The engine search the cache sits in front of: (query, limit) -> result JSON text.
using EngineSearch = std::function<std::string(std::string_view query, std::size_t limit)>;

// One entry: the last query, its limit and its hits. The lock is held only to compare and copy,
// never during an engine search; two threads may search the same query at once, the later store
// wins.
class SearchCache {
public:
    std::vector<SearchHit> search(std::string_view query, std::size_t limit, const EngineSearch& engine_search);

private:
    std::mutex mutex_;
    std::optional<std::string> query_;
    std::size_t limit_ = 0;
    std::vector<SearchHit> hits_;
    // Set when a copy failed under the lock: the entry may be half-written, so it is never
    // read or stored again.
    bool broken_ = false;
};

// At most `limit` hits for the query (leading white space dropped; blank gives none), through
// the process's cache and the built-in model's engine.
std::vector<SearchHit> search_model(std::string_view query, std::size_t limit);

}  // namespace kalvor
