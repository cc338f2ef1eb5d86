// Screen state reports and a small capability search for the interpreter's tests.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "sentences/interpreter.hpp"

namespace kalvor::testing {

inline JsonValue report_of(std::string_view json) {
    quorin::JsonParsed parsed = quorin::json_parse(json);
    return std::move(parsed.value);
}

inline constexpr std::string_view kHomeReport =
    R"({"view": "home", "window": {"theme": "light"}, "app": {"version": "2.1.0"},
        "rects": {"navigation": {}, "search_box": {}}})";

inline constexpr std::string_view kModelReport =
    R"({"view": "model", "window": {"theme": "dark"}, "model": {"id": "bayesian_statistics"},
        "app": {"version": "2.1.0"}, "path": [{"name": "Bayesian Statistics"}]})";

// A capability page with inputs, one of them with a unit.
inline constexpr std::string_view kCapabilityReport =
    R"json({"view": "capability", "window": {"theme": "dark"}, "model": {"id": "bayesian_statistics"},
        "capability": {"open": "bayesian_statistics/beta_credible_interval",
                       "name": "Equal-tailed credible interval of a beta distribution", "tab": "inputs"},
        "inputs": {"fields": [
          {"symbol": "alpha", "meaning": "Beta alpha (> 0)", "value": "1", "unit": "", "unit_default": "", "type": "number"},
          {"symbol": "beta", "meaning": "Beta beta (> 0)", "value": "1", "unit": "", "unit_default": "", "type": "number"},
          {"symbol": "level", "meaning": "credibility level as a fraction", "value": "0.9", "type": "number"},
          {"symbol": "R1", "meaning": "load resistance", "value": "120", "unit": "", "unit_default": "ohm", "type": "number"}]},
        "answer": {"state": "solved", "values": [{"symbol": "lower", "meaning": "lower bound", "value": "0.05", "unit": ""}]},
        "figures": {"items": [{"title": "Equal-tailed credible interval of a Beta density"}], "current": 1},
        "rects": {"inputs": {}, "answer": {}, "figures": {}}, "app": {"version": "2.1.0"}})json";

// The same page with a figure enlarged, the About box and a question's banner.
inline constexpr std::string_view kBusyReport =
    R"({"view": "capability", "model": {"id": "bayesian_statistics"},
        "capability": {"open": "bayesian_statistics/beta_credible_interval"},
        "enlarged": {"index": 1}, "about": {}, "reading": {"other_readings": []}, "app": {"version": "2.1.0"}})";

inline constexpr std::string_view kBannerReport =
    R"({"view": "home", "not_read": {"closest": [{"name": "Beta HDI"}]}, "app": {"version": "2.1.0"}})";

// A capability page as the fake model opens it.
struct FakePage {
    std::string name;
    std::vector<PlannedInput> inputs;
    bool find = false;
};

// A search that gives the hits set for a query, whatever the limit, and capability pages by id.
struct FakeModel {
    std::map<std::string, std::vector<SearchHit>> hits;
    std::map<std::string, FakePage> pages;
    mutable std::vector<std::string> queries;

    const FakePage* page(std::string_view model, std::string_view capability) const {
        if (model != "bayesian_statistics") return nullptr;
        const auto it = pages.find(std::string(capability));
        return it == pages.end() ? nullptr : &it->second;
    }

    SentenceServices services() const {
        SentenceServices s;
        s.search_model = [this](std::string_view query, std::size_t limit) {
            queries.emplace_back(query);
            const auto it = hits.find(std::string(query));
            std::vector<SearchHit> out = it == hits.end() ? std::vector<SearchHit>{} : it->second;
            if (out.size() > limit) out.resize(limit);
            return out;
        };
        s.open_capability = [this](PlannedScreen& screen, std::string_view model, std::string_view capability) {
            plan_open_capability(screen, model, capability, SentenceServices{});
            if (const FakePage* p = page(model, capability)) {
                screen.capability_name = p->name;
                screen.inputs = p->inputs;
                screen.find = p->find;
            }
        };
        s.hits_with_inputs = [this](std::span<const SearchHit> found, std::span<const std::string> symbols) {
            std::vector<SearchHit> out;
            for (const SearchHit& h : found) {
                const FakePage* p = page(h.model_id, h.key);
                if (!p) continue;
                bool all = true;
                for (const std::string& symbol : symbols) {
                    bool has = false;
                    for (const PlannedInput& in : p->inputs) has = has || ascii_lower(in.symbol) == ascii_lower(symbol);
                    all = all && has;
                }
                if (all) out.push_back(h);
            }
            return out;
        };
        return s;
    }
};

inline SearchHit hit(std::string key, std::string name, float score, std::string topic = "credible intervals") {
    SearchHit h;
    h.model_id = "bayesian_statistics";
    h.model_display = "Bayesian Statistics";
    h.key = std::move(key);
    h.name = std::move(name);
    h.topic = std::move(topic);
    h.score = score;
    return h;
}

}  // namespace kalvor::testing
