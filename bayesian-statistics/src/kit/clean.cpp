// Result cleaner and list helpers.
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "kit/kit.hpp"

namespace bayes::kit {

namespace {

// The double nearest to x written with 12 significant digits: the general format
// ".12g" read back as a float. glibc's printf and strtod are correctly rounded, so
// this is exactly what formatting and reading through the runtime give.
double round_to_12_digits(double x) {
  char text[40];
  std::snprintf(text, sizeof text, "%.12g", x);
  return std::strtod(text, nullptr);
}

}  // namespace

V clean_result(const V& x) {
  if (x.is_dict()) {
    std::vector<std::pair<V, V>> pairs = x.dict_items();
    for (auto& pair : pairs) pair.second = clean_result(pair.second);
    return V::dict_from(std::move(pairs));
  }
  if (x.is_list() || x.is_tuple()) {
    std::vector<V> items = x.items();
    std::vector<V> cleaned;
    cleaned.reserve(items.size());
    for (const V& item : items) cleaned.push_back(clean_result(item));
    return V::list(std::move(cleaned));
  }
  if (x.is_float() && isfinite(x) && !(x == V(0.0))) {
    return V(round_to_12_digits(x.float_value()));
  }
  return x;
}


V mean_of_list(const V& values) {
  V s = fsum(values);
  V n = len(values);
  return s / n;
}

}  // namespace bayes::kit
