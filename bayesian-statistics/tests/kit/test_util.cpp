/*
 * Turns results into strings for tests to compare, checking for success first, so an unexpected
 * success or another kind of error shows in the mismatch.
 */
#include "kit/test_util.hpp"

namespace bayes::kit_test {

std::string error_text(const PyResult& r) { return r.ok() ? "ok" : r.error().text(); }

std::string error_kind(const PyResult& r) { return r.ok() ? "ok" : quorin::py_error_kind_name(r.error().kind); }

std::string value_error(const PyResult& r) {
    if (r.ok()) return "ok: " + quorin::py_repr(r.value());
    if (r.error().kind != quorin::PyErrorKind::Value) return "not a Value error: " + r.error().text();
    return r.error().message;
}

}  // namespace bayes::kit_test
