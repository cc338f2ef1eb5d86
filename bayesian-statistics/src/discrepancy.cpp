#include "discrepancy.hpp"

#include <cmath>
#include <vector>

namespace bayes {

using quorin::PyError;
using quorin::PyErrorKind;
using quorin::PyExpected;
using quorin::PyResult;
using quorin::PyTag;
using quorin::PyValue;

namespace {

constexpr double kSmallestScale = 1e-15;

bool is_sequence(const PyValue& v) { return v.is(PyTag::List) || v.is(PyTag::Tuple); }

// The largest of the values, first one kept among equals; one unit per comparison.
PyExpected<double> largest(const std::vector<double>& xs) {
    if (xs.empty()) return 0.0;
    double best = xs[0];
    for (std::size_t i = 1; i < xs.size(); ++i) {
        if (!quorin::spend_work_unit()) return quorin::work_limit_error();
        if (best < xs[i]) best = xs[i];
    }
    return best;
}

PyExpected<double> measure(const PyValue& a, const PyValue& b);

PyExpected<double> measure_dicts(const PyValue& a, const PyValue& b) {
    // Copies of the entries, so that nested measures never hold a container's access.
    std::vector<std::pair<PyValue, PyValue>> ea, eb;
    {
        quorin::SharedAccess ra(a.dict().access);
        ea = a.dict().pairs;
    }
    {
        quorin::SharedAccess rb(b.dict().access);
        eb = b.dict().pairs;
    }
    // The key lists compared in order: the same keys inserted in another order disagree.
    if (ea.size() != eb.size()) return 1.0;
    for (std::size_t i = 0; i < ea.size(); ++i)
        if (!quorin::py_eq(ea[i].first, eb[i].first)) return 1.0;

    std::vector<double> members;
    members.reserve(ea.size());
    for (const auto& [key, va] : ea) {
        const PyValue* vb = nullptr;
        for (const auto& [kb, v] : eb) {
            if (quorin::py_eq(kb, key)) {
                vb = &v;
                break;
            }
        }
        // The key lists are equal, so b holds every key of a.
        auto m = measure(va, *vb);
        if (!m) return std::move(m).error();
        members.push_back(*m);
    }
    return largest(members);
}

PyExpected<double> measure_sequences(const PyValue& a, const PyValue& b) {
    std::vector<PyValue> ia, ib;
    if (a.is(PyTag::List)) {
        quorin::SharedAccess r(a.list().access);
        ia = a.list().items;
    } else {
        ia = a.tuple().items;
    }
    if (b.is(PyTag::List)) {
        quorin::SharedAccess r(b.list().access);
        ib = b.list().items;
    } else {
        ib = b.tuple().items;
    }
    if (ia.size() != ib.size()) return 1.0;
    std::vector<double> members;
    members.reserve(ia.size());
    for (std::size_t i = 0; i < ia.size(); ++i) {
        auto m = measure(ia[i], ib[i]);
        if (!m) return std::move(m).error();
        members.push_back(*m);
    }
    return largest(members);
}

// builtin float() of a value that is not a str: a Value or Type error means "not a number".
enum class Converted { Number, NotANumber };

PyExpected<Converted> to_double(const PyValue& v, double& out) {
    auto d = quorin::py_as_f64(v);
    if (!d) {
        const PyError& e = d.error();
        if (e.kind == PyErrorKind::Value || e.kind == PyErrorKind::Type) return Converted::NotANumber;
        return std::move(d).error();
    }
    out = *d;
    return Converted::Number;
}

PyExpected<double> measure(const PyValue& a, const PyValue& b) {
    if (a.is(PyTag::Dict) || b.is(PyTag::Dict)) {
        if (!(a.is(PyTag::Dict) && b.is(PyTag::Dict))) return 1.0;
        return measure_dicts(a, b);
    }
    if (is_sequence(a) || is_sequence(b)) {
        if (!(is_sequence(a) && is_sequence(b))) return 1.0;
        return measure_sequences(a, b);
    }
    if (a.is_none() || b.is_none()) return a.is_none() && b.is_none() ? 0.0 : 1.0;
    if (a.is(PyTag::Str) || b.is(PyTag::Str)) return quorin::py_eq(a, b) ? 0.0 : 1.0;

    double x = 0.0, y = 0.0;
    {
        auto c = to_double(a, x);
        if (!c) return std::move(c).error();
        if (*c == Converted::NotANumber) return 1.0;  // b is not converted
    }
    {
        auto c = to_double(b, y);
        if (!c) return std::move(c).error();
        if (*c == Converted::NotANumber) return 1.0;
    }
    if (!std::isfinite(x) || !std::isfinite(y)) return x == y ? 0.0 : 1.0;

    // |x - y| / max(1e-15, |x|, |y|), spending what py_sub, max and py_truediv would.
    if (!quorin::spend_work_unit()) return quorin::work_limit_error();
    const double diff = std::fabs(x - y);
    auto scale = largest({kSmallestScale, std::fabs(x), std::fabs(y)});
    if (!scale) return std::move(scale).error();
    if (!quorin::spend_work_unit()) return quorin::work_limit_error();
    return diff / *scale;
}

}  // namespace

PyResult result_discrepancy(const PyValue& a, const PyValue& b) {
    auto m = measure(a, b);
    if (!m) return std::move(m).error();
    return quorin::py_float(*m);
}

}  // namespace bayes
