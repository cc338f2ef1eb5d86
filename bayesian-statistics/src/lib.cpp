#include "lib.hpp"

#include "resources/model_pack.hpp"

namespace bayes {

std::string_view model_pack_json() {
    auto bytes = resource_model_pack();
    return {reinterpret_cast<const char*>(bytes.data()), bytes.size()};
}

}  // namespace bayes
