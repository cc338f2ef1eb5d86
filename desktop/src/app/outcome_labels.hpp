#pragma once

#include <string_view>

namespace kalvor {

// The heading that stands for an outcome code where the code itself is not shown.
std::string_view status_label(std::string_view outcome);

}  // namespace kalvor
