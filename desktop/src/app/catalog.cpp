/*
 * Turns the bundled JSON index into the list of built-in models. The text is parsed and then read
 * model by model and topic by topic, by helpers that throw a CatalogFault at the first wrong
 * shape; read_catalog catches it and returns its message instead. model_catalog does this through
 * a slot that keeps the finished list, and the lookups walk that list and return pointers into it.
 */
#include "app/catalog.hpp"

#include <fmt/format.h>

#include <memory>

#include "base/fault.hpp"
#include "base/json.hpp"
#include "lib.hpp"
#include "once_slot.hpp"
#include "resources/catalog.hpp"

namespace kalvor {

namespace {

using quorin::JsonMember;
using quorin::JsonValue;

// Carries a message from the nested readers up to read_catalog, which is where it is caught.
struct CatalogFault {
    std::string message;
};

[[noreturn]] void fault(const std::string& where, std::string_view what) {
    throw CatalogFault{fmt::format("{}: {}", where, what)};
}

// The reference points into the parsed value, so that value must outlive its use. The `where` path
// becomes the start of the fault message.
const std::string& text_of(const JsonValue& v, const std::string& where) {
    if (!v.is_string()) fault(where, "must be a string");
    return v.text();
}

const std::vector<JsonValue>& array_of(const JsonValue& v, const std::string& where) {
    if (!v.is_array()) fault(where, "must be an array");
    return v.items();
}

// Calls `take` for each known key once; a known key twice, or a missing one, is a fault.
template <class Take>
void read_record(const JsonValue& object, const std::string& where, std::initializer_list<std::string_view> keys,
                 Take&& take) {
    if (!object.is_object()) fault(where, "must be an object");
    std::vector<std::string_view> seen;
    for (const JsonMember& m : object.members()) {
        bool known = false;
        for (std::string_view k : keys) known = known || k == m.first;
        // Unknown keys are skipped before the duplicate check, so an index with extra keys still
        // reads, even when one of those occurs twice.
        if (!known) continue;
        for (std::string_view s : seen) {
            if (s == m.first) fault(where, fmt::format("the key \"{}\" occurs twice", m.first));
        }
        seen.push_back(m.first);
        take(m.first, m.second, fmt::format("{}.{}", where, m.first));
    }
    // This check comes after the members, so `take` may already have filled part of the record;
    // the throw abandons that partial record.
    for (std::string_view k : keys) {
        bool found = false;
        for (std::string_view s : seen) found = found || s == k;
        if (!found) fault(where, fmt::format("has no \"{}\"", k));
    }
}

IndexTopic read_topic(const JsonValue& v, const std::string& where) {
    IndexTopic topic;
    read_record(v, where, {"name", "caps"}, [&](std::string_view key, const JsonValue& value, const std::string& at) {
        if (key == "name") {
            topic.name = text_of(value, at);
            return;
        }
        const auto& items = array_of(value, at);
        for (std::size_t i = 0; i < items.size(); ++i) {
            // Paths grow with the nesting: a bad third entry in the first topic of the first model
            // is reported as "model 1.topics[0].caps[2]: must be [id, name, kind]".
            std::string item_at = fmt::format("{}[{}]", at, i);
            const auto& triple = array_of(items[i], item_at);
            if (triple.size() != 3) fault(item_at, "must be [id, name, kind]");
            topic.caps.push_back(
                {text_of(triple[0], item_at), text_of(triple[1], item_at), text_of(triple[2], item_at)});
        }
    });
    return topic;
}

IndexModel read_model(const JsonValue& v, const std::string& where) {
    IndexModel model;
    read_record(v, where, {"id", "display", "field", "summary", "version", "topics"},
                [&](std::string_view key, const JsonValue& value, const std::string& at) {
                    if (key == "topics") {
                        const auto& items = array_of(value, at);
                        for (std::size_t i = 0; i < items.size(); ++i) {
                            model.topics.push_back(read_topic(items[i], fmt::format("{}[{}]", at, i)));
                        }
                        return;
                    }
                    // The final branch below takes "version" without testing for it, because
                    // read_record passes on only the keys listed above. A key added to that list
                    // needs its own branch, or its text would overwrite the version.
                    const std::string& text = text_of(value, at);
                    if (key == "id")
                        model.id = text;
                    else if (key == "display")
                        model.display = text;
                    else if (key == "field")
                        model.field = text;
                    else if (key == "summary")
                        model.summary = text;
                    else
                        model.version = text;
                });
    return model;
}

}  // namespace

std::size_t IndexModel::capability_count() const {
    std::size_t n = 0;
    for (const IndexTopic& t : topics) n += t.caps.size();
    return n;
}

const IndexTopic* IndexModel::topic_of(std::string_view capability) const {
    for (const IndexTopic& t : topics) {
        for (const CatalogCapability& c : t.caps) {
            if (c.id == capability) return &t;
        }
    }
    return nullptr;
}

// It is all or nothing: one bad entry gives an empty list and a message, not the models read
// before it.
CatalogRead read_catalog(std::string_view text) {
    auto parsed = quorin::json_parse(text);
    if (!parsed) return {{}, parsed.error->message()};
    try {
        const auto& items = array_of(parsed.value, "the catalog");
        CatalogRead read;
        // Models are counted from 1 in messages, while the array positions inside them count from
        // 0.
        for (std::size_t i = 0; i < items.size(); ++i) {
            read.models.push_back(read_model(items[i], fmt::format("model {}", i + 1)));
        }
        return read;
    } catch (const CatalogFault& f) {
        return {{}, f.message};
    }
}

std::vector<IndexModel> keep_models(std::vector<IndexModel> models, std::span<const std::string_view> ids) {
    std::vector<IndexModel> kept;
    for (IndexModel& m : models) {
        for (std::string_view id : ids) {
            if (m.id == id) {
                kept.push_back(std::move(m));
                // The entry has just been moved from, so it must not be compared with further ids.
                // Stopping here also means that an id given twice keeps its model once.
                break;
            }
        }
    }
    return kept;
}

std::string_view catalog_json() {
    auto bytes = resource_catalog();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

const std::vector<IndexModel>& model_catalog() {
    // Never destroyed: threads still running at exit may read it.
    static auto* slot = new bayes::OnceSlot<std::vector<IndexModel>>;
    return slot->get([] {
        auto read = read_catalog(catalog_json());
        if (!read.error.empty()) quorin::internal_fault("the bundled index is valid: " + read.error);
        std::vector<std::string_view> ids;
        for (const auto& model : bayes::builtin_models()) ids.push_back(model.id);
        return std::make_unique<std::vector<IndexModel>>(keep_models(std::move(read.models), ids));
    });
}

// The pointer leads into the list that model_catalog keeps for the life of the process, so a
// caller may hold on to it. The first call may have to read the catalog.
const IndexModel* find_catalog_model(std::string_view model_id) {
    for (const IndexModel& m : model_catalog()) {
        if (m.id == model_id) return &m;
    }
    return nullptr;
}

}  // namespace kalvor
