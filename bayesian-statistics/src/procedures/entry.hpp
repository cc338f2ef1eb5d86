// What every procedure entry does around its computation: read the inputs from the
// argument dict, run the body over the façade, and hand a successful result through
// the result cleaner; the first error met is the entry's result, unchanged.
#pragma once

#include "kit/kit.hpp"

namespace bayes {

template <class Body>
PyResult run_entry(Body&& body) {
    return guarded([&] { return kit::clean_result(body()); });
}

}  // namespace bayes
