// The one exception type of the engine: a broken invariant (an internal fault).
// It is thrown only where the program's own assumptions fail, and caught at the job boundaries.
#pragma once

#include <stdexcept>
#include <string>

namespace quorin {

class InternalFault : public std::runtime_error {
public:
    explicit InternalFault(const std::string& what) : std::runtime_error(what) {}
};

[[noreturn]] inline void internal_fault(const std::string& what) { throw InternalFault(what); }

}  // namespace quorin
