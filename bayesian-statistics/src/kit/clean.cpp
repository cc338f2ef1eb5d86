// Result cleaner and list helpers.
#include <algorithm>
#include <charconv>
#include <cmath>

#include "kit/kit.hpp"

namespace bayes::kit {

namespace {

// The double nearest to x written with 12 significant digits: the general format
// ".12g" read back as a float. to_chars and from_chars are correctly rounded, like
// glibc's printf and strtod that the runtime's formatting uses, without their locale
// and format-string work.
double round_to_12_digits(double x) {
    char text[40];
    auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 12);
    double out = x;
    std::from_chars(text, written.ptr, out);
    return out;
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

V power_of_two_scale(const std::vector<V>& values) {
    double largest = 0.0;
    for (const V& v : values) {
        if (!v.is_float() || !std::isfinite(v.float_value())) return V(1.0);
        largest = std::fmax(largest, std::fabs(v.float_value()));
    }
    if (largest == 0.0) return V(1.0);
    int exponent = 0;
    std::frexp(largest, &exponent);
    // 2^1023 at most: a subnormal largest value (1e-318) is brought to about 1e-10, not to an
    // infinite scale.
    return V(std::ldexp(1.0, std::min(-exponent, 1023)));
}

V root_sum_squares(const std::vector<V>& terms) {
    V scale = power_of_two_scale(terms);
    std::vector<V> squares;
    squares.reserve(terms.size());
    for (const V& t : terms) squares.push_back(pow(t * scale, V(2)));
    return sqrt(fsum(squares)) / scale;
}

}  // namespace bayes::kit
