// The façade's operations. Operators and comparisons are the runtime's own; the few
// builtins below (item access, float(), int(), abs(), len(), math by name, fsum,
// formatting) follow the runtime's rules for the kinds procedures meet.
#include "kit/v.hpp"

#include <cmath>
#include <cstdio>

#include "pymath_f64.hpp"

namespace bayes {

using quorin::PyTag;

void raise(PyError error) { throw PyFail{std::move(error)}; }
void raise_value(std::string message) { raise(PyError::value(std::move(message))); }


namespace {

template <class T>
T unwrap_expected(quorin::PyExpected<T> r) {
  if (!r.ok()) raise(std::move(r).error());
  return std::move(r).value();
}

}  // namespace


V V::boolean(bool b) { return V(quorin::py_bool(b)); }
V V::str(std::string_view text) { return V(quorin::py_str_from(text)); }

V V::list(std::vector<V> items) {
  std::vector<PyValue> raw;
  raw.reserve(items.size());
  for (V& item : items) raw.push_back(std::move(item).py());
  return V(quorin::new_list(std::move(raw)));
}

V V::tuple(std::vector<V> items) {
  std::vector<PyValue> raw;
  raw.reserve(items.size());
  for (V& item : items) raw.push_back(std::move(item).py());
  return V(quorin::new_tuple(std::move(raw)));
}

V V::dict(std::vector<std::pair<std::string_view, V>> pairs) {
  std::vector<std::pair<PyValue, PyValue>> raw;
  raw.reserve(pairs.size());
  for (auto& [key, value] : pairs) raw.emplace_back(quorin::py_str_from(key), std::move(value).py());
  return V(quorin::new_dict(std::move(raw)));
}

V V::dict_from(std::vector<std::pair<V, V>> pairs) {
  std::vector<std::pair<PyValue, PyValue>> raw;
  raw.reserve(pairs.size());
  for (auto& [key, value] : pairs) raw.emplace_back(std::move(key).py(), std::move(value).py());
  return V(quorin::new_dict(std::move(raw)));
}


std::vector<V> V::items() const {
  std::vector<PyValue> raw = unwrap_expected(quorin::collect_items(v_));
  return std::vector<V>(std::make_move_iterator(raw.begin()), std::make_move_iterator(raw.end()));
}

std::vector<std::pair<V, V>> V::dict_items() const {
  std::vector<std::pair<V, V>> out;
  if (!is_dict()) raise(PyError::type("object has no method 'items'"));
  quorin::PyDict& d = v_.dict();
  quorin::SharedAccess read(d.access);
  out.reserve(d.pairs.size());
  for (const auto& [key, value] : d.pairs) out.emplace_back(V(key), V(value));
  return out;
}

V V::operator[](const V& key) const {
  if (is_dict()) {
    quorin::PyDict& d = v_.dict();
    quorin::SharedAccess read(d.access);
    for (const auto& [k, value] : d.pairs) {
      if (quorin::py_eq(k, key.v_)) return V(value);
    }
    raise(PyError::key(quorin::py_repr(key.v_)));
  }
  if (is_list() || is_tuple()) {
    long long i = key.as_i64();
    const std::vector<PyValue>& items = is_list() ? v_.list().items : v_.tuple().items;
    long long n = static_cast<long long>(items.size());
    if (i < 0) i += n;
    if (i < 0 || i >= n) raise(PyError::index());
    return V(items[static_cast<size_t>(i)]);
  }
  raise(PyError::type("object is not subscriptable"));
}

V V::get(std::string_view key, V fallback) const {
  if (!is_dict()) raise(PyError::type("object has no method 'get'"));
  PyValue k = quorin::py_str_from(key);
  quorin::PyDict& d = v_.dict();
  quorin::SharedAccess read(d.access);
  for (const auto& [stored, value] : d.pairs) {
    if (quorin::py_eq(stored, k)) return V(value);
  }
  return fallback;
}

long long V::as_i64() const { return unwrap_expected(quorin::py_as_i64(v_)); }

V operator-(const V& a) { return unwrap(quorin::py_neg(a.py())); }
V pow(const V& a, const V& b) { return unwrap(quorin::py_pow(a.py(), b.py())); }

bool operator==(const V& a, const V& b) { return quorin::py_eq(a.py(), b.py()); }

V math(const char* name, const V& x) {
  double d = x.is_float() ? x.float_value() : unwrap_expected(quorin::py_as_f64(x.py()));
  std::optional<quorin::MathF64> r = name[0] == 'l' && name[1] == 'g'
                                         ? std::optional<quorin::MathF64>(quorin::math_lgamma(d))
                                         : quorin::math_f64_by_name(name, d);
  if (!r) raise(PyError::other(std::string("unknown math function ") + name));
  switch (r->status) {
    case quorin::MathStatus::Ok:
      return V(r->value);
    case quorin::MathStatus::Domain:
      raise(PyError::value("math domain error"));
    case quorin::MathStatus::Overflow:
      raise(PyError::overflow());
  }
  raise(PyError::other("math"));
}

bool isfinite_slow(const V& x) {
  if (x.is_int() || x.is_bool()) return true;
  return std::isfinite(unwrap_expected(quorin::py_as_f64(x.py())));
}

V abs_slow(const V& x) {
  if (x.is_int() || x.is_bool() || x.is_bigint()) {
    quorin::BigInt n = *quorin::py_as_bigint(x.py());
    return V(quorin::bigint_to_value(abs(n)));
  }
  raise(PyError::type("bad operand type for abs()"));
}

V to_float(const V& x) {
  if (x.is_float()) return x;
  return V(unwrap_expected(quorin::py_as_f64(x.py())));
}

V to_int(const V& x) {
  if (x.is_int()) return x;
  if (x.is_bigint()) return x;
  if (x.is_bool()) return V(static_cast<long long>(x.py().int_value()));
  if (x.is_float()) {
    double f = x.float_value();
    if (std::isnan(f)) raise(PyError::value("cannot convert float NaN to integer"));
    if (std::isinf(f)) raise(PyError::overflow());
    return V(quorin::bigint_to_value(quorin::mpz_from_integral_double(std::trunc(f))));
  }
  raise(PyError::type("int() argument must be a string, a bytes-like object or a real number"));
}

V vmax(const V& a, const V& b) { return a < b ? b : a; }

V len(const V& x) {
  const PyValue& v = x.py();
  switch (v.tag()) {
    case PyTag::List:
    case PyTag::Set:
      return V(static_cast<long long>(v.list().items.size()));
    case PyTag::Tuple:
      return V(static_cast<long long>(v.tuple().items.size()));
    case PyTag::Dict:
      return V(static_cast<long long>(v.dict().pairs.size()));
    case PyTag::Str:
      return V(static_cast<long long>(quorin::utf8_length(v.str())));
    default:
      raise(PyError::type("object has no len()"));
  }
}

V fsum(const std::vector<V>& items) {
  std::vector<double> xs;
  xs.reserve(items.size());
  for (const V& item : items) xs.push_back(unwrap_expected(quorin::py_as_f64(item.py())));
  return V(quorin::fsum_f64(xs.data(), xs.size()));
}

V fsum(const V& iterable) { return fsum(iterable.items()); }

std::string format(const V& x, std::string_view spec) {
  if (spec.empty()) return quorin::py_str(x.py());
  if (spec == "r") return quorin::py_repr(x.py());
  // The general formats the kit uses on floats (".12g", ".6g"); glibc's printf gives
  // Python's text for them.
  double d = unwrap_expected(quorin::py_as_f64(x.py()));
  std::string fmt = "%" + std::string(spec);
  char text[64];
  std::snprintf(text, sizeof text, fmt.c_str(), d);
  return text;
}

}  // namespace bayes
