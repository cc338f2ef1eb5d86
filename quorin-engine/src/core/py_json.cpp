/*
 * Carries values across the border in both directions: py_to_json turns a procedure's result into
 * JSON by its tag, and typed_input_to_py builds the value that stands for a coerced input.
 * Containers recurse through py_list_to_json, which calls py_to_json for each element. Floating
 * results end in json_f64, which chooses between a number and null and leaves the layout of the
 * digits to json_f64_text.
 */
#include "core/py_json.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "runtime/mpf.hpp"
#include "runtime/number_text.hpp"
#include "symbolic/values.hpp"

namespace quorin {

// x must be finite: the steps below rely on the 'e' in the to_chars output, which infinities and
// NaN do not have. json_f64 tests for this before it calls.
std::string json_f64_text(double x) {
    // The comparison holds for both zeros, so the sign bit has to tell them apart.
    if (x == 0.0) return std::signbit(x) ? "-0.0" : "0.0";
    // The shortest round-trip digits, then laid out as plain decimals from 1e-5 up to 1e16
    // and as d.ddde±x outside that range.
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, x, std::chars_format::scientific);
    std::string_view sci(buf, static_cast<std::size_t>(r.ptr - buf));
    std::string out;
    if (sci.front() == '-') {
        out += '-';
        sci.remove_prefix(1);
    }
    std::size_t e_pos = sci.find('e');
    std::string digits;
    for (char c : sci.substr(0, e_pos))
        if (c != '.') digits += c;
    // atoi reads "-07" as -7 and "+16" as 16, so the padding and the plus sign of to_chars do not
    // reach the output.
    int exp10 = std::atoi(std::string(sci.substr(e_pos + 1)).c_str());
    const int n = static_cast<int>(digits.size());
    // 0.25 arrives as 2.5e-01: digits "25", exp10 -1, point 0, laid out as "0.25". 1500 has digits
    // "15" and point 4, so two zeros and ".0" follow.
    const int point = exp10 + 1;  // digits before the decimal point
    if (point > 0 && point <= 16) {
        if (n <= point) {
            out += digits;
            out.append(static_cast<std::size_t>(point - n), '0');
            out += ".0";
        } else {
            out += digits.substr(0, static_cast<std::size_t>(point));
            out += '.';
            out += digits.substr(static_cast<std::size_t>(point));
        }
    } else if (point <= 0 && point > -5) {
        // 0.00001 has point -4 and gets four zeros here; 0.000001 has point -5 and takes the
        // exponent form as 1e-6.
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else {
        out += digits[0];
        if (n > 1) {
            out += '.';
            out += digits.substr(1);
        }
        out += 'e';
        out += std::to_string(exp10);
    }
    return out;
}

JsonValue json_f64(double x) {
    if (!std::isfinite(x)) return JsonValue::null();
    return JsonValue::number_text(json_f64_text(x));
}

namespace {

// Adding 0.0 turns -0.0 into 0.0 and changes no other number, so results do not show a negative
// zero, while json_f64 called directly keeps it.
JsonValue float_json(double x) { return json_f64(x + 0.0); }

}  // namespace

JsonValue py_to_json(const PyValue& v) {
    switch (v.tag()) {
        case PyTag::None:
        case PyTag::Function:
        case PyTag::Pattern:
        case PyTag::Match: return JsonValue::null();
        case PyTag::Bool: return JsonValue::boolean(v.bool_value());
        case PyTag::Int: return JsonValue::number(v.int_value());
        case PyTag::BigInt: {
            // The decimal digits go out as they are, since a double would round a large integer.
            auto digits = bigint_to_decimal(v.bigint());
            if (!digits) return JsonValue::null();
            return JsonValue::number_text(*digits);
        }
        case PyTag::Float: return float_json(v.float_value());
        case PyTag::Complex:
            return JsonValue::object({{"re", float_json(v.complex_re())}, {"im", float_json(v.complex_im())}});
        case PyTag::Fraction: return float_json(exact_to_f64(v.fraction()));
        case PyTag::Mpf: return float_json(mpf_to_f64(v.block_as<MpfBlock>().value));
        case PyTag::Str: return JsonValue::string(std::string(v.str()));
        case PyTag::List:
        case PyTag::Set: {
            PyList& l = v.list();
            // Lives until the array is built, so the access spans the recursive conversion of the
            // elements too.
            SharedAccess read(l.access);
            return JsonValue::array(py_list_to_json(l.items));
        }
        case PyTag::Tuple: return JsonValue::array(py_list_to_json(v.tuple().items));
        case PyTag::Dict: {
            PyDict& d = v.dict();
            SharedAccess read(d.access);
            JsonValue obj = JsonValue::object();
            // JSON names are text, so keys of other types are written through py_str.
            for (const auto& [key, value] : d.pairs) obj.set(py_str(key), py_to_json(value));
            return obj;
        }
        case PyTag::Sym: {
            const SymExpr& e = sym_of(v);
            // An expression without free symbols becomes a number. If its evaluation fails, it
            // falls through to the text form below; if it succeeds with a value that is not
            // finite, the result is null.
            if (is_constant(e)) {
                NumericResult x = sym_to_f64(e, no_symbol_values());
                if (x.ok()) return float_json(x.value);
            }
            return JsonValue::string(sym_to_text(e));
        }
        // The polynomial's expression, not its repr.
        case PyTag::Poly: return JsonValue::string(sym_to_text(poly_value_expr(poly_of(v))));
    }
    return JsonValue::null();
}

std::vector<JsonValue> py_list_to_json(std::span<const PyValue> items) {
    std::vector<JsonValue> out;
    out.reserve(items.size());
    for (const PyValue& item : items) out.push_back(py_to_json(item));
    return out;
}

PyValue typed_input_to_py(const TypedInput& input) {
    switch (input.tag()) {
        // The indexes 0 to 6 in this switch are tied to the order of the alternatives in
        // TypedInput, so a change of that order has to be made here as well.
        case TypedInputTag::Number: return py_float(std::get<0>(input.value));
        case TypedInputTag::Integer: return py_int(std::get<1>(input.value));
        case TypedInputTag::Text: return py_str_from(std::get<2>(input.value));
        case TypedInputTag::Boolean: return py_bool(std::get<3>(input.value));
        case TypedInputTag::Vector: return list_from_floats(std::get<4>(input.value));
        case TypedInputTag::Matrix: {
            const auto& rows = std::get<5>(input.value);
            std::vector<PyValue> out;
            out.reserve(rows.size());
            for (const auto& row : rows) out.push_back(list_from_floats(row));
            return new_list(std::move(out));
        }
        case TypedInputTag::Edges: {
            const auto& edges = std::get<6>(input.value);
            std::vector<PyValue> out;
            out.reserve(edges.size());
            for (const Edge& e : edges) {
                std::vector<PyValue> t{py_str_from(e.first), py_str_from(e.second)};
                // An edge without a weight is a tuple of two, one with a weight a tuple of three;
                // a weight of 0 still counts as present.
                if (e.weight) t.push_back(py_float(*e.weight));
                out.push_back(new_tuple(std::move(t)));
            }
            return new_list(std::move(out));
        }
    }
    return py_none();
}

}  // namespace quorin
