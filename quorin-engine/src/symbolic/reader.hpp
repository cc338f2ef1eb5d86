// The expression reader: a short text written as one Python expression, with the usual
// mathematical shorthands (2x, x², sin²(x), [ ] and { } as parentheses), read into an exact
// expression or refused with a message.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <gmpxx.h>

#include "symbolic/expr.hpp"

namespace quorin {

inline constexpr std::size_t kMaxExpressionChars = 300;
inline constexpr std::uint64_t kMaxExpressionWeight = 160;
inline constexpr double kMaxWrittenExponent = 64;

struct SymFunctionEntry {
    std::string_view name;
    std::optional<SymFn> code;  // none for sqrt
};
// The 19 function names the reader knows, longest first.
std::span<const SymFunctionEntry> sym_function_table();

// ---------------------------------------------------------------------------------------------
// Text and tokens

struct ExprToken {
    enum class Kind : std::uint8_t { Number = 0, Identifier = 1, String = 2, Operator = 3, End = 4 };
    Kind kind = Kind::End;
    std::string text;  // empty for String and End
};

bool is_valid_utf8(std::string_view s);
// Each byte of an invalid sequence replaced by U+FFFD.
std::string utf8_lossy(std::string_view s);

std::string normalize_expression_text(std::string_view trimmed);
std::optional<std::vector<ExprToken>> tokenize_expression(std::string_view normalized);
// Python's re.sub(pattern, replacement, subject) through the runtime's pattern cache; the
// subject unchanged when the substitution yields no text.
std::string regex_replace_all(std::string_view pattern, std::string_view replacement, std::string_view subject);

// ---------------------------------------------------------------------------------------------
// Syntax tree

struct ExprNode {
    enum class Kind : std::uint8_t { Int, Float, Atom, Name, BinOp, UnaryOp, Call, Opaque };
    Kind kind = Kind::Atom;
    mpz_class int_value;                              // Int
    double float_value = 0.0;                         // Float
    std::string text;                                 // Name; the function name of a Call
    char op = 0;                                      // BinOp: + - * / ^; UnaryOp: + -
    std::vector<std::unique_ptr<ExprNode>> children;  // operands; a Call's positional arguments
    std::uint64_t weight = 0;                         // Opaque: its weight; Call: keyword weight
};
using ExprNodePtr = std::unique_ptr<ExprNode>;

ExprNodePtr parse_expression_tokens(const std::vector<ExprToken>& tokens);
std::uint64_t node_weight(const ExprNode& node);
ExprNodePtr parse_number_literal(std::string_view text);

// ---------------------------------------------------------------------------------------------
// Symbolic value

// The expression, or the message that refuses the text.
std::variant<SymExpr, std::string> parse_sym_expr(std::string_view text);
std::variant<SymExpr, std::string> build_sym(const ExprNode& node, std::string_view text);
std::optional<double> exponent_magnitude(const SymExpr& x);

}  // namespace quorin
