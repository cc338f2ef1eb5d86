// Numeric expression trees of formula capabilities: read from their JSON nodes, evaluated in
// complex arithmetic (plainly or with a rounding-error bound), and the analyses the formula
// solver asks of them.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "base/json.hpp"
#include "base/result.hpp"

namespace quorin {

enum class ExprKind : std::uint8_t { Number, Rational, Complex, Symbol, Sum, Product, Power, Call };

enum class ExprFunc : std::uint8_t {
    Sin,
    Cos,
    Tan,
    Asin,
    Acos,
    Atan,
    Exp,
    Expm1,
    Log,
    Log1p,
    Abs,
    Sinh,
    Cosh,
    Tanh,
    LambertW,       // principal branch, W >= -1
    LambertWLower,  // lower branch, W <= -1
};

// One node; it owns its children and never changes once read.
struct Expr {
    ExprKind kind = ExprKind::Number;
    double x = 0.0;                 // Number: the value; Rational: p; Complex: re
    double y = 0.0;                 // Rational: q; Complex: im
    std::string name;               // Symbol
    ExprFunc func = ExprFunc::Sin;  // Call
    std::vector<Expr> children;     // Sum and Product: the terms; Power: base, exponent; Call: the arguments

    const Expr& base() const { return children[0]; }
    const Expr& exponent() const { return children[1]; }

    static Expr number(double v);
    static Expr rational(double p, double q);
    static Expr complex(double re, double im);
    static Expr symbol(std::string name);
    static Expr sum(std::vector<Expr> terms);
    static Expr product(std::vector<Expr> factors);
    static Expr power(Expr base, Expr exponent);
    static Expr call(ExprFunc func, std::vector<Expr> args);
};

// Quantity name to its value in SI units.
using QuantityValues = std::unordered_map<std::string, double>;

struct Complex {
    double re = 0.0;
    double im = 0.0;
};

// A value with an absolute bound on its rounding and propagated error (never negative).
struct BoundedValue {
    double re = 0.0;
    double im = 0.0;
    double err = 0.0;
};

Result<Expr> expr_from_json(const JsonValue& node);
Result<std::vector<Expr>> expr_list_from_json(const JsonValue& value);

Result<Complex> eval_complex(const Expr& e, const QuantityValues& values);
Result<BoundedValue> eval_expr(const Expr& e, const QuantityValues& values);

Complex complex_pow(Complex base, Complex exponent);
Complex complex_log(Complex z);
Complex complex_exp(Complex z);
Complex complex_sin(Complex z);
Complex complex_cos(Complex z);
Complex complex_asin(Complex z);
Complex complex_acos(Complex z);

// The real Lambert W on the principal (lower = false) or lower branch.
Result<double> lambert_w(double x, bool lower);

std::optional<double> log10_magnitude(const Expr& e, const QuantityValues& values);
std::optional<double> sign_of(const Expr& e, const QuantityValues& values);
bool error_within_half(const Expr& e, const QuantityValues& values);
bool is_reliable(const Expr& e, const QuantityValues& values);
bool contains_log1p(const Expr& e);
// The sum of the terms and of their error bounds with `name` set to x; nothing when a term
// fails or is not a finite real number.
std::optional<std::pair<double, double>> residual_at(const std::vector<Expr>& terms, const QuantityValues& values,
                                                     const std::string& name, double x);

}  // namespace quorin
