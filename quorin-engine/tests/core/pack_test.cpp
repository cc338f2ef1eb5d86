/*
 * Checks the pack reader from JSON text to a filled Engine, and the message it gives for a pack it
 * refuses. Small builders wrap a single procedure or relation in the least pack that holds it, so
 * a case shows only the members it is about. The error tables pin which defect is named when
 * several are present, and so the order in which the reader looks. The remaining tests load a good
 * pack and compare fields, with much attention to members of the wrong type, which are often
 * dropped or defaulted instead of refused.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/pack.hpp"

namespace quorin {
namespace {

// A pack around one procedure element, or around one relations element.
std::string with_procedure(const std::string& procedure) {
    // The text goes between the list brackets as it is, so a caller can pass several elements
    // separated by commas.
    return R"({"kinds": {}, "relations": [], "procedures": [)" + procedure + "]}";
}

std::string with_relation(const std::string& relation) {
    // There is no "procedures" member at all, so these packs also rely on it being optional.
    return R"({"kinds": {"length": {"dim": ["0", "1"], "unit": "m"}}, "relations": [)" + relation + "]}";
}

// A relation that reads, with `extra` members spliced in front (earlier members win a lookup).
std::string relation(const std::string& extra) {
    // A non-empty extra must end with a comma, since the fixed members follow directly. Because
    // the earlier of two equal names wins, passing "forms": [], replaces the good forms below and
    // leaves the rest of the relation readable.
    return "{" + extra + R"("key": "ohm", "symbols": {"V": {}, "I": {}}, "order": ["V", "I"],
              "forms": {"V": [{"form": {"s": "I"}, "terms": [], "bounded_terms": []}]},
              "residual_terms": [], "residual_bounded": []})";
}

Engine load(const std::string& text) {
    auto engine = load_pack(text);
    // The error is read only on failure, as a good result holds none. The check is non-fatal, so a
    // refused pack yields an empty Engine and the caller's own assertions go on from there.
    EXPECT_TRUE(engine.ok()) << (engine.ok() ? "" : engine.error().message);
    return engine.ok() ? std::move(*engine) : Engine{};
}

// The message is compared in full, so a change of wording in the reader shows up here.
struct PackErrorCase {
    std::string text;
    std::string message;
};

class PackErrors : public ::testing::TestWithParam<PackErrorCase> {};

TEST_P(PackErrors, FirstDefectIsTheMessage) {
    auto engine = load_pack(GetParam().text);
    // Fatal, because the next line reads the error, which exists only when loading failed.
    ASSERT_FALSE(engine.ok()) << GetParam().text;
    EXPECT_EQ(engine.error().message, GetParam().message) << GetParam().text;
}

// Several cases hold more than one defect to fix the order of checks. A pack with "relations": 3
// and no kinds reports the kinds, and a bad dimension is reported although "relations" is absent.
// In "dim", a zero denominator and a decimal inside a fraction are refused, though "0.5" alone is
// a valid exponent. The last case has a bad number in lhs and no rhs, and lhs is the one named.
INSTANTIATE_TEST_SUITE_P(
    Reader, PackErrors,
    ::testing::Values(
        PackErrorCase{"{}", "no kinds"}, PackErrorCase{R"({"kinds": [], "relations": []})", "no kinds"},
        PackErrorCase{R"({"relations": 3})", "no kinds"}, PackErrorCase{R"([])", "no kinds"},
        PackErrorCase{R"({"kinds": {}})", "no relations"},
        PackErrorCase{R"({"kinds": {}, "relations": {}})", "no relations"},
        PackErrorCase{R"({"kinds": {"len": {"dim": ["m"]}}, "relations": []})", "bad dimension of len"},
        PackErrorCase{R"({"kinds": {"a": {"dim": ["1"]}, "b": {"dim": ["0", "1/0"]}}})", "bad dimension of b"},
        // Kinds are read before relations are looked at.
        PackErrorCase{R"({"kinds": {"x": {"dim": ["1.5/2"]}}})", "bad dimension of x"},
        PackErrorCase{with_procedure(R"({"outputs": [{"symbol": "y", "expr": 3}]})"),
                      "an expression node must be an object"},
        PackErrorCase{with_procedure(R"({"outputs": [{"expr": {"k": "tau"}}]})"), "unknown constant tau"},
        PackErrorCase{with_procedure(R"({"conditions": [{"text": "x > 0", "op": ">"}]})"),
                      "an expression node must be an object"},
        PackErrorCase{with_procedure(R"({"equations": [{"lhs": {"s": "x"}, "rhs": {"f": "Sin", "a": []}}]})"),
                      "unsupported function Sin"},
        PackErrorCase{with_procedure(R"({"equations": [{"lhs": {"n": "x"}}]})"), "bad number"}));

// Members that fail here stop the whole pack. Within a form, a bad "alt" is named before the
// missing "terms", and a missing "form" before the missing "bounded_terms". The default cases
// replace "symbols" and so lose I, which "order" still names; V comes first in "order", so its
// default is what gets reported. A default of blanks and tabs counts as empty, which shows that
// the text is trimmed before it is parsed.
INSTANTIATE_TEST_SUITE_P(
    Relations, PackErrors,
    ::testing::Values(
        PackErrorCase{with_relation(R"({"order": [], "forms": {}, "residual_terms": [], "residual_bounded": []})"),
                      "no symbols"},
        PackErrorCase{with_relation(R"(5)"), "no symbols"},
        PackErrorCase{with_relation(relation(R"("forms": [],)")), "no forms"},
        PackErrorCase{with_relation(relation(R"("forms": {"V": {}},)")), "bad forms"},
        PackErrorCase{with_relation(relation(R"("forms": {"V": [{"form": {"s": "I"}}]},)")), "expected a list"},
        PackErrorCase{with_relation(relation(R"("forms": {"V": [{"terms": []}]},)")),
                      "an expression node must be an object"},
        PackErrorCase{with_relation(relation(R"("forms": {"V": [{"alt": {"k": "tau"}, "form": {"n": 1}}]},)")),
                      "unknown constant tau"},
        PackErrorCase{with_relation(relation(R"("residual_terms": {},)")), "expected a list"},
        PackErrorCase{with_relation(relation(R"("residual_bounded": [{"q": [1]}],)")), "bad list"},
        PackErrorCase{with_relation(R"({"symbols": {}, "forms": {}, "residual_terms": []})"), "expected a list"},
        PackErrorCase{with_relation(relation(R"("symbols": {"V": {"default": {"value": true}}},)")),
                      "ohm: bad default"},
        PackErrorCase{with_relation(relation(R"("symbols": {"V": {"default": {"unit": "V"}}},)")), "ohm: bad default"},
        PackErrorCase{with_relation(relation(R"("symbols": {"V": {"default": {"value": "abc"}}},)")),
                      "invalid float literal"},
        PackErrorCase{with_relation(relation(R"("symbols": {"V": {"default": {"value": "1_000"}}},)")),
                      "invalid float literal"},
        PackErrorCase{with_relation(relation(R"("symbols": {"V": {"default": {"value": " \t "}}},)")),
                      "cannot parse float from empty string"},
        // A name in "order" that "symbols" lacks is refused instead of stopping the process.
        PackErrorCase{with_relation(relation(R"("order": ["V", "R"],)")), "ohm: no symbol R"}));

TEST(PackReader, JsonFaultsCarryTheirPlace) {
    auto engine = load_pack("{\n  \"kinds\": {},\n  \"relations\": [] ,\n}");
    ASSERT_FALSE(engine.ok());
    EXPECT_NE(engine.error().message.find(" at line 4 column 1"), std::string::npos) << engine.error().message;
    // A complete object followed by more text is refused, not cut off at its end.
    EXPECT_FALSE(load_pack(R"({"kinds": {}, "relations": []} x)").ok());
    EXPECT_FALSE(load_pack("").ok());
}

TEST(PackReader, IdentityTermsFormsAndLabels) {
    // "skipped" is no member the reader knows and must not disturb the load. The labels mix good
    // and bad shapes to show which of them survive.
    Engine e = load(R"({"model": "m", "distribution": "d", "version": "1.5.0", "kinds": {}, "relations": [],
        "terms": {"sign": [1, 2]}, "forms": [{"q": "a"}, 3], "skipped": {"anything": [1, {}]},
        "labels": {"one": ["a", 5], "short": ["a"], "flat": "x", "two": ["b", "c"]}})");
    EXPECT_EQ(e.model, "m");
    EXPECT_EQ(e.distribution, "d");
    EXPECT_EQ(e.version, "1.5.0");
    ASSERT_TRUE(e.terms.is_object());
    EXPECT_EQ(json_write(e.terms), R"({"sign":[1,2]})");
    ASSERT_EQ(e.forms.size(), 2u);
    // Top-level forms are kept as raw JSON, so even a bare 3 stays an element.
    EXPECT_EQ(json_write(e.forms[1]), "3");
    // Only lists of two elements survive: "short" has one and "flat" is a string, so both are
    // dropped. In "one" the second element is a number, and it reads as an empty text.
    EXPECT_EQ(e.labels.size(), 2u);
    EXPECT_EQ(e.labels.at("one"), std::make_pair(std::string("a"), std::string()));
    EXPECT_EQ(e.labels.at("two"), std::make_pair(std::string("b"), std::string("c")));
    // The pack text does not set these two; they are still null after a load.
    EXPECT_EQ(e.compute, nullptr);
    EXPECT_EQ(e.figures, nullptr);

    Engine bare = load(R"({"kinds": {}, "relations": [], "model": 7})");
    EXPECT_TRUE(bare.terms.is_null());
    // A model of the wrong type reads as empty instead of failing the pack.
    EXPECT_EQ(bare.model, "");
    EXPECT_TRUE(bare.forms.empty());
    EXPECT_TRUE(bare.procedures.empty());
}

TEST(PackReader, KindDimensions) {
    // The kinds cover negative, fractional and decimal exponents, a skipped number, and a list
    // longer than the dimension has room for.
    Engine e = load(R"({"kinds": {
        "speed": {"dim": ["0", "1", "-1"], "unit": "m/s"},
        "root": {"dim": ["1/2"]}, "half": {"dim": ["0.5"]},
        "skips": {"dim": [2, "1"], "difference": true},
        "ninth": {"dim": ["0", "0", "0", "0", "0", "0", "0", "0", "m"], "difference": "yes"}
      }, "relations": []})");
    ASSERT_EQ(e.kinds.size(), 5u);
    const QuantityKind& speed = e.kinds.at("speed");
    EXPECT_EQ(speed.name, "speed");
    EXPECT_EQ(speed.unit, "m/s");
    EXPECT_EQ(speed.dim[1], (Exponent{1, 1}));
    EXPECT_EQ(speed.dim[2], (Exponent{-1, 1}));
    // Three exponents were written, and the positions after them are filled with 0/1.
    EXPECT_EQ(speed.dim[7], (Exponent{0, 1}));
    EXPECT_FALSE(speed.difference);
    EXPECT_EQ(e.kinds.at("root").dim[0], (Exponent{1, 2}));
    // A decimal becomes a reduced fraction, so "0.5" and "1/2" compare equal.
    EXPECT_EQ(e.kinds.at("half").dim[0], (Exponent{1, 2}));
    // The skipped 2 does not hold its place either: the "1" after it moves to index 0.
    EXPECT_EQ(e.kinds.at("skips").dim[0], (Exponent{1, 1}));  // numbers are skipped like any non-string
    EXPECT_TRUE(e.kinds.at("skips").difference);
    // Only a JSON true sets the flag, so "yes" leaves it off. The ninth entry, "m", would be a bad
    // dimension in an earlier place, but here it does not stop the load.
    EXPECT_FALSE(e.kinds.at("ninth").difference);
    EXPECT_EQ(e.kinds.at("ninth").unit, "");
}

TEST(PackReader, DeclaredInputs) {
    // Each input tries another set of odd bounds. A bound or length that cannot be used is left
    // unset and the pack still loads, so the checks below tell "absent" from "zero".
    Engine e = load(with_procedure(R"({"key": "k", "native": true, "inputs": [
        {"symbol": "a", "kind": "number", "meaning": "first", "type": "number", "min": 0, "max": 0.5},
        {"symbol": "b", "required": false, "min": 1e400, "max": "1", "min_length": 2, "max_length": 2.0},
        {"symbol": "c", "required": "no", "min": -3, "max": 5.0, "min_length": -1, "max_length": 1e3,
         "choices": ["x", 1, "y"], "choice_names": {"y": ["why", 2], "z": ["zed"]}},
        {"symbol": "d", "min": 9223372036854775808, "max": -9223372036854775808, "min_length": 18446744073709551615,
         "max_length": 18446744073709551616},
        {"symbol": "e", "min": 1e-7, "max": 1.5e300},
        {"symbol": "f", "choices": ["p"], "choice_names": ["p"]},
        7
      ]})"));
    // Fatal, because the lines below index into the lists.
    ASSERT_EQ(e.procedures.size(), 1u);
    const auto& in = e.procedures[0].inputs;
    ASSERT_EQ(in.size(), 7u);

    EXPECT_EQ(in[0].symbol, "a");
    EXPECT_EQ(in[0].kind, "number");
    EXPECT_EQ(in[0].meaning, "first");
    EXPECT_EQ(in[0].type, "number");
    EXPECT_TRUE(in[0].required);
    ASSERT_TRUE(in[0].min && in[0].max);
    EXPECT_EQ(in[0].min->value, 0.0);
    // A bound keeps a text beside its double, so the integer 0 shows as "0" and not as "0.0".
    EXPECT_EQ(in[0].min->text, "0");
    EXPECT_EQ(in[0].max->value, 0.5);
    EXPECT_EQ(in[0].max->text, "0.5");
    EXPECT_FALSE(in[0].min_length);

    EXPECT_FALSE(in[1].required);
    // 1e400 is not finite and "1" is a string, so neither becomes a bound.
    EXPECT_FALSE(in[1].min);
    EXPECT_FALSE(in[1].max);
    EXPECT_EQ(in[1].min_length, 2u);
    // Lengths must be written as integers: 2 is taken, but 2.0 is not, though both are whole.
    EXPECT_FALSE(in[1].max_length);

    // Only a JSON false makes an input optional, so "no" leaves it required.
    EXPECT_TRUE(in[2].required);
    EXPECT_EQ(in[2].min->text, "-3");
    EXPECT_EQ(in[2].max->value, 5.0);
    EXPECT_EQ(in[2].max->text, "5.0");
    // A negative length and one written as 1e3 are both left unset.
    EXPECT_FALSE(in[2].min_length);
    EXPECT_FALSE(in[2].max_length);
    // The 1 between the two strings is dropped, and the order of the others is kept.
    EXPECT_EQ(in[2].choices, (std::vector<std::string>{"x", "y"}));
    // Members the reader does not know ("choice_names") are ignored.
    EXPECT_EQ(in[5].choices, (std::vector<std::string>{"p"}));

    EXPECT_EQ(in[3].min->value, 9223372036854775808.0);
    // One past INT64_MAX no longer fits a signed integer, so its text is that of the double. The
    // lowest signed value still fits and keeps all its digits in the next check.
    EXPECT_EQ(in[3].min->text, "9.223372036854776e+18");
    EXPECT_EQ(in[3].max->text, "-9223372036854775808");
    // Lengths reach up to 2^64 - 1, and the next integer, 2^64, leaves the length unset.
    EXPECT_EQ(in[3].min_length, 18446744073709551615u);
    EXPECT_FALSE(in[3].max_length);

    // The text is rebuilt from the double with an exponent of at least two digits and an explicit
    // sign, so it differs from the written 1e-7.
    EXPECT_EQ(in[4].min->text, "1e-07");
    EXPECT_EQ(in[4].max->text, "1.5e+300");

    // An element that is not an object is an input with nothing declared, required by default.
    EXPECT_EQ(in[6].symbol, "");
    EXPECT_TRUE(in[6].required);
}

TEST(PackReader, ProcedureFields) {
    // The text holds two elements, a full procedure and a plain string, so this test covers the
    // fields and the fallback together.
    Engine e = load(with_procedure(R"({"key": "beta", "name": "Beta", "method": "conjugate", "primary": "mean",
        "structured_example": "a=1", "topic": "t", "assumptions": ["iid", 3], "keywords": ["k"],
        "templates": ["what is {a}"], "questions": ["q?"], "native": true,
        "inputs": [{"symbol": "k", "meaning": "number of successes", "other_names": ["heads", 7, "hits"],
                    "role": "count of successes"},
                   {"symbol": "n", "other_names": "tosses", "role": ["count of trials"]}],
        "outputs": [{"symbol": "mean", "kind": "number", "meaning": "m", "expr": null, "other_names": ["average"],
                     "role": "estimate"},
                    {"symbol": "sd", "expr": {"^": [{"s": "v"}, {"q": [1, 2]}]}}, {"symbol": "bare"}],
        "conditions": [{"text": "a > 0", "diff": {"s": "a"}, "op": ">"}],
        "equations": [{"lhs": {"s": "y"}, "rhs": {"n": 2}}]}, "not an object")"));
    ASSERT_EQ(e.procedures.size(), 2u);
    const Capability& c = e.procedures[0];
    EXPECT_EQ(c.key, "beta");
    EXPECT_EQ(c.name, "Beta");
    EXPECT_EQ(c.method, "conjugate");
    EXPECT_EQ(c.primary, "mean");
    EXPECT_EQ(c.structured_example, "a=1");
    EXPECT_EQ(c.topic, "t");
    // The 3 in the list is dropped, as non-strings are in the other string lists here.
    EXPECT_EQ(c.assumptions, (std::vector<std::string>{"iid"}));
    EXPECT_EQ(c.keywords, (std::vector<std::string>{"k"}));
    EXPECT_EQ(c.templates.size(), 1u);
    EXPECT_EQ(c.questions.size(), 1u);
    EXPECT_TRUE(c.native);
    // Members the reader does not know ("other_names", "role") are ignored.
    ASSERT_EQ(c.inputs.size(), 2u);
    EXPECT_EQ(c.inputs[0].meaning, "number of successes");
    EXPECT_EQ(c.inputs[1].symbol, "n");
    ASSERT_EQ(c.outputs.size(), 3u);
    EXPECT_EQ(c.outputs[0].meaning, "m");
    // An explicit null counts as no expression, the same as leaving "expr" out, as the third
    // output does. Any other value that is not an object is refused.
    EXPECT_FALSE(c.outputs[0].expr);
    ASSERT_TRUE(c.outputs[1].expr);
    EXPECT_EQ(c.outputs[1].expr->kind, ExprKind::Power);
    EXPECT_FALSE(c.outputs[2].expr);
    ASSERT_EQ(c.conditions.size(), 1u);
    EXPECT_EQ(c.conditions[0].op, ">");
    EXPECT_EQ(c.conditions[0].diff.name, "a");
    ASSERT_EQ(c.equations.size(), 1u);
    EXPECT_EQ(c.equations[0].rhs.x, 2.0);

    // A procedure that is not an object becomes one with empty fields, so it still takes its place
    // in the list.
    const Capability& empty = e.procedures[1];
    EXPECT_EQ(empty.key, "");
    EXPECT_TRUE(empty.inputs.empty());
    EXPECT_FALSE(empty.native);
}

TEST(RelationReader, QuantitiesDefaultsAndForms) {
    // "order" names V twice and leaves out "unused". The default of "unused" would be refused if
    // it were read, so a successful load shows that only symbols named in "order" are looked at.
    Engine e = load(with_relation(R"({"key": "ohm", "name": "Ohm's law", "equation": "V = I R", "lhs": "V",
        "symbols": {
          "V": {"role": "", "kind": "voltage", "desc": "volts", "default": {"value": " 3 ", "unit": "V",
                "assumption": "typical", "unless": ["given", 1]}},
          "I": {"role": "target", "sign": "positive", "default": 2},
          "R": 4,
          "P": {"default": {"value": 1e999}},
          "unused": {"default": {"value": true}}
        },
        "order": ["V", "I", "R", "P", "V"],
        "forms": {
          "V": [{"alt": "ignored", "variants": {}, "form": {"*": [{"s": "I"}, {"s": "R"}]}, "terms": [{"s": "V"}],
                 "bounded_terms": []}],
          "I": [{"alt": {"s": "V"}, "variants": [{"n": 1}, {"n": 2}], "form": {"s": "V"}, "terms": [],
                 "bounded_terms": [{"n": 0}]}],
          "R": []
        },
        "assumptions": ["ohmic"], "requires": ["a"], "excludes": ["b"], "family": "circuits",
        "examples": ["x"], "dimensions_consistent": true,
        "residual_terms": [{"s": "V"}], "residual_bounded": []})"));
    ASSERT_EQ(e.formulas.size(), 1u);
    const Relation& r = e.formulas[0];
    EXPECT_EQ(r.key, "ohm");
    EXPECT_EQ(r.name, "Ohm's law");
    EXPECT_EQ(r.equation, "V = I R");
    EXPECT_EQ(r.lhs, "V");
    // One quantity per entry of "order", with the repeated V giving a fifth, not one per symbol.
    ASSERT_EQ(r.quantities.size(), 5u);

    const Quantity& v = r.quantities[0];
    // An empty role falls back to "plain", just as a missing one does, and a missing sign becomes
    // "any".
    EXPECT_EQ(v.role, "plain");
    EXPECT_EQ(v.sign, "any");
    EXPECT_EQ(v.kind, "voltage");
    EXPECT_EQ(v.desc, "volts");
    ASSERT_TRUE(v.default_value);
    // The value was written as the text " 3 ", so the blanks around it are trimmed.
    EXPECT_EQ(v.default_value->value, 3.0);
    EXPECT_EQ(v.default_value->unit, "V");
    EXPECT_EQ(v.default_value->assumption, "typical");
    EXPECT_EQ(v.default_value->unless, (std::vector<std::string>{"given"}));

    EXPECT_EQ(r.quantities[1].role, "target");
    EXPECT_EQ(r.quantities[1].sign, "positive");
    EXPECT_FALSE(r.quantities[1].default_value);  // a number, not an object
    EXPECT_EQ(r.quantities[2].role, "plain");     // an entry that is not an object
    EXPECT_EQ(r.quantities[2].kind, "");
    // The symbol keeps its default, but the value becomes 0. A text such as "-inf" is read
    // differently and stays infinite.
    EXPECT_EQ(r.quantities[3].default_value->value, 0.0);  // 1e999 is not finite
    EXPECT_FALSE(r.quantities[3].default_value->assumption);
    EXPECT_EQ(r.quantities[4].name, "V");

    // R has an empty list of forms and still gets an entry in the map.
    ASSERT_EQ(r.forms.size(), 3u);
    const FormVariant& fv = r.forms.at("V")[0];
    // "alt" and "variants" are optional and a wrong type counts as absent, whereas "terms" and
    // "bounded_terms" must be lists.
    EXPECT_FALSE(fv.alt);
    EXPECT_TRUE(fv.variants.empty());
    EXPECT_EQ(fv.form.kind, ExprKind::Product);
    EXPECT_EQ(fv.terms.size(), 1u);
    const FormVariant& fi = r.forms.at("I")[0];
    ASSERT_TRUE(fi.alt);
    EXPECT_EQ(fi.alt->name, "V");
    EXPECT_EQ(fi.variants.size(), 2u);
    EXPECT_EQ(fi.bounded_terms.size(), 1u);
    EXPECT_TRUE(r.forms.at("R").empty());

    EXPECT_EQ(r.assumptions, (std::vector<std::string>{"ohmic"}));
    EXPECT_EQ(r.requires_, (std::vector<std::string>{"a"}));
    EXPECT_EQ(r.excludes, (std::vector<std::string>{"b"}));
    EXPECT_EQ(r.family, "circuits");
    EXPECT_EQ(r.examples, (std::vector<std::string>{"x"}));
    EXPECT_TRUE(r.dimensions_consistent);
    EXPECT_EQ(r.residual_terms.size(), 1u);
    EXPECT_TRUE(r.residual_bounded.empty());
}

TEST(RelationReader, DefaultTextsReadAsDoubles) {
    struct Case {
        const char* value;
        double expected;
    };
    // The quoted texts allow more than JSON numbers do: a leading plus, no digit before or after
    // the point, and Unicode spaces such as U+00A0 and U+2003 at the ends.
    for (const Case& c : {Case{"\"-2.5e3\"", -2500.0}, Case{"\"+.5\"", 0.5}, Case{"\"7.\"", 7.0},
                          Case{"\"\\u00a01\\u2003\"", 1.0}, Case{"4", 4.0}, Case{"-0.25", -0.25}}) {
        auto engine = load_pack(with_relation(
            relation(std::string(R"("symbols": {"I": {}, "V": {"default": {"value": )") + c.value + "}}},")));
        ASSERT_TRUE(engine.ok()) << c.value << ": " << engine.error().message;
        EXPECT_EQ(engine->formulas[0].quantities[0].default_value->value, c.expected) << c.value;
    }
    auto inf = load_pack(with_relation(relation(R"("symbols": {"I": {}, "V": {"default": {"value": "-inf"}}},)")));
    ASSERT_TRUE(inf.ok());
    EXPECT_TRUE(std::isinf(inf->formulas[0].quantities[0].default_value->value));
}

}  // namespace
}  // namespace quorin
