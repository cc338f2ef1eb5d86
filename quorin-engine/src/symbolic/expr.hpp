// Exact symbolic expressions: the payload of symbolic values. Every constructor here returns
// its result in canonical form, so two routes to the same sum or product give structurally
// equal records and equality can stay structural.
//
// Nodes are immutable and shared by reference; copying an expression copies a reference.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gmpxx.h>

namespace quorin {

using ExactNumber = mpq_class;

// The kind rank: the first key of the expression order.
enum class SymKind : std::uint8_t {
    Rational = 0,
    Pi = 1,
    E = 2,
    Symbol = 3,
    Sum = 4,
    Product = 5,
    Power = 6,
    Function = 7,
    ComplexInfinity = 8,
    Undefined = 9,
};

// Function codes of Function nodes.
enum class SymFn : std::uint8_t {
    Sin = 0,
    Cos,
    Tan,
    Sec,
    Csc,
    Cot,
    Asin,
    Acos,
    Atan,
    Sinh,
    Cosh,
    Tanh,
    Exp,
    Log,
    Abs,
};
inline constexpr int kSymFunctionCount = 15;
// The printed names, by code: sin cos tan sec csc cot asin acos atan sinh cosh tanh exp log Abs.
std::string_view sym_function_name(SymFn f);

class SymExpr {
public:
    SymExpr();  // the rational 0

    static SymExpr rational(ExactNumber q);
    static SymExpr integer(long n);
    static SymExpr ratio(long num, long den);  // den != 0
    static SymExpr pi();
    static SymExpr e();
    static SymExpr complex_infinity();
    static SymExpr undefined();
    static SymExpr symbol(std::string_view name);
    // Raw nodes: no rule is applied. The canonical constructors below are the normal road.
    static SymExpr raw_sum(std::vector<SymExpr> terms);
    static SymExpr raw_product(std::vector<SymExpr> factors);
    static SymExpr raw_power(SymExpr base, SymExpr exponent);
    static SymExpr raw_function(SymFn f, SymExpr arg);

    SymKind kind() const noexcept { return kind_; }
    bool is(SymKind k) const noexcept { return kind_ == k; }
    bool is_rational() const noexcept { return kind_ == SymKind::Rational; }
    bool is_zero() const noexcept;
    bool is_one() const noexcept;
    bool is_rational_value(long n) const noexcept;
    // A Rational with denominator 1.
    bool is_integer() const noexcept;
    bool is_infinite_or_undefined() const noexcept {
        return kind_ == SymKind::ComplexInfinity || kind_ == SymKind::Undefined;
    }

    // Accessors; each requires the matching kind.
    const ExactNumber& value() const noexcept;                             // Rational
    const std::string& name() const noexcept;                              // Symbol
    std::span<const SymExpr> items() const noexcept;                       // Sum, Product
    const SymExpr& base() const noexcept;                                  // Power
    const SymExpr& exponent() const noexcept;                              // Power
    SymFn function() const noexcept { return static_cast<SymFn>(code_); }  // Function
    const SymExpr& arg() const noexcept;                                   // Function

    // Whether both refer to one shared node.
    bool same_node(const SymExpr& o) const noexcept { return node_ == o.node_ && kind_ == o.kind_; }

private:
    SymExpr(SymKind k, std::shared_ptr<const void> node, std::uint8_t code = 0)
        : node_(std::move(node)), kind_(k), code_(code) {}
    std::shared_ptr<const void> node_;
    SymKind kind_ = SymKind::Rational;
    std::uint8_t code_ = 0;
};

// ---------------------------------------------------------------------------------------------
// Order, equality, symbols

int sym_cmp(const SymExpr& a, const SymExpr& b);  // <0, 0, >0 in expression order
bool sym_eq(const SymExpr& a, const SymExpr& b);
struct SymLess {
    bool operator()(const SymExpr& a, const SymExpr& b) const { return sym_cmp(a, b) < 0; }
};
// Stable sort in expression order.
void sym_sort(std::vector<SymExpr>& items);

std::vector<std::string> free_symbols(const SymExpr& x);
// Appends the names that `names` does not hold yet, depth first.
void sym_free_symbols(const SymExpr& x, std::vector<std::string>& names);
bool is_constant(const SymExpr& x);
bool contains_symbol(const SymExpr& x, std::string_view name);
// True when x is or holds ComplexInfinity or Undefined anywhere.
bool expr_is_undefined(const SymExpr& x);

// ---------------------------------------------------------------------------------------------
// Canonical constructors and arithmetic

SymExpr sym_sum(std::vector<SymExpr> terms);
SymExpr sym_product(std::vector<SymExpr> factors);
SymExpr sym_add(const SymExpr& a, const SymExpr& b);
SymExpr sym_sub(const SymExpr& a, const SymExpr& b);
SymExpr sym_mul(const SymExpr& a, const SymExpr& b);
SymExpr sym_neg(const SymExpr& x);
SymExpr sym_div(const SymExpr& a, const SymExpr& b);

// (c, rest) with x = c * rest.
std::pair<ExactNumber, SymExpr> split_coefficient(const SymExpr& x);
// c times x without re-sorting.
SymExpr coefficient_times(const ExactNumber& c, const SymExpr& x);

// ---------------------------------------------------------------------------------------------
// Powers and functions

// Exact integer powers are computed only while their result stays within this many bits;
// beyond it the power stays symbolic, so no expression can ask for an unbounded integer.
inline constexpr std::size_t kMaxExactPowerBits = 1u << 16;

SymExpr sym_pow_rational(const SymExpr& base, const SymExpr& exponent);
inline SymExpr sym_pow(const SymExpr& base, const SymExpr& exponent) { return sym_pow_rational(base, exponent); }
SymExpr sym_sqrt(const SymExpr& x);
std::optional<SymExpr> exact_rational_power(const ExactNumber& b, const ExactNumber& p);
// n = outside**k * inside, n >= 0, 2 <= k < 2**32.
std::pair<mpz_class, mpz_class> perfect_power_split(const mpz_class& n, unsigned long k);
ExactNumber exact_from_ratio(std::int64_t num, std::uint64_t den);

SymExpr sym_apply_function(SymFn f, const SymExpr& x);
std::optional<SymExpr> exact_sin_pi(const ExactNumber& c);
bool looks_negative(const SymExpr& x);
std::optional<SymExpr> negative_form(const SymExpr& x);

// ---------------------------------------------------------------------------------------------
// Printed form and numeric value

std::string sym_to_text(const SymExpr& x);

enum class NumericFailure : std::uint8_t { NoValue, NotReal, DivisionByZero };
struct NumericResult {
    double value = 0.0;
    std::optional<NumericFailure> failure;
    bool ok() const { return !failure; }
};
using SymbolLookup = std::function<std::optional<double>(std::string_view)>;
// A lookup that binds no name.
SymbolLookup no_symbol_values();

// The plain double evaluation (float() of a symbolic value): NoValue or NotReal.
NumericResult sym_to_f64(const SymExpr& x, const SymbolLookup& lookup);
// The evaluation of N and sign: also DivisionByZero, and log(0) is -inf.
NumericResult numeric_value_with(const SymExpr& x, const SymbolLookup& lookup);

// ---------------------------------------------------------------------------------------------
// Rewriting

struct Substitution {
    std::string name;
    SymExpr replacement;
};
SymExpr substitute_symbols(const SymExpr& x, std::span<const Substitution> subs);
SymExpr expand_expr(const SymExpr& x);
SymExpr expand_mul(const SymExpr& a, const SymExpr& b);
SymExpr sym_diff(const SymExpr& x, std::string_view name);

}  // namespace quorin
