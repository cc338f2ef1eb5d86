// A value or one message for a person: the desktop's readers, writers and helper programs all
// answer this way.
#pragma once

#include "base/result.hpp"

namespace kalvor {

using quorin::Failure;
template <class T>
using Result = quorin::Result<T>;

}  // namespace kalvor
