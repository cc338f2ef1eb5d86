/*
 * Checks a formula tree held as nested JSON arrays and reports the first fault as text.
 * validate_math_node takes the tag from the first element, counts the rest as arguments and
 * recurses into those that are nodes, while validate_row does the same for a bare list of nodes. A
 * fault passes unchanged up through the recursion, so an empty optional means valid and the
 * message does not say where in the tree the fault lies.
 */
#include "app/math_node.hpp"

#include <fmt/format.h>

namespace kalvor {

namespace {

using quorin::JsonValue;

std::optional<std::string> not_a_node(const JsonValue& v) {
    return fmt::format("not a node: {}", quorin::json_write(v));
}

std::optional<std::string> unknown(const std::string& tag, std::size_t args) {
    return fmt::format("unknown node {} with {} arguments", tag, args);
}

std::optional<std::string> text_fault(char tag) { return fmt::format("{}: text", tag); }

std::optional<std::string> validate_row(const JsonValue& row) {
    for (const JsonValue& item : row.items()) {
        if (auto fault = validate_math_node(item)) return fault;
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::string> validate_math_node(const JsonValue& node) {
    const auto& items = node.items();
    // The order matters: items[0] may be read only once the array is known not to be empty, and
    // the subtraction for n relies on the same check.
    if (!node.is_array() || items.empty() || !items[0].is_string()) return not_a_node(node);
    const std::string& tag = items[0].text();
    const std::size_t n = items.size() - 1;
    auto arg = [&](std::size_t i) -> const JsonValue& { return items[i + 1]; };

    // The one tag of two characters, so it is handled ahead of the length test below. With any
    // other argument count it falls through and is reported as unknown.
    if (tag == "^_" && n == 3) {
        for (std::size_t i = 0; i < 3; ++i) {
            if (auto fault = validate_math_node(arg(i))) return fault;
        }
        return std::nullopt;
    }
    // This turns away an empty tag too, so tag[0] below is a real character.
    if (tag.size() != 1) return unknown(tag, n);

    switch (char t = tag[0]) {
        case 'i':
        case 'k':
        case 'n':
        case 'o':
        case 'p':
        case 'r':
        case 't':
            // Only the first argument is looked at; further ones are accepted unread, as they are
            // for s and g.
            if (n < 1 || !arg(0).is_string()) return text_fault(t);
            return std::nullopt;
        case 's':
            // Being a JSON number is not enough: as_f64 must also yield a value.
            if (n < 1 || !arg(0).is_number() || !arg(0).as_f64()) return std::string("s: em");
            return std::nullopt;
        case 'g':
            if (n < 1 || !arg(0).is_array()) return std::string("g: row");
            return validate_row(arg(0));
        case '_':
        case '^':
            if (n != 2) return unknown(tag, n);
            if (auto fault = validate_math_node(arg(0))) return fault;
            return validate_math_node(arg(1));
        case 'f':
            // A third argument is allowed and not checked, because fraction_has_bar accepts any
            // value there. It is not a node, so it must not be recursed into.
            if (n < 2) return unknown(tag, n);
            if (auto fault = validate_math_node(arg(0))) return fault;
            return validate_math_node(arg(1));
        case 'q':
            if (n < 1) return unknown(tag, n);
            if (auto fault = validate_math_node(arg(0))) return fault;
            // The second argument is optional, but must be a valid node when present.
            if (n >= 2) return validate_math_node(arg(1));
            return std::nullopt;
        case 'a':
            if (n != 2) return unknown(tag, n);
            if (!arg(0).is_string()) return text_fault(t);
            return validate_math_node(arg(1));
        case 'd':
            if (n != 3) return unknown(tag, n);
            if (!arg(0).is_string() || !arg(1).is_string()) return text_fault(t);
            return validate_math_node(arg(2));
        case 'L':
            if (n != 3) return unknown(tag, n);
            if (!arg(0).is_string()) return text_fault(t);
            for (std::size_t i = 1; i <= 2; ++i) {
                // Null marks either of these two arguments as absent; the recursive check would
                // refuse it as not a node.
                if (arg(i).is_null()) continue;
                if (auto fault = validate_math_node(arg(i))) return fault;
            }
            return std::nullopt;
        case 'm':
            if (n < 3) return unknown(tag, n);
            if (!arg(0).is_array()) return std::string("m: rows");
            // Rows are checked before the two text arguments, so a fault in a cell is reported
            // first. An empty list of rows and an empty row both pass.
            for (const JsonValue& row : arg(0).items()) {
                if (!row.is_array()) return std::string("m: row");
                if (auto fault = validate_row(row)) return fault;
            }
            if (!arg(1).is_string() || !arg(2).is_string()) return text_fault(t);
            return std::nullopt;
        default: return unknown(tag, n);
    }
}

bool fraction_has_bar(const JsonValue* third) {
    if (third == nullptr || !third->is_number()) return true;
    // A number that as_i64 cannot give as an integer leaves this empty, and the bar stays.
    auto whole = third->as_i64();
    return !(whole && *whole == 0);
}

}  // namespace kalvor
