// Readers of automation input give a value or one message for a person.
#pragma once

#include "app/result.hpp"
