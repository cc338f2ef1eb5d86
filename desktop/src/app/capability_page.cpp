/*
 * Builds the state that a newly opened capability page starts from. The form filled from the
 * worked example decides whether there is a page at all; the model document and the catalog then
 * supply the title and topic, and the built-in model's descriptor is attached for computing.
 */
#include "app/capability_page.hpp"

#include <algorithm>

#include "app/catalog.hpp"
#include "app/model_doc.hpp"

namespace kalvor {

std::string capability_title(std::string_view capability, const CapData* cap_data) {
    if (cap_data) return cap_data->name;
    std::string title(capability);
    std::replace(title.begin(), title.end(), '_', ' ');
    return title;
}

std::string capability_topic(std::string_view capability) {
    const IndexModel* model = find_catalog_model(bayes::kModelId);
    if (!model) return {};
    const IndexTopic* topic = model->topic_of(capability);
    return topic ? topic->name : std::string();
}

std::optional<CapabilityPage> make_capability_page(std::string_view capability) {
    std::optional<CapabilityForm> form = open_capability_record(capability);
    if (!form) return std::nullopt;
    CapabilityPage page;
    page.capability = capability;
    const std::optional<std::size_t> index = builtin_model_index(bayes::kModelId);
    // Null is allowed here: capability_title then builds the title from the id, so "beta_mean"
    // would read "beta mean".
    page.cap_data = index ? model_data(*index).find_cap(capability) : nullptr;
    page.title = capability_title(capability, page.cap_data);
    page.topic = capability_topic(capability);
    page.form = *std::move(form);
    for (const bayes::ModelDescriptor& d : bayes::builtin_models()) {
        if (d.id == bayes::kModelId) page.descriptor = &d;
    }
    return page;
}

}  // namespace kalvor
