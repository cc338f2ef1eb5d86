// Whole numbers past 2^53 in float sums.
#include "kit/kit.hpp"

namespace bayes::kit {

kernels::DoubleDouble whole_dd(const V& k) {
    V hi = to_float(k);
    V rest = k - to_int(hi);  // exact: int arithmetic
    return kernels::quick_sum(hi.float_value(), to_float(rest).float_value());
}

V plus_whole(const V& x, const V& k) {
    const kernels::DoubleDouble sum = kernels::DoubleDouble(to_float(x).float_value()) + whole_dd(k);
    return V(sum.value());
}

}  // namespace bayes::kit
