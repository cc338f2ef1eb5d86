// From expression text to an exact expression: the stages in order, the size limits and
// every message of the reader.
#include <cmath>

#include "base/utf8.hpp"
#include "runtime/fraction.hpp"
#include "runtime/number_text.hpp"
#include "runtime/str_text.hpp"
#include "runtime/value.hpp"
#include "symbolic/reader.hpp"

namespace quorin {

namespace {

using Built = std::variant<SymExpr, std::string>;

std::string unsupported(std::string_view text) { return "unsupported syntax in " + str_repr(text); }

// Works bottom up: the result holds either the expression (index 0) or a message (index 1). A
// message from a child goes up unchanged, and the left operand is built first, so its message
// wins. `text` is the whole text being read and serves only the messages.
Built build(const ExprNode& n, std::string_view text) {
    switch (n.kind) {
        case ExprNode::Kind::Int: return SymExpr::rational(ExactNumber(n.int_value));
        case ExprNode::Kind::Float: {
            auto q = fraction_from_str(n.float_value);
            if (!q) return unsupported(text);
            return SymExpr::rational(std::move(*q));
        }
        case ExprNode::Kind::Name: {
            if (n.text == "pi") return SymExpr::pi();
            if (n.text == "e") return SymExpr::e();
            // The single-letter names are the only symbols. A name such as theta, which
            // normalising writes for its Greek letter, ends in the message below.
            if (n.text == "x" || n.text == "y" || n.text == "z" || n.text == "t") return SymExpr::symbol(n.text);
            return "unknown name " + str_repr(n.text) + " (this capability uses x, y, z, t)";
        }
        case ExprNode::Kind::BinOp: {
            Built l = build(*n.children[0], text);
            if (l.index() == 1) return l;
            Built r = build(*n.children[1], text);
            if (r.index() == 1) return r;
            const SymExpr& a = std::get<0>(l);
            const SymExpr& b = std::get<0>(r);
            switch (n.op) {
                case '+': return sym_add(a, b);
                case '-': return sym_sub(a, b);
                case '*': return sym_mul(a, b);
                case '/':
                    // The test looks at the built divisor, not at its spelling, so a divisor that
                    // the constructors reduce to zero is refused like a written 0.
                    if (b.is_zero()) return std::string("division by zero in the expression");
                    return sym_div(a, b);
                // Reached for a power. An exponent without a numeric value, such as the x in 2^x,
                // has no magnitude and passes; 64 and -64 pass too, 65 does not.
                default: {
                    auto m = exponent_magnitude(b);
                    if (m && *m > kMaxWrittenExponent) return std::string("exponents are limited to 64 in size");
                    return sym_pow_rational(a, b);
                }
            }
        }
        case ExprNode::Kind::UnaryOp: {
            Built a = build(*n.children[0], text);
            if (a.index() == 1 || n.op == '+') return a;
            return sym_neg(std::get<0>(a));
        }
        case ExprNode::Kind::Call: {
            const SymFunctionEntry* entry = nullptr;
            for (const SymFunctionEntry& e : sym_function_table())
                if (e.name == n.text) entry = &e;
            // Exactly one positional argument and no keywords: log(x, 2) is refused here.
            if (!entry || n.children.size() != 1 || n.weight != 0) return unsupported(text);
            Built a = build(*n.children[0], text);
            if (a.index() == 1) return a;
            // An entry without a code is sqrt, which has a constructor of its own.
            if (!entry->code) return sym_sqrt(std::get<0>(a));
            return sym_apply_function(*entry->code, std::get<0>(a));
        }
        // The parser can produce these nodes, but they have no symbolic value, so they fall out to
        // the message below.
        case ExprNode::Kind::Atom:
        case ExprNode::Kind::Opaque: break;
    }
    return unsupported(text);
}

}  // namespace

std::optional<double> exponent_magnitude(const SymExpr& x) {
    if (!is_constant(x)) return std::nullopt;
    NumericResult r = sym_to_f64(x, no_symbol_values());
    if (!r.ok()) return std::nullopt;
    return std::fabs(r.value);
}

std::variant<SymExpr, std::string> build_sym(const ExprNode& node, std::string_view text) { return build(node, text); }

// Cheap checks come first: encoding, length, syntax, then the weight of the tree. Only a tree that
// passes them all is handed to build, where the exact arithmetic happens.
std::variant<SymExpr, std::string> parse_sym_expr(std::string_view text) {
    if (!is_valid_utf8(text)) {
        // Characters cannot be counted in broken UTF-8, so bytes stand in: a character takes at
        // most 4, and more than 1200 bytes cannot fit in 300 characters.
        if (text.size() > 4 * kMaxExpressionChars) return std::string("the expression is missing or too long");
        return "cannot read the expression " + str_repr(utf8_lossy(text));
    }
    const std::string trimmed = text_strip(text, std::nullopt, true, true);
    // The length is that of the untrimmed text, so surrounding blanks count: 299 characters
    // between two spaces make 301 and are refused.
    if (trimmed.empty() || utf8_char_count(text) > kMaxExpressionChars)
        return std::string("the expression is missing or too long");
    const std::string normalized = normalize_expression_text(trimmed);
    auto tokens = tokenize_expression(normalized);
    ExprNodePtr tree = tokens ? parse_expression_tokens(*tokens) : nullptr;
    if (!tree) return "cannot read the expression " + str_repr(text);
    // The limit itself is refused, so 159 is the largest weight that gets built.
    if (node_weight(*tree) >= kMaxExpressionWeight) return std::string("the expression is too complex");
    Built built = build(*tree, text);
    if (built.index() == 1) return built;
    if (expr_is_undefined(std::get<0>(built))) return std::string("the expression is undefined");
    return built;
}

}  // namespace quorin
