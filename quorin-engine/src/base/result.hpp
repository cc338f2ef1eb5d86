// The engine's one value-or-error template, and the error of readers whose failures are
// messages for people. Each subsystem keeps its own error type: Expected<T, PyError> in the value
// runtime, Expected<T, ReError> in the regular-expression layer, Result<T> in the readers.
#pragma once

#include <string>
#include <type_traits>
#include <utility>
#include <variant>

namespace quorin {

template <class T, class E>
class Expected {
public:
    Expected(T value) : v_(std::in_place_index<0>, std::move(value)) {}  // NOLINT: implicit by design
    Expected(E error) : v_(std::in_place_index<1>, std::move(error)) {}  // NOLINT
    // Anything that builds the error but not the value, so that `return SomeFailure{};` reads.
    template <class U>
    requires(!std::is_same_v<std::remove_cvref_t<U>, E> && !std::is_same_v<std::remove_cvref_t<U>, T> &&
             std::is_constructible_v<E, U&&> && !std::is_constructible_v<T, U&&>) Expected(U&& error)
        : v_(std::in_place_index<1>, std::forward<U>(error)) {}  // NOLINT

    bool ok() const { return v_.index() == 0; }
    explicit operator bool() const { return ok(); }

    T& value() & { return std::get<0>(v_); }
    const T& value() const& { return std::get<0>(v_); }
    T&& value() && { return std::get<0>(std::move(v_)); }
    T& operator*() & { return value(); }
    const T& operator*() const& { return value(); }
    T* operator->() { return &value(); }
    const T* operator->() const { return &value(); }

    E& error() & { return std::get<1>(v_); }
    const E& error() const& { return std::get<1>(v_); }
    E&& error() && { return std::get<1>(std::move(v_)); }

private:
    std::variant<T, E> v_;
};

struct Failure {
    std::string message;
};

template <class T>
using Result = Expected<T, Failure>;

}  // namespace quorin
