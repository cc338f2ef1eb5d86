// libFuzzer target: any text given to the pack reader gives an Engine or a message; every
// expression of a pack that reads is then evaluated and analysed.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "core/expr.hpp"
#include "core/pack.hpp"

namespace {

// Most results are thrown away: the point is that no call crashes, whatever expression the pack
// holds and even if it names a quantity without a value.
void exercise(const quorin::Expr& e, const quorin::QuantityValues& values) {
    (void)quorin::eval_complex(e, values);
    auto bounded = quorin::eval_expr(e, values);
    // Aborts on a negative error bound only. A NaN bound fails the first comparison as well, but
    // it is not equal to itself, so the last test lets it pass.
    if (bounded.ok() && !(bounded->err >= 0.0) && bounded->err == bounded->err) std::abort();
    (void)quorin::log10_magnitude(e, values);
    (void)quorin::sign_of(e, values);
    (void)quorin::is_reliable(e, values);
    (void)quorin::contains_log1p(e);
}

void exercise_all(const std::vector<quorin::Expr>& list, const quorin::QuantityValues& values) {
    for (const quorin::Expr& e : list) exercise(e, values);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto engine = quorin::load_pack(text);
    if (!engine.ok()) {
        // A pack may be refused, but not without saying why.
        if (engine.error().message.empty()) std::abort();
        return 0;
    }
    for (const quorin::Relation& r : engine->formulas) {
        quorin::QuantityValues values;
        double v = 0.5;
        // Gives the quantities values of alternating sign and growing size: -0.875, 1.53125, about
        // -2.68 and so on. This reaches negative arguments as well as positive ones.
        for (const quorin::Quantity& q : r.quantities) values[q.name] = (v *= -1.75);
        exercise_all(r.residual_terms, values);
        exercise_all(r.residual_bounded, values);
        for (const auto& [name, variants] : r.forms) {
            for (const quorin::FormVariant& f : variants) {
                exercise(f.form, values);
                // The alternative form is optional and must be tested before it is dereferenced.
                if (f.alt) exercise(*f.alt, values);
                exercise_all(f.variants, values);
                exercise_all(f.terms, values);
                (void)quorin::residual_at(f.terms, values, name, 2.5);
            }
        }
    }
    // Procedures are evaluated with x and y alone, so an expression that uses another name also
    // exercises the handling of a missing value.
    const quorin::QuantityValues none{{"x", 0.25}, {"y", -3.0}};
    for (const quorin::Capability& c : engine->procedures) {
        for (const quorin::OutputDecl& o : c.outputs) {
            if (o.expr) exercise(*o.expr, none);
        }
        for (const quorin::ConditionDecl& cond : c.conditions) exercise(cond.diff, none);
        for (const quorin::EquationDecl& eq : c.equations) {
            exercise(eq.lhs, none);
            exercise(eq.rhs, none);
        }
    }
    return 0;
}
