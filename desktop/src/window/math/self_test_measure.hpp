// The formula check of the self-test, measured with the window's own fonts.
#pragma once

#include "app/self_test.hpp"

namespace kalvor {

// Makes a toolkit context of its own (no window, no renderer), installs the window's fonts and
// builds their atlas, then measures each tree as a page would lay it out. Call it on the thread
// that runs the formula check; the context stays current there for the rest of the process.
FormulaMeasure make_self_test_formula_measure();

}  // namespace kalvor
