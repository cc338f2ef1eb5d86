// The model catalog: every model's display title, field, summary, version and topics, with the
// capabilities of each topic in the order the window lists them.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace kalvor {

struct CatalogCapability {
    std::string id;
    std::string name;
    std::string kind;  // "procedure" or "formula"
};

struct IndexTopic {
    std::string name;
    std::vector<CatalogCapability> caps;
};

struct IndexModel {
    std::string id;
    std::string display;
    std::string field;
    std::string summary;
    std::string version;
    std::vector<IndexTopic> topics;

    std::size_t capability_count() const;
    // The first topic that lists the capability, or nothing.
    const IndexTopic* topic_of(std::string_view capability) const;
};

// A catalog text read strictly: every model object, or the reader's description of the fault.
struct CatalogRead {
    std::vector<IndexModel> models;
    std::string error;  // empty when the text read
};
CatalogRead read_catalog(std::string_view text);

// The models whose id is one of the given ids, in catalog order.
std::vector<IndexModel> keep_models(std::vector<IndexModel> models, std::span<const std::string_view> ids);

// The built-in catalog's entries of the built-in models, read on first use. A catalog that does
// not read is a broken invariant: the internal fault "the bundled index is valid: ..." on the
// calling thread, and the next call tries again.
const std::vector<IndexModel>& model_catalog();

// The built-in catalog text.
std::string_view catalog_json();

// The first entry with this model id, or nothing.
const IndexModel* find_catalog_model(std::string_view model_id);

}  // namespace kalvor
