/*
 * Stores symbolic expressions as shared, immutable trees and builds sums and products from them in
 * a simplified, sorted form. A SymExpr pairs a kind with a pointer to a payload node, and the kind
 * alone tells which node type lies behind the pointer. The raw_ builders store what they are
 * given, while sym_sum and sym_product flatten, merge like parts and sort before calling them. The
 * two depend on each other: sym_product adds exponents with sym_sum, and sym_sum returns to
 * sym_product when a coefficient is spread over a sum. Merging and sorting both rest on the order
 * that sym_cmp defines.
 */
#include "symbolic/expr.hpp"

#include <algorithm>
#include <array>
#include <map>

namespace quorin {

namespace {

struct RationalNode {
    ExactNumber value;
};
struct SymbolNode {
    std::string name;
};
struct ListNode {
    // Serves both Sum and Product, so only the kind in the handle tells the two apart.
    std::vector<SymExpr> items;
};
struct PowerNode {
    SymExpr base, exponent;
};
// Holds the argument alone. Which function it is stays in the handle, where raw_function puts it.
struct FunctionNode {
    SymExpr arg;
};

// The pointer type is erased to void, yet the node is still destroyed correctly, because
// shared_ptr keeps the deleter of the type it was made with.
std::shared_ptr<const void> rational_node(ExactNumber q) {
    return std::make_shared<const RationalNode>(RationalNode{std::move(q)});
}

// The small integers that every rule produces are shared, not rebuilt. The counts of
// shared_ptr are atomic, so sharing them between threads is safe.
constexpr long kSmallLow = -2, kSmallHigh = 4;
// The caller must check that n lies in kSmallLow..kSmallHigh, as the index is not tested here.
// Index 0 holds -2, so n = 0 reads slot 2 and n = 4 reads slot 6, the last one. The table is built
// on the first call, and the language makes that initialisation thread-safe.
const std::shared_ptr<const void>& small_integer_node(long n) {
    static const std::array<std::shared_ptr<const void>, kSmallHigh - kSmallLow + 1> nodes = [] {
        std::array<std::shared_ptr<const void>, kSmallHigh - kSmallLow + 1> a;
        for (long i = kSmallLow; i <= kSmallHigh; ++i)
            a[static_cast<std::size_t>(i - kSmallLow)] = rational_node(ExactNumber(i));
        return a;
    }();
    return nodes[static_cast<std::size_t>(n - kSmallLow)];
}

}  // namespace

std::string_view sym_function_name(SymFn f) {
    // The position of each name must match the numeric value of its SymFn enumerator, so a new
    // function has to be added at the same place in both.
    static constexpr std::array<std::string_view, kSymFunctionCount> names = {
        "sin", "cos", "tan", "sec", "csc", "cot", "asin", "acos", "atan", "sinh", "cosh", "tanh", "exp", "log", "Abs"};
    return names[static_cast<std::size_t>(f)];
}

SymExpr::SymExpr() : node_(small_integer_node(0)), kind_(SymKind::Rational) {}

SymExpr SymExpr::rational(ExactNumber q) {
    // The range test has to come before get_si, which would cut off a larger integer and could
    // make it look like a small one. The denominator test expects q in lowest terms: 4/2 would
    // miss the shared node for 2.
    if (q.get_den() == 1 && q.get_num().fits_slong_p()) {
        long n = q.get_num().get_si();
        if (n >= kSmallLow && n <= kSmallHigh) return {SymKind::Rational, small_integer_node(n)};
    }
    return {SymKind::Rational, rational_node(std::move(q))};
}
SymExpr SymExpr::integer(long n) {
    if (n >= kSmallLow && n <= kSmallHigh) return {SymKind::Rational, small_integer_node(n)};
    return {SymKind::Rational, rational_node(ExactNumber(n))};
}
SymExpr SymExpr::ratio(long num, long den) {
    ExactNumber q(num, den);
    // Brings the fraction to lowest terms with a positive denominator, which comparison and the
    // integer tests rely on. ratio(6, -3) becomes -2 and then gets the shared node. den must not
    // be zero.
    q.canonicalize();
    return rational(std::move(q));
}
// The four constants carry no payload, so their node is null and the kind is their whole identity.
SymExpr SymExpr::pi() { return {SymKind::Pi, nullptr}; }
SymExpr SymExpr::e() { return {SymKind::E, nullptr}; }
SymExpr SymExpr::complex_infinity() { return {SymKind::ComplexInfinity, nullptr}; }
SymExpr SymExpr::undefined() { return {SymKind::Undefined, nullptr}; }
SymExpr SymExpr::symbol(std::string_view name) {
    return {SymKind::Symbol, std::make_shared<const SymbolNode>(SymbolNode{std::string(name)})};
}
// The raw builders neither flatten, merge nor sort. A caller that wants results to compare equal
// to those of sym_sum and sym_product must pass parts already in that form.
SymExpr SymExpr::raw_sum(std::vector<SymExpr> terms) {
    return {SymKind::Sum, std::make_shared<const ListNode>(ListNode{std::move(terms)})};
}
SymExpr SymExpr::raw_product(std::vector<SymExpr> factors) {
    return {SymKind::Product, std::make_shared<const ListNode>(ListNode{std::move(factors)})};
}
SymExpr SymExpr::raw_power(SymExpr base, SymExpr exponent) {
    return {SymKind::Power, std::make_shared<const PowerNode>(PowerNode{std::move(base), std::move(exponent)})};
}
SymExpr SymExpr::raw_function(SymFn f, SymExpr arg) {
    return {SymKind::Function, std::make_shared<const FunctionNode>(FunctionNode{std::move(arg)}),
            static_cast<std::uint8_t>(f)};
}

// These accessors cast without checking the kind, so the caller must test it first; a wrong kind
// reads the node as another type, and a constant has no node to read. The references and the span
// point into the node and must not outlive the last expression that holds it.
const ExactNumber& SymExpr::value() const noexcept { return static_cast<const RationalNode*>(node_.get())->value; }
const std::string& SymExpr::name() const noexcept { return static_cast<const SymbolNode*>(node_.get())->name; }
std::span<const SymExpr> SymExpr::items() const noexcept { return static_cast<const ListNode*>(node_.get())->items; }
const SymExpr& SymExpr::base() const noexcept { return static_cast<const PowerNode*>(node_.get())->base; }
const SymExpr& SymExpr::exponent() const noexcept { return static_cast<const PowerNode*>(node_.get())->exponent; }
const SymExpr& SymExpr::arg() const noexcept { return static_cast<const FunctionNode*>(node_.get())->arg; }

bool SymExpr::is_zero() const noexcept { return kind_ == SymKind::Rational && sgn(value()) == 0; }
bool SymExpr::is_one() const noexcept { return is_rational_value(1); }
bool SymExpr::is_rational_value(long n) const noexcept {
    if (kind_ != SymKind::Rational) return false;
    const ExactNumber& q = value();
    return q.get_den() == 1 && q.get_num() == n;
}
bool SymExpr::is_integer() const noexcept { return kind_ == SymKind::Rational && value().get_den() == 1; }

// ---------------------------------------------------------------------------------------------
// Order and equality

int sym_cmp(const SymExpr& a, const SymExpr& b) {
    // Kinds come first because the payloads below can only be compared when both sides have the
    // same type. Pi and E also both hold a null node, so nothing but the kind separates them.
    if (a.kind() != b.kind()) return static_cast<int>(a.kind()) < static_cast<int>(b.kind()) ? -1 : 1;
    if (a.same_node(b)) return 0;
    switch (a.kind()) {
        case SymKind::Rational: return cmp(a.value(), b.value()) < 0 ? -1 : cmp(a.value(), b.value()) > 0 ? 1 : 0;
        case SymKind::Symbol: {
            // std::string compares bytes as unsigned char.
            int c = a.name().compare(b.name());
            return c < 0 ? -1 : c > 0 ? 1 : 0;
        }
        case SymKind::Sum:
        case SymKind::Product: {
            // Lists compare item by item, and when one is a prefix of the other the shorter comes
            // first: x + y sorts before x + y + z.
            auto x = a.items(), y = b.items();
            const std::size_t n = std::min(x.size(), y.size());
            for (std::size_t i = 0; i < n; ++i)
                if (int c = sym_cmp(x[i], y[i])) return c;
            return x.size() < y.size() ? -1 : x.size() > y.size() ? 1 : 0;
        }
        case SymKind::Power: {
            if (int c = sym_cmp(a.base(), b.base())) return c;
            return sym_cmp(a.exponent(), b.exponent());
        }
        case SymKind::Function: {
            if (a.function() != b.function()) return a.function() < b.function() ? -1 : 1;
            return sym_cmp(a.arg(), b.arg());
        }
        default: return 0;
    }
}

// Equality is structural, so lists match only with the same items in the same order. Sums holding
// x, y and y, x differ here, which is why the simplifying builders sort. It must agree with
// sym_cmp returning 0.
bool sym_eq(const SymExpr& a, const SymExpr& b) {
    if (a.kind() != b.kind()) return false;
    if (a.same_node(b)) return true;
    switch (a.kind()) {
        case SymKind::Rational: return a.value() == b.value();
        case SymKind::Symbol: return a.name() == b.name();
        case SymKind::Sum:
        case SymKind::Product: {
            auto x = a.items(), y = b.items();
            if (x.size() != y.size()) return false;
            for (std::size_t i = 0; i < x.size(); ++i)
                if (!sym_eq(x[i], y[i])) return false;
            return true;
        }
        case SymKind::Power: return sym_eq(a.base(), b.base()) && sym_eq(a.exponent(), b.exponent());
        case SymKind::Function: return a.function() == b.function() && sym_eq(a.arg(), b.arg());
        default: return true;
    }
}

void sym_sort(std::vector<SymExpr>& items) {
    // Short lists use an insertion sort in place, without the temporary buffer that stable_sort
    // may allocate. The strict comparison keeps equal items in their old order, so both paths are
    // stable and give the same result.
    if (items.size() <= 20) {
        for (std::size_t i = 1; i < items.size(); ++i) {
            std::size_t j = i;
            while (j > 0 && sym_cmp(items[j - 1], items[j]) > 0) {
                std::swap(items[j - 1], items[j]);
                --j;
            }
        }
        return;
    }
    std::stable_sort(items.begin(), items.end(), SymLess{});
}

void sym_free_symbols(const SymExpr& x, std::vector<std::string>& names) {
    switch (x.kind()) {
        case SymKind::Symbol:
            // Names are added in order of first appearance. Entries already in the vector count as
            // seen, so one vector can collect the symbols of several expressions.
            if (std::find(names.begin(), names.end(), x.name()) == names.end()) names.push_back(x.name());
            return;
        case SymKind::Sum:
        case SymKind::Product:
            for (const SymExpr& t : x.items()) sym_free_symbols(t, names);
            return;
        case SymKind::Power:
            sym_free_symbols(x.base(), names);
            sym_free_symbols(x.exponent(), names);
            return;
        case SymKind::Function: sym_free_symbols(x.arg(), names); return;
        default: return;
    }
}

std::vector<std::string> free_symbols(const SymExpr& x) {
    std::vector<std::string> names;
    sym_free_symbols(x, names);
    return names;
}

bool contains_symbol(const SymExpr& x, std::string_view name) {
    switch (x.kind()) {
        case SymKind::Symbol: return x.name() == name;
        case SymKind::Sum:
        case SymKind::Product:
            for (const SymExpr& t : x.items())
                if (contains_symbol(t, name)) return true;
            return false;
        case SymKind::Power: return contains_symbol(x.base(), name) || contains_symbol(x.exponent(), name);
        case SymKind::Function: return contains_symbol(x.arg(), name);
        default: return false;
    }
}

// Constant means free of symbols, not finite: ComplexInfinity and Undefined also give true. Use
// expr_is_undefined to rule those out.
bool is_constant(const SymExpr& x) {
    switch (x.kind()) {
        case SymKind::Symbol: return false;
        case SymKind::Sum:
        case SymKind::Product:
            for (const SymExpr& t : x.items())
                if (!is_constant(t)) return false;
            return true;
        case SymKind::Power: return is_constant(x.base()) && is_constant(x.exponent());
        case SymKind::Function: return is_constant(x.arg());
        default: return true;
    }
}

// Finds either non-finite kind at any depth, so an expression with ComplexInfinity inside a
// function argument counts as undefined too.
bool expr_is_undefined(const SymExpr& x) {
    switch (x.kind()) {
        case SymKind::ComplexInfinity:
        case SymKind::Undefined: return true;
        case SymKind::Sum:
        case SymKind::Product:
            for (const SymExpr& t : x.items())
                if (expr_is_undefined(t)) return true;
            return false;
        case SymKind::Power: return expr_is_undefined(x.base()) || expr_is_undefined(x.exponent());
        case SymKind::Function: return expr_is_undefined(x.arg());
        default: return false;
    }
}

// ---------------------------------------------------------------------------------------------
// Coefficients

std::pair<ExactNumber, SymExpr> split_coefficient(const SymExpr& x) {
    // A plain number is its own coefficient with 1 as the rest, so 5 gives (5, 1).
    if (x.is_rational()) return {x.value(), SymExpr::integer(1)};
    if (x.is(SymKind::Product)) {
        auto f = x.items();
        // Only the first factor is examined, which works because sym_product and coefficient_times
        // put the coefficient at the front.
        if (!f.empty() && f[0].is_rational()) {
            // A single remaining factor is returned bare. 3*x must yield x itself, not a product
            // of one item, or it would not share a group with a lone x in sym_sum.
            if (f.size() == 2) return {f[0].value(), f[1]};
            return {f[0].value(), SymExpr::raw_product(std::vector<SymExpr>(f.begin() + 1, f.end()))};
        }
    }
    return {ExactNumber(1), x};
}

namespace {

// Multiplies each term by c and sums again, so 2 times x + 3 becomes the sum of 2*x and 6.
SymExpr distribute_coefficient(const ExactNumber& c, const SymExpr& sum) {
    std::vector<SymExpr> terms;
    terms.reserve(sum.items().size());
    const SymExpr coefficient = SymExpr::rational(c);
    for (const SymExpr& t : sum.items()) terms.push_back(sym_product({coefficient, t}));
    return sym_sum(std::move(terms));
}

}  // namespace

// Joins a coefficient to the rest that split_coefficient left. x should carry no coefficient of
// its own, since c is placed in front of the factors and no numbers are multiplied together. The
// early returns keep factors of 0 and 1 out of the product.
SymExpr coefficient_times(const ExactNumber& c, const SymExpr& x) {
    if (sgn(c) == 0) return SymExpr::integer(0);
    if (x.is_one()) return SymExpr::rational(c);
    if (c == 1) return x;
    if (x.is(SymKind::Sum)) return distribute_coefficient(c, x);
    std::vector<SymExpr> factors;
    factors.push_back(SymExpr::rational(c));
    if (x.is(SymKind::Product)) {
        factors.insert(factors.end(), x.items().begin(), x.items().end());
    } else {
        factors.push_back(x);
    }
    return SymExpr::raw_product(std::move(factors));
}

// ---------------------------------------------------------------------------------------------
// Sums and products

SymExpr sym_sum(std::vector<SymExpr> terms) {
    std::vector<SymExpr> flat;
    flat.reserve(terms.size());
    for (SymExpr& t : terms) {
        if (t.is(SymKind::Sum)) {
            // Nested items are copied because their node is const and may be shared. Only one
            // level is opened.
            flat.insert(flat.end(), t.items().begin(), t.items().end());
        } else {
            flat.push_back(std::move(t));
        }
    }
    int infinities = 0;
    for (const SymExpr& t : flat) {
        // The scan runs to the end before infinities are judged, so an Undefined term wins
        // wherever it stands. One infinity absorbs the finite terms, while two have no defined
        // sum.
        if (t.is(SymKind::Undefined)) return SymExpr::undefined();
        if (t.is(SymKind::ComplexInfinity)) ++infinities;
    }
    if (infinities >= 2) return SymExpr::undefined();
    if (infinities == 1) return SymExpr::complex_infinity();

    ExactNumber constant(0);
    std::map<SymExpr, ExactNumber, SymLess> groups;
    for (const SymExpr& t : flat) {
        if (t.is_rational()) {
            constant += t.value();
            continue;
        }
        // Like terms meet under the same key. For 2*x + 3 - 2*x + 4, the constant reaches 7 and
        // the group for x reaches 2 - 2 = 0; that group is dropped below and the result is the
        // plain number 7.
        auto [c, rest] = split_coefficient(t);
        auto it = groups.try_emplace(std::move(rest), 0).first;
        it->second += c;
    }
    std::vector<SymExpr> out;
    out.reserve(groups.size() + 1);
    if (sgn(constant) != 0) out.push_back(SymExpr::rational(constant));
    for (const auto& [rest, c] : groups) {
        if (sgn(c) == 0) continue;
        out.push_back(coefficient_times(c, rest));
    }
    if (out.empty()) return SymExpr::integer(0);
    if (out.size() == 1) return out[0];
    // The map is ordered by the rest without its coefficient. Putting the coefficient back can
    // turn a symbol into a product, which changes its place, so the finished terms are sorted
    // again.
    sym_sort(out);
    return SymExpr::raw_sum(std::move(out));
}

SymExpr sym_product(std::vector<SymExpr> factors) {
    std::vector<SymExpr> flat;
    flat.reserve(factors.size());
    for (SymExpr& f : factors) {
        if (f.is(SymKind::Product)) {
            flat.insert(flat.end(), f.items().begin(), f.items().end());
        } else {
            flat.push_back(std::move(f));
        }
    }
    bool infinite = false, zero = false;
    for (const SymExpr& f : flat) {
        if (f.is(SymKind::Undefined)) return SymExpr::undefined();
        if (f.is(SymKind::ComplexInfinity)) infinite = true;
        if (f.is_zero()) zero = true;
    }
    // Zero times infinity has no value, so both flags are gathered over the full list before
    // either one decides.
    if (infinite) return zero ? SymExpr::undefined() : SymExpr::complex_infinity();
    if (zero) return SymExpr::integer(0);

    ExactNumber coefficient(1);
    std::map<SymExpr, std::vector<SymExpr>, SymLess> groups;
    for (const SymExpr& f : flat) {
        if (f.is_rational()) {
            coefficient *= f.value();
        } else if (f.is(SymKind::Power)) {
            // Powers are grouped by base so that their exponents can be added: x * x^2 collects 1
            // and 2 under x, which sum to 3. exp(a) is filed under the base e, so it merges with
            // powers of e.
            groups[f.base()].push_back(f.exponent());
        } else if (f.is(SymKind::Function) && f.function() == SymFn::Exp) {
            groups[SymExpr::e()].push_back(f.arg());
        } else {
            groups[f].push_back(SymExpr::integer(1));
        }
    }
    std::vector<SymExpr> out;
    out.reserve(groups.size());
    for (auto& [base, exponents] : groups) {
        SymExpr exponent = exponents.size() == 1 ? exponents[0] : sym_sum(std::move(exponents));
        SymExpr p = sym_pow_rational(base, exponent);
        switch (p.kind()) {
            // Adding exponents can leave a plain number, as with sqrt(2) * sqrt(2), whose
            // exponents sum to 1. Numbers go into the coefficient, so that a single one remains to
            // be placed in front.
            case SymKind::Rational: coefficient *= p.value(); break;
            case SymKind::Product:
                for (const SymExpr& g : p.items()) {
                    if (g.is_rational()) {
                        coefficient *= g.value();
                    } else {
                        out.push_back(g);
                    }
                }
                break;
            case SymKind::ComplexInfinity: return SymExpr::complex_infinity();
            case SymKind::Undefined: return SymExpr::undefined();
            default: out.push_back(std::move(p));
        }
    }
    // Input zeros were handled above, so this covers a zero that came out of a power.
    if (sgn(coefficient) == 0) return SymExpr::integer(0);
    sym_sort(out);
    if (out.empty()) return SymExpr::rational(std::move(coefficient));
    if (out.size() == 1) {
        if (coefficient == 1) return out[0];
        // A number is spread over a sum only when that sum is the sole factor. With other factors
        // beside it the product stays factored.
        if (out[0].is(SymKind::Sum)) return distribute_coefficient(coefficient, out[0]);
    }
    // Inserted after sorting so that it is the first factor whatever the order says, which
    // split_coefficient needs.
    if (coefficient != 1) out.insert(out.begin(), SymExpr::rational(std::move(coefficient)));
    return SymExpr::raw_product(std::move(out));
}

SymExpr sym_add(const SymExpr& a, const SymExpr& b) { return sym_sum({a, b}); }
// Subtraction and division have no node kind of their own: they become a factor of -1 and a power
// of -1, so the merging in sym_sum and sym_product applies to them as well.
SymExpr sym_sub(const SymExpr& a, const SymExpr& b) { return sym_sum({a, sym_neg(b)}); }
SymExpr sym_mul(const SymExpr& a, const SymExpr& b) { return sym_product({a, b}); }
SymExpr sym_neg(const SymExpr& x) { return sym_product({SymExpr::integer(-1), x}); }
SymExpr sym_div(const SymExpr& a, const SymExpr& b) {
    return sym_product({a, sym_pow_rational(b, SymExpr::integer(-1))});
}

}  // namespace quorin
