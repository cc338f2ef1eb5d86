/*
 * Builds an Engine from the JSON text of a pack. load_pack parses the text and hands kinds,
 * relations and procedures to their readers, which return either a filled record or a Failure that
 * ends the load at once. Plain fields go through small helpers that read a missing or wrongly
 * typed member as empty or as a fallback, whereas an expression that does not read, or a missing
 * list where pack_expr_list is used, refuses the pack. The parsed tree stays mutable, because
 * terms and forms are moved out of it at the end.
 */
#include "core/pack.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "base/textspan.hpp"
#include "runtime/number_text.hpp"
#include "symbolic/values.hpp"

namespace quorin {
namespace {

const JsonValue kNull;

// The reference points into object, or to the lasting kNull, so it must not outlive object. An
// absent member and an explicit null look the same to callers.
const JsonValue& member_or_null(const JsonValue& object, std::string_view key) {
    const JsonValue* v = object.is_object() ? object.find(key) : nullptr;
    return v ? *v : kNull;
}

// A value of another type, such as the text 'true', counts as absent and gives the fallback.
bool pack_bool(const JsonValue& object, std::string_view key, bool fallback) {
    const JsonValue& v = member_or_null(object, key);
    return v.is_bool() ? v.as_bool() : fallback;
}

// Only a JSON number bounds an input; an integer keeps its own digits, 1e400 bounds nothing.
std::optional<InputBound> read_bound(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    // The text is kept beside the double because the double may round: 9007199254740993 is held as
    // 9007199254740992, but its text keeps the final 3.
    if (auto n = v.as_i64()) return InputBound{static_cast<double>(*n), std::to_string(*n)};
    auto d = v.as_f64();
    if (!d) return std::nullopt;
    return InputBound{*d, float_repr(*d)};
}

// All decimal digits, optionally after one "+", within 64 bits: 2 is a count, 2.0 and -1 are not.
std::optional<std::uint64_t> read_count(const JsonValue& v) {
    if (!v.is_number()) return std::nullopt;
    std::string_view s = v.text();
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    for (const char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
    }
    std::uint64_t n = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
    // Only digits are left here, so the failure to expect is overflow: 18446744073709551615 is
    // read, one more is refused and the limit stays unset.
    if (ec != std::errc() || end != s.data() + s.size()) return std::nullopt;
    return n;
}

InputDecl read_input(const JsonValue& o) {
    InputDecl d;
    d.symbol = pack_text_field(o, "symbol");
    d.kind = pack_text_field(o, "kind");
    d.meaning = pack_text_field(o, "meaning");
    // An input is required unless the pack says otherwise; the other flags read here fall back to
    // false.
    d.required = pack_bool(o, "required", true);
    d.type = pack_text_field(o, "type");
    d.choices = pack_text_list(o, "choices");
    d.min = read_bound(member_or_null(o, "min"));
    d.max = read_bound(member_or_null(o, "max"));
    d.min_length = read_count(member_or_null(o, "min_length"));
    d.max_length = read_count(member_or_null(o, "max_length"));
    d.max_rows = read_count(member_or_null(o, "max_rows"));
    d.max_columns = read_count(member_or_null(o, "max_columns"));
    return d;
}

Result<Capability> read_procedure(const JsonValue& o) {
    Capability c;
    for (const JsonValue& input : member_or_null(o, "inputs").items()) c.inputs.push_back(read_input(input));
    for (const JsonValue& out : member_or_null(o, "outputs").items()) {
        OutputDecl d;
        d.symbol = pack_text_field(out, "symbol");
        d.kind = pack_text_field(out, "kind");
        d.meaning = pack_text_field(out, "meaning");
        // An output may lack an expression, but one that is present must read, or the whole
        // procedure is refused.
        const JsonValue& expr = member_or_null(out, "expr");
        if (!expr.is_null()) {
            auto e = expr_from_json(expr);
            if (!e) return e.error();
            d.expr = std::move(*e);
        }
        c.outputs.push_back(std::move(d));
    }
    for (const JsonValue& cond : member_or_null(o, "conditions").items()) {
        auto diff = expr_from_json(member_or_null(cond, "diff"));
        if (!diff) return diff.error();
        c.conditions.push_back(
            ConditionDecl{pack_text_field(cond, "text"), std::move(*diff), pack_text_field(cond, "op")});
    }
    for (const JsonValue& eq : member_or_null(o, "equations").items()) {
        auto lhs = expr_from_json(member_or_null(eq, "lhs"));
        if (!lhs) return lhs.error();
        auto rhs = expr_from_json(member_or_null(eq, "rhs"));
        if (!rhs) return rhs.error();
        c.equations.push_back(EquationDecl{std::move(*lhs), std::move(*rhs)});
    }
    c.key = pack_text_field(o, "key");
    c.name = pack_text_field(o, "name");
    c.method = pack_text_field(o, "method");
    c.primary = pack_text_field(o, "primary");
    c.structured_example = pack_text_field(o, "structured_example");
    c.topic = pack_text_field(o, "topic");
    c.assumptions = pack_text_list(o, "assumptions");
    c.keywords = pack_text_list(o, "keywords");
    c.templates = pack_text_list(o, "templates");
    c.questions = pack_text_list(o, "questions");
    c.native = pack_bool(o, "native", false);
    return c;
}

Result<QuantityKind> read_kind(const std::string& name, const JsonValue& o) {
    QuantityKind k;
    k.name = name;
    const std::vector<std::string> dim = pack_text_list(o, "dim");
    // Position decides the base dimension. Entries past kBaseDims are ignored, and a shorter list
    // leaves the rest at their initial value. Exponents must be written as texts, since
    // pack_text_list drops anything else and the later ones would move up a place.
    for (std::size_t i = 0; i < dim.size() && i < kBaseDims; ++i) {
        auto e = parse_exponent(dim[i]);
        if (!e) return Failure{"bad dimension of " + name};
        k.dim[i] = *e;
    }
    k.unit = pack_text_field(o, "unit");
    // True makes the formula branch leave out a unit's offset, so 5 °C is read as 5 K rather than
    // 278.15 K.
    k.difference = pack_bool(o, "difference", false);
    return k;
}

// A decimal double: an optional sign, digits with an optional point and exponent, or
// "inf", "infinity" and "nan" in any letter case.
std::optional<double> read_double(std::string_view s) {
    // from_chars also accepts the form nan(...), which the test for an opening bracket rules out.
    if (s.empty() || s.find('(') != std::string_view::npos) return std::nullopt;
    std::string_view body = s;
    bool negative = false;
    // The sign is taken off by hand because from_chars does not accept a leading plus. A second
    // sign must then be refused, or '+-5' would be read as -5.
    if (body.front() == '+' || body.front() == '-') {
        negative = body.front() == '-';
        body.remove_prefix(1);
    }
    if (body.empty() || body.front() == '+' || body.front() == '-') return std::nullopt;
    if (body.size() > 1 && body[0] == '0' && (body[1] == 'x' || body[1] == 'X')) return std::nullopt;
    double d = 0;
    auto [end, ec] = std::from_chars(body.data(), body.data() + body.size(), d);
    // The whole text must be used up, so '3 km' is refused. This also holds for a number out of
    // range, for which from_chars still reports where it ended.
    if (end != body.data() + body.size()) return std::nullopt;
    if (ec == std::errc::result_out_of_range) {
        // from_chars leaves d unchanged when the value is out of range, so strtod settles it:
        // 1e400 becomes infinity and 1e-400 shrinks to about 0. It needs the copy because a
        // string_view need not end in a null character.
        d = std::strtod(std::string(body).c_str(), nullptr);
    } else if (ec != std::errc()) {
        return std::nullopt;
    }
    return negative ? -d : d;
}

// Three results are possible: a Failure for a default that cannot be read, an empty optional where
// the entry has none, and the default itself. The value may be a JSON number or a text, so ' 2.5 '
// is read as 2.5.
Result<std::optional<QuantityDefault>> read_default(const JsonValue& entry, const std::string& relation_key) {
    const JsonValue& o = member_or_null(entry, "default");
    if (!o.is_object()) return std::optional<QuantityDefault>{};
    QuantityDefault d;
    const JsonValue& value = member_or_null(o, "value");
    if (value.is_number()) {
        d.value = value.as_f64().value_or(0.0);
    } else if (value.is_string()) {
        const std::string_view text = trim_unicode_white_space(value.text());
        if (text.empty()) return Failure{"cannot parse float from empty string"};
        auto x = read_double(text);
        if (!x) return Failure{"invalid float literal"};
        d.value = *x;
    } else {
        return Failure{relation_key + ": bad default"};
    }
    d.unit = pack_text_field(o, "unit");
    if (const JsonValue& a = member_or_null(o, "assumption"); a.is_string()) d.assumption = a.text();
    d.unless = pack_text_list(o, "unless");
    return std::optional<QuantityDefault>{std::move(d)};
}

// alt and variants are optional and passed over when of another type, while terms and
// bounded_terms must be lists. The first expression that fails to read fails the variant, and with
// it the relation and the pack.
Result<FormVariant> read_form_variant(const JsonValue& o) {
    FormVariant v;
    if (const JsonValue& alt = member_or_null(o, "alt"); alt.is_object()) {
        auto e = expr_from_json(alt);
        if (!e) return e.error();
        v.alt = std::move(*e);
    }
    if (const JsonValue& variants = member_or_null(o, "variants"); variants.is_array()) {
        auto list = expr_list_from_json(variants);
        if (!list) return list.error();
        v.variants = std::move(*list);
    }
    auto form = expr_from_json(member_or_null(o, "form"));
    if (!form) return form.error();
    v.form = std::move(*form);
    auto terms = pack_expr_list(o.is_object() ? o.find("terms") : nullptr);
    if (!terms) return terms.error();
    v.terms = std::move(*terms);
    auto bounded = pack_expr_list(o.is_object() ? o.find("bounded_terms") : nullptr);
    if (!bounded) return bounded.error();
    v.bounded_terms = std::move(*bounded);
    return v;
}

}  // namespace

// Absent and wrongly typed fields both come back empty, so a caller that has to tell absence from
// an empty text must look at the member itself, as read_default does for the assumption.
std::string pack_text_field(const JsonValue& object, std::string_view key) {
    const JsonValue& v = member_or_null(object, key);
    return v.is_string() ? v.text() : std::string();
}

std::vector<std::string> pack_text_list(const JsonValue& object, std::string_view key) {
    std::vector<std::string> out;
    for (const JsonValue& item : member_or_null(object, key).items()) {
        if (item.is_string()) out.push_back(item.text());
    }
    return out;
}

// Stricter than pack_text_list: a missing member, passed as a null pointer, is a failure and not
// an empty list.
Result<std::vector<Expr>> pack_expr_list(const JsonValue* value) {
    if (value == nullptr || !value->is_array()) return Failure{"expected a list"};
    return expr_list_from_json(*value);
}

Result<Relation> relation_reader(const JsonValue& element) {
    Relation r;
    const JsonValue& symbols = member_or_null(element, "symbols");
    if (!symbols.is_object()) return Failure{"no symbols"};
    const std::string key = pack_text_field(element, "key");
    // The order list decides which symbols become quantities and in what sequence; a symbol it
    // leaves out is not loaded. Messages and example calls list the quantities in this sequence.
    for (const std::string& name : pack_text_list(element, "order")) {
        const auto position = symbols.position(name);
        // Built-in data names only quantities it defines; a pack that does not is refused
        // here rather than stopping the process.
        if (!position) return Failure{key + ": no symbol " + name};
        const JsonValue& entry = symbols.members()[*position].second;
        Quantity q;
        q.name = name;
        auto def = read_default(entry, key);
        if (!def) return def.error();
        q.default_value = std::move(*def);
        q.role = pack_text_field(entry, "role");
        if (q.role.empty()) q.role = "plain";
        q.sign = pack_text_field(entry, "sign");
        if (q.sign.empty()) q.sign = "any";
        q.kind = pack_text_field(entry, "kind");
        q.desc = pack_text_field(entry, "desc");
        r.quantities.push_back(std::move(q));
    }
    const JsonValue& forms = member_or_null(element, "forms");
    if (!forms.is_object()) return Failure{"no forms"};
    for (const auto& [name, variants] : forms.members()) {
        if (!variants.is_array()) return Failure{"bad forms"};
        std::vector<FormVariant> list;
        for (const JsonValue& v : variants.items()) {
            auto fv = read_form_variant(v);
            if (!fv) return fv.error();
            list.push_back(std::move(*fv));
        }
        r.forms[name] = std::move(list);
    }
    r.key = key;
    r.name = pack_text_field(element, "name");
    r.equation = pack_text_field(element, "equation");
    r.lhs = pack_text_field(element, "lhs");
    r.assumptions = pack_text_list(element, "assumptions");
    r.requires_ = pack_text_list(element, "requires");
    r.excludes = pack_text_list(element, "excludes");
    // A pack has to state this outright: with the fallback of false, root_answer does not report a
    // root of the relation as solved.
    r.dimensions_consistent = pack_bool(element, "dimensions_consistent", false);
    auto residual_terms = pack_expr_list(element.is_object() ? element.find("residual_terms") : nullptr);
    if (!residual_terms) return residual_terms.error();
    r.residual_terms = std::move(*residual_terms);
    auto residual_bounded = pack_expr_list(element.is_object() ? element.find("residual_bounded") : nullptr);
    if (!residual_bounded) return residual_bounded.error();
    r.residual_bounded = std::move(*residual_bounded);
    r.family = pack_text_field(element, "family");
    r.examples = pack_text_list(element, "examples");
    return r;
}

// Kinds must be an object and relations a list, or the pack is refused. A failure in one of their
// entries abandons the engine built so far, so a caller gets a finished engine or none.
Result<Engine> load_pack(std::string_view pack_text) {
    JsonParsed parsed = json_parse(pack_text);
    if (parsed.error) return Failure{parsed.error->message()};
    // Not const: the terms and forms are moved out of the parsed tree rather than copied.
    JsonValue& root = parsed.value;
    // The runtime reaches symbolic values only through the table that the algebra installs.
    install_symbolic();
    Engine engine;

    const JsonValue& kinds = member_or_null(root, "kinds");
    if (!kinds.is_object()) return Failure{"no kinds"};
    for (const auto& [name, entry] : kinds.members()) {
        auto kind = read_kind(name, entry);
        if (!kind) return kind.error();
        // A kind named twice keeps its later definition.
        engine.kinds.insert_or_assign(name, std::move(*kind));
    }

    const JsonValue& relations = member_or_null(root, "relations");
    if (!relations.is_array()) return Failure{"no relations"};
    for (const JsonValue& element : relations.items()) {
        auto relation = relation_reader(element);
        if (!relation) return relation.error();
        engine.formulas.push_back(std::move(*relation));
    }

    for (const JsonValue& element : member_or_null(root, "procedures").items()) {
        auto capability = read_procedure(element);
        if (!capability) return capability.error();
        engine.procedures.push_back(std::move(*capability));
    }

    if (const JsonValue& labels = member_or_null(root, "labels"); labels.is_object()) {
        for (const auto& [key, pair] : labels.members()) {
            // Labels are read leniently: an entry that is not a pair is skipped, and a half that
            // is not a text becomes empty while the other is kept.
            if (!pair.is_array() || pair.size() != 2) continue;
            const JsonValue& a = pair.items()[0];
            const JsonValue& b = pair.items()[1];
            engine.labels.insert_or_assign(key, std::make_pair(a.is_string() ? a.text() : std::string(),
                                                               b.is_string() ? b.text() : std::string()));
        }
    }

    engine.model = pack_text_field(root, "model");
    engine.distribution = pack_text_field(root, "distribution");
    engine.version = pack_text_field(root, "version");
    // The moves come last, because these members must not be read from the tree afterwards. terms
    // is taken whatever its type, forms only when it is a list.
    if (JsonValue* terms = root.is_object() ? root.find("terms") : nullptr) engine.terms = std::move(*terms);
    if (JsonValue* forms = root.is_object() ? root.find("forms") : nullptr; forms && forms->is_array()) {
        engine.forms = std::move(forms->items());
    }
    return engine;
}

}  // namespace quorin
