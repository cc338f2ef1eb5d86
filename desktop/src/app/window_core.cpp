#include "app/window_core.hpp"

namespace kalvor::app {

const ModelDescriptor& builtin_descriptor() { return bayes::builtin_models().front(); }

void warm_up_search() {
    bayes::model_engine();
    // Its result is dropped; the cache entry it leaves is replaced by the next search.
    search_model("energy", 1);
}

}  // namespace kalvor::app
