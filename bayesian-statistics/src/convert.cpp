/*
 * Turns typed inputs into runtime values on the way in and runtime values into JSON on the way
 * out, each through one switch on the value's tag. Both directions build nested results from the
 * inside out: matrices row by row, containers by calling back into the JSON conversion for each
 * member. No state is kept between calls, and a value that JSON cannot carry becomes null instead
 * of raising an error.
 */
#include "convert.hpp"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

namespace bayes {

using quorin::JsonValue;
using quorin::PyTag;
using quorin::PyValue;

namespace {

PyValue floats(const std::vector<double>& xs) { return quorin::list_from_floats(xs); }

// Goes through the runtime's repr so that the number is written with the digits the runtime itself
// would show; JSON has no spelling for NaN or the infinities, hence the early null.
JsonValue float_json(double x) {
    if (!std::isfinite(x)) return JsonValue::null();
    if (x == 0.0) x = 0.0;  // -0.0 as 0.0
    return JsonValue::number_text(quorin::py_repr(quorin::py_float(x)));
}

JsonValue items_json(const std::vector<PyValue>& items) {
    std::vector<JsonValue> out;
    out.reserve(items.size());
    for (const PyValue& item : items) out.push_back(to_json(item));
    return JsonValue::array(std::move(out));
}

// Counts digits only, without the sign: an integer of exactly 4300 digits is still written, one of
// 4301 becomes null.
constexpr std::size_t kMaxJsonIntegerDigits = 4300;

}  // namespace

PyValue to_py(const quorin::TypedInput& input) {
    const auto& v = input.value;
    // The alternatives are read by position, so the indices here must stay in step with the order
    // of the types in the input's value.
    switch (input.tag()) {
        case quorin::TypedInputTag::Number: return quorin::py_float(std::get<0>(v));
        case quorin::TypedInputTag::Integer: return quorin::py_int(std::get<1>(v));
        case quorin::TypedInputTag::Text: return quorin::py_str_from(std::string_view(std::get<2>(v)));
        case quorin::TypedInputTag::Boolean: return quorin::py_bool(std::get<3>(v));
        case quorin::TypedInputTag::Vector: return floats(std::get<4>(v));
        case quorin::TypedInputTag::Matrix: {
            std::vector<PyValue> rows;
            rows.reserve(std::get<5>(v).size());
            for (const auto& row : std::get<5>(v)) rows.push_back(floats(row));
            return quorin::new_list(std::move(rows));
        }
        case quorin::TypedInputTag::Edges: {
            std::vector<PyValue> edges;
            for (const quorin::Edge& e : std::get<6>(v)) {
                std::vector<PyValue> t = {quorin::py_str_from(std::string_view(e.first)),
                                          quorin::py_str_from(std::string_view(e.second))};
                // An edge without a weight stays a pair, so the tuple's length (2 or 3) tells
                // whether one was given.
                if (e.weight) t.push_back(quorin::py_float(*e.weight));
                edges.push_back(quorin::new_tuple(std::move(t)));
            }
            return quorin::new_list(std::move(edges));
        }
    }
    return quorin::py_none();
}

JsonValue to_json(const PyValue& v) {
    switch (v.tag()) {
        case PyTag::Bool: return JsonValue::boolean(v.bool_value());
        case PyTag::Int: return JsonValue::number(v.int_value());
        case PyTag::BigInt: {
            std::string digits = v.bigint().get_str();
            // For "-123" the size is 4 and the comparison yields 1, leaving 3 digits.
            if (digits.size() - (digits[0] == '-') > kMaxJsonIntegerDigits) return JsonValue::null();
            return JsonValue::number_text(std::move(digits));
        }
        case PyTag::Float: return float_json(v.float_value());
        case PyTag::Complex: {
            JsonValue o = JsonValue::object();
            o.add("re", float_json(v.complex_re()));
            o.add("im", float_json(v.complex_im()));
            return o;
        }
        case PyTag::Fraction:
        case PyTag::Mpf:
        case PyTag::Sym: {
            // If the conversion to a double fails, a symbolic value falls back to its text, while
            // a fraction or an Mpf gives null.
            auto d = quorin::py_as_f64(v);
            if (d) return float_json(*d);
            return v.is(PyTag::Sym) ? JsonValue::string(quorin::py_str(v)) : JsonValue::null();
        }
        case PyTag::Poly: return JsonValue::string(quorin::py_str(v));
        case PyTag::Str: return JsonValue::string(std::string(v.str()));
        case PyTag::List:
        case PyTag::Set: {
            std::vector<PyValue> items;
            {
                // The items are copied under shared access, which ends with this block, so
                // converting nested containers never happens while this one is held.
                quorin::SharedAccess read(v.list().access);
                items = v.list().items;
            }
            return items_json(items);
        }
        case PyTag::Tuple: return items_json(v.tuple().items);
        case PyTag::Dict: {
            std::vector<std::pair<PyValue, PyValue>> pairs;
            {
                quorin::SharedAccess read(v.dict().access);
                pairs = v.dict().pairs;
            }
            JsonValue o = JsonValue::object();
            // Uses set, not add, because distinct keys can share a text: the int 1 and the str "1"
            // end as one member.
            for (const auto& [key, value] : pairs) o.set(quorin::py_str_text(key), to_json(value));
            return o;
        }
        default: return JsonValue::null();
    }
}

}  // namespace bayes
