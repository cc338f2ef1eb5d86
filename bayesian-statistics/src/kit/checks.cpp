// Input checks shared by the procedures. Each returns the accepted value in the form
// the procedure computes with, or raises a Value error whose message the user reads:
// the description followed by a fixed tail that starts with a blank.
#include <string>

#include "kit/kit.hpp"

namespace bayes::kit {

namespace {

// The scalar checks build on require_finite, which turns an accepted number into a float, and then
// test that float against their own range. The list and matrix checks pass each entry through the
// same function, so a bad entry is reported under the description of the whole argument, without
// its position. Lengths are compared only after the entries have been converted, so a bad entry is
// reported ahead of a wrong size. A failed check does not return, so the code after it can rely on
// the tested condition.
[[noreturn]] void refuse(std::string_view description, std::string_view tail) {
    std::string message(description);
    message += tail;
    raise_value(std::move(message));
}

std::string text_of(const V& x) { return format(x, ""); }

bool is_sequence(const V& x) { return x.is_list() || x.is_tuple(); }

}  // namespace

// Booleans have their own test, so true is refused and not taken as 1.
V require_finite(const V& x, std::string_view description) {
    // Kind tests come first, so no value under test can raise a Type error here.
    if (x.is_bool() || !x.is_number() || !isfinite(x)) refuse(description, " must be a finite number");
    return to_float(x);
}

V require_positive(const V& x, std::string_view description) {
    V value = require_finite(x, description);
    // Zero is refused too. NaN cannot reach this comparison, because require_finite has already
    // turned it away.
    if (value <= V(0)) refuse(description, " must be positive");
    return value;
}

V require_whole_number(const V& x, std::string_view description, int minimum) {
    V value = require_finite(x, description);
    // A fraction shows as a difference between the float and its integer: 2.5 equals no integer
    // and is refused, while 3.0 passes.
    V whole = to_int(value);
    if (!(value == whole) || value < V(minimum)) {
        refuse(description, " must be a whole number >= " + std::to_string(minimum));
    }
    // An int is returned as it came: its float rounds past 2^53, and the count it stands
    // for would change (9007199254740993 trials would become 9007199254740992).
    if (x.is_int() || x.is_bigint()) return x;
    // Only values that did not arrive as integers get here, so 3.0 is handed back as the integer
    // 3.
    return whole;
}

// The strict flag decides the endpoints alone: 0 and 1 pass without it and are refused with it.
V require_probability(const V& x, std::string_view description, bool strict) {
    V value = require_finite(x, description);
    if (strict) {
        if (!(V(0.0) < value && value < V(1.0))) refuse(description, " must be strictly between 0 and 1");
    } else {
        if (!(V(0.0) <= value && value <= V(1.0))) {
            refuse(description, " must be a probability between 0 and 1");
        }
    }
    return value;
}

V credibility_level(const V& level) {
    // A none level means 0.95. A percentage is not rescaled, so 95 fails the range test below.
    V value = level.is_none() ? V(0.95) : require_finite(level, "level");
    if (!(V(0.0) < value && value < V(1.0))) {
        raise_value("the credibility level must be strictly between 0 and 1 (0.95 for 95%)");
    }
    return value;
}

SuccessesTrials require_successes_trials(const V& alpha, const V& beta, const V& successes, const V& trials) {
    SuccessesTrials out;
    out.alpha = require_positive(alpha, "alpha");
    out.beta = require_positive(beta, "beta");
    // The trials are tested before the successes.
    out.trials = require_whole_number(trials, "the number of trials", 0);
    out.successes = require_whole_number(successes, "the number of successes", 0);
    // Equal counts pass, including 0 successes in 0 trials. Integers arrive here unrounded, so
    // 9007199254740993 successes in 9007199254740992 trials are refused, although both have the
    // same float.
    if (out.trials < out.successes) raise_value("successes cannot exceed trials");
    return out;
}

V require_number_list(const V& values, std::string_view description, const V& expected, int minimum) {
    if (!is_sequence(values)) refuse(description, " must be a list of numbers");
    std::vector<V> floats;
    for (const V& item : values.items()) floats.push_back(require_finite(item, description));
    V n(static_cast<long long>(floats.size()));
    // The minimum is tested before the expected length, so a list that fails both is reported as
    // too short.
    if (n < V(minimum)) refuse(description, " needs at least " + std::to_string(minimum) + " values");
    if (!expected.is_none() && !(n == expected)) {
        refuse(description, " must have " + text_of(expected) + " values (one per entry of the other list)");
    }
    return V::list(std::move(floats));
}

V require_probability_vector(const V& values, std::string_view description, const V& expected) {
    V list = require_number_list(values, description, expected, 1);
    bool negative = false;
    for (const V& item : list.items()) {
        if (item < V(0)) negative = true;  // every item is compared before the outcome
    }
    // This has to be tested apart from the sum: 1.5 and -0.5 add up to 1.
    if (negative) refuse(description, " must not be negative");
    V s = fsum(list);
    if (V(1e-9) < abs(s - V(1.0))) {
        refuse(description, " must sum to 1 (they sum to " + format(fsum(list), ".6g") + ")");
    }
    // The entries are not rescaled, so their sum may still be off 1 by up to 1e-9.
    return list;
}

V require_matrix(const V& rows, std::string_view description, const V& row_count, const V& column_count) {
    if (!is_sequence(rows)) refuse(description, " must be a matrix (rows of numbers)");
    std::vector<V> raw_rows = rows.items();
    // Without this test, lengths[0] below would be read from an empty vector.
    if (raw_rows.empty()) refuse(description, " must be a matrix (rows of numbers)");
    for (const V& row : raw_rows) {
        if (!is_sequence(row)) refuse(description, " must be a matrix (rows of numbers)");
    }
    std::vector<V> out_rows;
    std::vector<size_t> lengths;
    for (const V& row : raw_rows) {
        std::vector<V> floats;
        for (const V& item : row.items()) floats.push_back(require_finite(item, description));
        lengths.push_back(floats.size());
        out_rows.push_back(V::list(std::move(floats)));
    }
    // Starting from the first length refuses rows that are all empty, although their lengths
    // agree.
    bool rectangular = lengths[0] != 0;
    for (size_t length : lengths) rectangular = rectangular && length == lengths[0];
    // check_decision_table takes the number of states from the first row alone, which is valid
    // only because unequal rows stop here.
    if (!rectangular) refuse(description, " must be rectangular");
    // A none row_count or column_count leaves that dimension free.
    if (!row_count.is_none() && !(V(static_cast<long long>(out_rows.size())) == row_count)) {
        refuse(description, " must have " + text_of(row_count) + " rows");
    }
    if (!column_count.is_none() && !(V(static_cast<long long>(lengths[0])) == column_count)) {
        refuse(description, " must have " + text_of(column_count) + " columns");
    }
    return V::list(std::move(out_rows));
}

}  // namespace bayes::kit
