// Methods called by name: the receiver's kind selects a family, the name a
// method in it. Arguments are positional, read from the front; surplus ones
// are ignored.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "runtime/value.hpp"

namespace quorin {

PyResult call_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args);

// Shared by the families: argument i as a copy, or Type "{name}() missing an argument".
PyExpected<PyValue> method_arg(std::span<const PyValue> args, std::size_t i, std::string_view name);

// The families, each given a receiver of its kind.
PyResult str_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args);
PyResult list_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args);
PyResult tuple_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args);
PyResult dict_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args);
PyResult set_method(const PyValue& receiver, std::string_view name, std::span<const PyValue> args);

}  // namespace quorin
