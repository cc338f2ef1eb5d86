// Readers of automation input give a value or one message for a person.
#pragma once

#include "base/result.hpp"

namespace kalvor {

using quorin::Failure;
template <class T>
using Result = quorin::Result<T>;

}  // namespace kalvor
