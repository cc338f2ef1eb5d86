// The procedure runner: a procedure's result as the engine's outcome, with the residual of a
// second run on all the request's inputs.
#pragma once

#include <string>

#include "core/engine.hpp"
#include "procedure.hpp"
#include "runtime/value.hpp"

namespace bayes {

// Fills `out` from the entry's first result: a Value error is InvalidInput with its message
// verbatim; any other error, or a result that is not a dict, is InternalFailure; a dict gives
// one output record per entry and the residual of a second run of `entry` on a dict of every
// input in `inputs` (NaN when that run or the measure fails). The residual is reported, not
// judged: the engine refuses the outputs when it is above 1e-9. While QUORIN_DEBUG is set, the
// failures and a residual above the bound are written to standard error.
void run_procedure(ProcedureEntry entry, quorin::ComputeOutcome& out, quorin::PyResult first,
                   const quorin::ProcedureInputs& inputs);

// Value("message") with the message as a quoted literal; ZeroDivision, Overflow, Index bare.
std::string debug_fmt_py_error(const quorin::PyError& e);

}  // namespace bayes
