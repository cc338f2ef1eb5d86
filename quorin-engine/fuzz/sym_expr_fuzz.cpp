// libFuzzer target: any text given to the expression reader gives an expression or a message,
// and the operations on a read expression (printing, numeric value, expansion, derivatives,
// substitution, polynomials) finish with canonical results.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "symbolic/reader.hpp"
#include "symbolic/rewrite.hpp"
#include "symbolic/values.hpp"

namespace {

using quorin::SymExpr;
using quorin::SymKind;

// A sum is canonical: two or more terms, none a sum or infinite, at most one rational and
// that one first and non-zero, and building it again changes nothing.
void check_canonical(const SymExpr& x) {
    switch (x.kind()) {
        case SymKind::Sum: {
            auto t = x.items();
            if (t.size() < 2) std::abort();
            for (std::size_t i = 0; i < t.size(); ++i) {
                if (t[i].is(SymKind::Sum) || t[i].is_infinite_or_undefined()) std::abort();
                if (t[i].is_rational() && (i != 0 || t[i].is_zero())) std::abort();
                if (i && quorin::sym_cmp(t[i - 1], t[i]) > 0) std::abort();
                check_canonical(t[i]);
            }
            if (!quorin::sym_eq(quorin::sym_sum(std::vector<SymExpr>(t.begin(), t.end())), x)) std::abort();
            return;
        }
        case SymKind::Product:
            if (x.items().size() < 2) std::abort();
            for (const SymExpr& f : x.items()) {
                if (f.is(SymKind::Product) || f.is_zero() || f.is_infinite_or_undefined()) std::abort();
                check_canonical(f);
            }
            return;
        case SymKind::Power:
            if (x.exponent().is_zero() || x.exponent().is_one() || x.base().is_one()) std::abort();
            check_canonical(x.base());
            check_canonical(x.exponent());
            return;
        case SymKind::Function: check_canonical(x.arg()); return;
        default: return;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = quorin::parse_sym_expr(text);
    if (read.index() == 1) {
        if (std::get<1>(read).empty()) std::abort();
        return 0;
    }
    const SymExpr& e = std::get<0>(read);
    if (quorin::expr_is_undefined(e)) std::abort();
    check_canonical(e);
    if (!quorin::sym_eq(e, e) || quorin::sym_cmp(e, e) != 0) std::abort();
    if (quorin::sym_to_text(e).empty()) std::abort();
    (void)quorin::sym_to_f64(e, quorin::no_symbol_values());
    (void)quorin::numeric_value_with(e, quorin::no_symbol_values());
    check_canonical(quorin::expand_expr(e));
    check_canonical(quorin::sym_diff(e, "x"));
    const quorin::Substitution subs[] = {{"x", quorin::sym_add(SymExpr::symbol("y"), SymExpr::integer(1))}};
    check_canonical(quorin::substitute_symbols(e, subs));
    const quorin::PyValue poly_args[] = {quorin::sym_value(e), quorin::py_str_from("x")};
    (void)quorin::sym_call("Poly", poly_args);
    const quorin::PyValue diff_args[] = {quorin::sym_value(e), quorin::py_str_from("x"),
                                         quorin::py_int(static_cast<std::int64_t>(size % 8))};
    auto d = quorin::sym_call("diff", diff_args);
    if (d.ok()) check_canonical(quorin::sym_of(*d));
    return 0;
}
