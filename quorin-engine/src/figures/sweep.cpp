/*
 * Turns one input quantity into a series of trial values and rebuilds the request's inputs for
 * each of them. The interval from sweep_range is filled with points by sweep_values, and
 * inputs_with_sweep_value writes a point back as text in the form the input had. The order from
 * bisection_order refers to positions in such a list, not to the values themselves. The remaining
 * functions read numbers out of texts, rule out unsuitable candidates and word the labels. No
 * state is kept between calls: what they share travels in the SweepSpec, which they only read.
 */
#include "figures/sweep.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>

#include "base/textspan.hpp"
#include "core/solve_context.hpp"
#include "runtime/number_text.hpp"

namespace quorin {

namespace {

// Halves away from zero; NaN gives 0 and values beyond the 64-bit range the nearest end.
std::int64_t round_to_i64(double x) {
    if (std::isnan(x)) return 0;
    const double r = std::round(x);
    // The limit is 2^63, which a double holds exactly, while the largest 64-bit integer is one
    // less and has no exact double. Casting a value outside the range would be undefined, so both
    // ends are tested first.
    if (r >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (r < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(r);
}

// Cuts toward zero where round_to_i64 rounds; its caller passes whole numbers, for which the two
// agree.
std::int64_t saturating_i64(double x) {
    if (std::isnan(x)) return 0;
    if (x >= 9223372036854775808.0) return std::numeric_limits<std::int64_t>::max();
    if (x < -9223372036854775808.0) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(x);
}

std::string new_text_of(const SweepSpec& spec, double x) {
    if (spec.source) {
        // Only the byte range of the number is replaced: in "take 5 steps" with range 5 to 6, x =
        // 7.6 gives "take 8 steps".
        const std::string& t = *spec.source;
        return t.substr(0, spec.source_begin) + std::to_string(round_to_i64(x)) + t.substr(spec.source_end);
    }
    if (spec.element) {
        // A vector or matrix is written out whole, so the other entries come from the spec and
        // just the swept one changes.
        std::vector<double> v = spec.values;
        if (spec.index < v.size()) v[spec.index] = x;
        std::string out;
        if (!spec.matrix) {
            for (std::size_t i = 0; i < v.size(); ++i) {
                if (i) out += ", ";
                out += float_repr(v[i]);
            }
            return out;
        }
        // Entries are row-major: a, b, c, d in two columns give "a b; c d". A column count of 0
        // counts as 1, which keeps the remainder below defined.
        const std::size_t cols = std::max<std::size_t>(spec.columns, 1);
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (i) out += (i % cols == 0) ? "; " : " ";
            out += float_repr(v[i]);
        }
        return out;
    }
    if (spec.integer) return std::to_string(round_to_i64(x));
    std::string out = float_repr(x);
    // The new number is in the unit the request used, so that unit has to follow it.
    if (!spec.request_unit.empty()) out += " " + spec.request_unit;
    return out;
}

}  // namespace

// Each entry with this name is replaced, whatever kind of value it held. Without a match the
// result is a plain copy, and the caller's list stays as it was.
std::vector<InputEntry> inputs_with_text(const std::vector<InputEntry>& inputs, std::string_view name,
                                         std::string_view text) {
    std::vector<InputEntry> out;
    out.reserve(inputs.size());
    for (const InputEntry& e : inputs) {
        if (e.name == name)
            out.push_back(InputEntry{e.name, InputValue::text(std::string(text))});
        else
            out.push_back(InputEntry{e.name, clone_input_value(e.value)});
    }
    return out;
}

std::vector<InputEntry> inputs_with_sweep_value(const std::vector<InputEntry>& inputs, const SweepSpec& spec,
                                                double x) {
    return inputs_with_text(inputs, spec.input, new_text_of(spec, x));
}

std::optional<std::pair<double, std::string>> number_and_unit(std::string_view text) {
    std::string t;
    {
        const std::string_view s = trim_unicode_white_space(text);
        t.reserve(s.size());
        for (std::size_t i = 0; i < s.size();) {
            const Utf8Char c = utf8_char_at(s, i);
            // The Unicode minus is turned into "-" while copying, so the scan below can work on
            // single bytes.
            if (c.cp == 0x2212)
                t += '-';
            else
                t.append(s.substr(i, c.len));
            i += c.len;
        }
    }
    std::size_t i = (!t.empty() && (t[0] == '+' || t[0] == '-')) ? 1 : 0;
    std::size_t j = i;
    bool digit = false;
    while (j < t.size() && ((t[j] >= '0' && t[j] <= '9') || t[j] == '.')) {
        if (t[j] != '.') digit = true;
        ++j;
    }
    if (j == i || !digit) return std::nullopt;
    if (j < t.size() && (t[j] == 'e' || t[j] == 'E')) {
        std::size_t k = j + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        std::size_t d = k;
        while (d < t.size() && t[d] >= '0' && t[d] <= '9') ++d;
        // An "e" without digits after it belongs to the unit: "2eV" gives 2 and "eV".
        if (d > k) j = d;
    }
    auto v = parse_float_text(std::string_view(t).substr(0, j));
    if (!v || !std::isfinite(*v)) return std::nullopt;
    const std::string_view rest = trim_unicode_white_space(std::string_view(t).substr(j));
    if (!rest.empty() && std::string_view("(*+-/^").find(rest.front()) != std::string_view::npos) return std::nullopt;
    return std::pair{*v, std::string(rest)};
}

bool keep_sweep_candidate(const std::vector<std::string>& node_names, const std::vector<InputDecl>& declared,
                          const SweepSpec& spec) {
    const double v = spec.value;
    bool found = false;
    // Node names are compared as text, so a whole value such as 3.0 is looked up as "3".
    // Fractional and infinite values skip the lookup.
    if (std::isfinite(v) && v == std::trunc(v)) {
        const std::string text = std::to_string(saturating_i64(v));
        found = std::find(node_names.begin(), node_names.end(), text) != node_names.end();
    }
    for (const InputDecl& d : declared) {
        // The first declaration with the input's symbol decides; an input that is not declared is
        // kept.
        if (d.symbol != spec.input) continue;
        return !(found && (d.type == "number" || d.type == "vector"));
    }
    return true;
}

// ---- Sweep arithmetic ----

std::pair<double, double> sweep_range(const SweepSpec& s) {
    const double v = s.value;
    double lo, hi;
    // The first rule that applies wins. A step gives eight steps to each side: 10 with step 0.5
    // spans 6 to 14.
    if (s.step) {
        lo = v - 8 * *s.step;
        hi = v + 8 * *s.step;
    } else if (s.log && v > 0) {
        // One decade to each side, so 50 spans 5 to 500. The rule needs a positive value.
        lo = v / 10;
        hi = v * 10;
    } else if (s.wide) {
        const double c = v == 0 ? 3.0 : 2 * std::fabs(v);
        lo = v - c;
        hi = v + c;
    } else if (s.integer && v >= 10) {
        lo = v - 20;
        hi = v + 20;
    } else if (s.integer) {
        // At least 4 to each side: 7 spans 1 to 13, while 2 would start at -2 and is cut to 0 to
        // 6.
        const double b = std::max(std::ceil(0.75 * std::fabs(v)), 4.0);
        lo = v - b;
        hi = v + b;
        if (v >= 0) lo = std::max(lo, 0.0);
    } else if (v != 0) {
        // The ends swap for a negative value, hence min and max: -4 spans -7 to -1.
        lo = std::min(0.25 * v, 1.75 * v);
        hi = std::max(0.25 * v, 1.75 * v);
    } else {
        lo = -1;
        hi = 1;
    }
    if (s.lower && !std::isnan(*s.lower)) lo = std::max(lo, *s.lower);
    if (s.upper && !std::isnan(*s.upper)) hi = std::min(hi, *s.upper);
    // Bounds can close the interval, for example when both equal the value, and the points below
    // need a width above zero.
    if (!(lo < hi)) hi = lo + (s.integer ? 4 : 1);
    return {lo, hi};
}

std::vector<double> sweep_values(const SweepSpec& s, std::size_t n) {
    // The spacing divides by n - 1, so fewer than two points cannot be allowed.
    n = std::max<std::size_t>(n, 2);
    const double v = s.value;
    const auto [lo, hi] = sweep_range(s);
    std::vector<double> xs;
    // Preset values replace the range rules; at most 64 finite ones are taken.
    if (s.preset) {
        for (double x : *s.preset) {
            if (xs.size() == 64) break;
            if (std::isfinite(x)) xs.push_back(x);
        }
    } else if (s.step) {
        // Steps are counted out from the value, n / 2 to each side but at most 8: n = 9 gives k
        // from -4 to 4. Multiplying by k avoids the rounding error of repeated adding.
        const long long m = std::max<long long>(1, std::min<long long>(static_cast<long long>(n / 2), 8));
        for (long long k = -m; k <= m; ++k) {
            const double x = v + static_cast<double>(k) * *s.step;
            if (x >= lo && x <= hi) xs.push_back(x);
        }
    } else if (s.integer) {
        const double span_d = std::trunc(hi - lo);
        // c counts the integers from lo to hi and the stride is c / n rounded up: 0 to 40 with n =
        // 21 has c = 41, stride 2 and 21 points. The cap keeps the cast in range.
        const std::uint64_t c = (span_d > 0 ? static_cast<std::uint64_t>(std::min(span_d, 1e15)) : 0) + 1;
        const std::uint64_t stride = std::max<std::uint64_t>(1, (c + n - 1) / n);
        for (std::uint64_t k = 0; k < c; k += stride) xs.push_back(lo + static_cast<double>(k));
    } else if (s.log && lo > 0) {
        // Equal ratios instead of equal gaps: 5 to 500 in three points gives 5, 50, 500.
        for (std::size_t i = 0; i < n; ++i)
            xs.push_back(lo * std::pow(hi / lo, static_cast<double>(i) / static_cast<double>(n - 1)));
    } else {
        for (std::size_t i = 0; i < n; ++i)
            xs.push_back(lo + static_cast<double>(i) * (hi - lo) / static_cast<double>(n - 1));
    }
    // The tolerance is relative, so a grid point that differs from the entered value by rounding
    // alone counts as it and no near-duplicate is added.
    const double tol = 1e-12 * std::max(std::fabs(v), 1e-300);
    const bool has_v = std::any_of(xs.begin(), xs.end(), [&](double x) { return std::fabs(x - v) <= tol; });
    if (!has_v) xs.push_back(v);
    // The entered value was appended at the end and presets come in any order, so sorting is what
    // makes the list ascending.
    std::stable_sort(xs.begin(), xs.end(), [](double a, double b) { return a < b; });
    return xs;
}

// For n = 5 the order is 0, 4, 2, 1, 3.
std::vector<std::size_t> bisection_order(std::size_t n) {
    std::vector<std::size_t> order;
    if (n == 0) return order;
    order.push_back(0);
    if (n == 1) return order;
    order.push_back(n - 1);
    std::deque<std::pair<std::size_t, std::size_t>> queue{{0, n - 1}};
    while (!queue.empty()) {
        const auto [a, b] = queue.front();
        queue.pop_front();
        const std::size_t m = (a + b) / 2;
        // Neighbouring indexes have no midpoint of their own; stopping here ends the splitting and
        // avoids repeated indexes.
        if (m == a || m == b) continue;
        order.push_back(m);
        queue.emplace_back(a, m);
        queue.emplace_back(m, b);
    }
    return order;
}

std::string input_short_name(const SweepSpec& s) {
    if (s.source) return "the number in " + s.input;
    if (!s.element) return s.input;
    if (!s.matrix) return s.input + "[" + std::to_string(s.index + 1) + "]";
    // Index 5 in three columns is row 2, column 3, both counted from 1.
    const std::size_t c = std::max<std::size_t>(s.columns, 1);
    return s.input + "[" + std::to_string(s.index / c + 1) + "," + std::to_string(s.index % c + 1) + "]";
}

std::string x_axis_label(const SweepSpec& s) {
    std::string out = shorten_text(capitalise_first(s.label), 52);
    if (!s.unit.empty() && s.unit != "1") out += " (" + s.unit + ")";
    return out;
}

std::vector<std::size_t> prefix_lengths(std::size_t n, std::size_t count) {
    std::vector<std::size_t> out;
    if (n == 0) return out;
    if (count >= n) {
        for (std::size_t i = 1; i <= n; ++i) out.push_back(i);
        return out;
    }
    if (count <= 1) return {n};
    for (std::size_t i = 0; i < count; ++i) {
        // Integer arithmetic puts the first length at 1 and the last at n: n = 10 with count 4
        // gives 1, 4, 7, 10. A count of 1 was handled above because of the division by count - 1.
        const std::size_t len = i * (n - 1) / (count - 1) + 1;
        if (out.empty() || out.back() != len) out.push_back(len);
    }
    return out;
}

}  // namespace quorin
