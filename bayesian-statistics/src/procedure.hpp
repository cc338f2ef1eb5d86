// The model's procedure entries, one per capability, each named by its capability id.
//
// An entry takes over the argument dict (str keys: the input symbols), reads it without
// changing it, and gives a dict keyed by the capability's output symbols in the model pack's
// order, or a PyError: a Value error is the user's invalid input, any other error an internal
// failure. Entries live in procedures/<family>.cpp; the list of them is procedure_table.hpp.
#pragma once

#include "procedures/procedure_table.hpp"
#include "runtime/value.hpp"

namespace bayes {

using ProcedureEntry = quorin::PyResult (*)(quorin::PyValue args);

#define BAYES_DECLARE(id, ...) quorin::PyResult id(quorin::PyValue args);
BAYES_PROCEDURES(BAYES_DECLARE)
#undef BAYES_DECLARE

}  // namespace bayes
