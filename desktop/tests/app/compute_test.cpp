/*
 * Checks the way from a filled-in form to a readable answer. A CapabilityForm is turned into
 * compact request text plus typed context inputs, and the engine's JSON answer is read back into
 * labelled rows, a caption, assumptions and an explanation. The earlier tests drive the request
 * writer and the answer reader separately with hand-made data, while the later ones open real
 * capability records and send them through compute_answer, which joins both halves around the
 * engine. The request text it returns is also what the figures are drawn from.
 */
#include "app/compute.hpp"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/figure_draw.hpp"
#include "app/model_doc.hpp"
#include "app/outcome_labels.hpp"
#include "figure_png.hpp"
#include "lib.hpp"

namespace kalvor {
namespace {

using quorin::JsonValue;

// With the defaults a row is a unitless number, so a test names only the fields it is about.
InputRow row(std::string name, std::string value, std::string kind_unit = "1", std::string unit = "",
             std::string type = "number") {
    InputRow r;
    r.name = std::move(name);
    // Reads r.name because the parameter has already been moved from. The tests rely on this
    // wording when a label falls back to the input's meaning, as in "meaning of a".
    r.meaning = "meaning of " + r.name;
    r.kind_unit = std::move(kind_unit);
    r.input_type = std::move(type);
    r.value = std::move(value);
    r.unit = std::move(unit);
    return r;
}

// Sets target and opened_target to the same value, so forms built here do not cover the two
// differing.
CapabilityForm form_of(std::vector<InputRow> rows, std::optional<std::string> target = std::nullopt) {
    CapabilityForm f;
    f.capability = "cap";
    f.rows = std::move(rows);
    f.target = target;
    f.opened_target = target;
    f.model = "bayesian_statistics";
    return f;
}

// The tests pair this descriptor with records and model data of "bayesian_statistics", so that
// model has to stay first in the built-in list.
const bayes::ModelDescriptor& descriptor() { return bayes::builtin_models().front(); }

// Codes match exactly: "solved" and "SOLVED " get the same fallback label as an empty code.
TEST(OutcomeLabels, Table) {
    const std::pair<const char*, const char*> cases[] = {
        {"SOLVED", "Answer"},
        {"AMBIGUOUS", "More than one reading"},
        {"NO_SOLUTION", "No admissible answer"},
        {"OUT_OF_SCOPE", "Outside this model"},
        {"MISSING_INPUT", "A value is missing"},
        {"INVALID_INPUT", "An input cannot be used"},
        {"UNRECOGNIZED_FORMAT", "Not understood"},
        {"NEEDS_INPUT", "Not computed"},
        {"INTERNAL_ERROR", "Not computed"},
        {"solved", "Not computed"},
        {"SOLVED ", "Not computed"},
        {"", "Not computed"},
    };
    // The quotes in the failure text make an empty code or a trailing blank visible.
    for (const auto& [code, label] : cases) EXPECT_EQ(status_label(code), label) << '"' << code << '"';
}

// The record's own example values fill the request. Numbers travel as strings, and a form without
// a target still sends the key, as null.
TEST(ComputeRequest, RuleOfSuccessionAsOpened) {
    const std::optional<CapabilityForm> form = open_capability_record("rule_of_succession");
    ASSERT_TRUE(form);
    EXPECT_EQ(make_compute_request(*form).text,
              R"({"key":"rule_of_succession","inputs":{"successes":"7","trials":"10"},"target":null})");
}

TEST(ComputeRequest, WhatRowsSend) {
    struct Case {
        const char* what;
        CapabilityForm form;
        const char* request;
    };
    // The expected texts are compared character by character, so key order and the lack of spaces
    // count too. A unit is joined to its value only when the row's kind unit is neither "1" nor
    // empty: " 3 " with " km " under kind "m" gives "3 km", but "3" with "kg" under kind "1" gives
    // "3".
    const Case cases[] = {
        {"blank value left out", form_of({row("a", " \t "), row("b", " 2 ")}),
         R"({"key":"cap","inputs":{"b":"2"},"target":null})"},
        {"no rows sent", form_of({row("a", "")}), R"({"key":"cap","inputs":{},"target":null})"},
        {"unitless row ignores its unit field", form_of({row("a", "3", "1", "kg")}),
         R"({"key":"cap","inputs":{"a":"3"},"target":null})"},
        {"empty kind unit is unitless", form_of({row("a", "3", "", "kg")}),
         R"({"key":"cap","inputs":{"a":"3"},"target":null})"},
        {"row with a unit and an empty unit field", form_of({row("a", "3", "m", "  ")}),
         R"({"key":"cap","inputs":{"a":"3"},"target":null})"},
        {"one blank between value and unit", form_of({row("a", " 3 ", "m", " km ")}),
         R"({"key":"cap","inputs":{"a":"3 km"},"target":null})"},
        {"no-break spaces trimmed", form_of({row("a", "\u00a05\u00a0")}),
         R"({"key":"cap","inputs":{"a":"5"},"target":null})"},
        {"target row never sent", form_of({row("a", "1"), row("x", "9")}, "x"),
         R"({"key":"cap","inputs":{"a":"1"},"target":"x"})"},
        {"later row of the same name replaces in place", form_of({row("a", "1"), row("b", "2"), row("a", "3")}),
         R"({"key":"cap","inputs":{"a":"3","b":"2"},"target":null})"},
        {"texts escaped", form_of({row("a", "say \"hi\"")}),
         R"({"key":"cap","inputs":{"a":"say \"hi\""},"target":null})"},
    };
    for (const Case& c : cases) EXPECT_EQ(make_compute_request(c.form).text, c.request) << c.what;
}

TEST(ComputeRequest, ContextValues) {
    struct Case {
        const char* value;
        const char* type;
        const char* json;  // the context value's compact JSON
    };
    // The input type decides the reading: "TRUE" becomes a JSON true as a boolean but stays a
    // string as a number. Text that does not parse as a whole is kept as a string, and so is
    // "1e999", which is too large for a double. Integers lose leading zeros and a plus sign but
    // keep a minus, so "-000" gives -0.
    const Case cases[] = {
        {"TRUE", "boolean", "true"},
        {"fAlSe", "boolean", "false"},
        {"TRUE", "number", "\"TRUE\""},
        {"yes", "boolean", "\"yes\""},
        {"007", "integer", "7"},
        {"000", "integer", "0"},
        {"-000", "integer", "-0"},
        {"+12", "integer", "12"},
        {"-0012", "integer", "-12"},
        {"1e3", "number", "1000"},
        {"2.5E-3", "number", "0.0025"},
        {".5", "number", "0.5"},
        {"-1.25", "number", "-1.25"},
        {"1.2.3", "number", "\"1.2.3\""},
        {"inf", "number", "\"inf\""},
        {"1e999", "number", "\"1e999\""},
        {"e5", "number", "\"e5\""},
        {"1 2", "number", "\"1 2\""},
        {"+-1", "number", "\"+-1\""},
        {"[1, 2]", "vector", "\"[1, 2]\""},
        {"maximin", "choice", "\"maximin\""},
    };
    for (const Case& c : cases) {
        // The type is part of the failure text because the same value occurs under more than one
        // type.
        EXPECT_EQ(quorin::json_write(context_value(c.value, c.type)), c.json) << c.value << " as " << c.type;
    }
}

// The context keeps value and unit apart, unlike the request text, which would send "4 km" for b.
// The "kg" of the unitless row a is dropped here too, and each entry has a unit key even when it
// is empty.
TEST(ComputeRequest, ContextUnits) {
    const CapabilityForm form = form_of({row("a", "3", "1", "kg"), row("b", "4", "m", " km "), row("c", "5", "m", "")});
    EXPECT_EQ(quorin::json_write(make_compute_request(form).context_inputs),
              R"({"a":{"value":3,"unit":""},"b":{"value":4,"unit":"km"},"c":{"value":5,"unit":""}})");
}

// Answers written by hand in the engine's answer form.
TEST(ComputeAnswer, ReadingAnswers) {
    CapData cap;
    // Only p and q have output records. Other symbols must take their label from a form row, as a
    // does, or stay unlabelled.
    cap.outputs = {{"p", "probability from the document", ""}, {"q", "q from the document", ""}};
    // "p" is an input as well as an output: the output's meaning labels it.
    const CapabilityForm form = form_of({row("a", "1"), row("p", "")});
    const JsonValue no_context = JsonValue::object();

    {
        // The last two entries are malformed on purpose: [1,2] has a number where the symbol
        // belongs and no unit, and "x" is not a list at all. Each still gives a row, with blanks
        // for what cannot be read, so the row count matches the entry count.
        const ComputeResult r = read_compute_answer(
            R"({"outcome":"SOLVED","message":"","value":null,"values":[["p",0.123456789,"1"],["a",true,""],["n",null,"kg"],["s","text",""],["l",[1.5,2],""],[1,2],"x"],"name":"Cap","equation":"Cap","assumptions":["one",2,"two"]})",
            form, no_context, &cap, nullptr);
        ASSERT_TRUE(r.solved);
        // Must stop the test on a mismatch, since the lines below index up to row 6.
        ASSERT_EQ(r.rows.size(), 7u);
        // The card text is rounded to six significant digits while the fourth field keeps the full
        // number. The unit "1" means no unit and comes out empty.
        EXPECT_EQ(r.rows[0], (AnswerRow{"p", "probability from the document", "0.123457", "0.123456789", ""}));
        EXPECT_EQ(r.rows[1], (AnswerRow{"a", "meaning of a", "true", "true", ""}));
        EXPECT_EQ(r.rows[2], (AnswerRow{"n", "", "none", "null", "kg"}));
        EXPECT_EQ(r.rows[3], (AnswerRow{"s", "", "text", "text", ""}));
        // A list is spaced for the card but kept as compact JSON in the full text.
        EXPECT_EQ(r.rows[4], (AnswerRow{"l", "", "[1.5, 2]", "[1.5,2]", ""}));
        EXPECT_EQ(r.rows[5], (AnswerRow{"", "", "2", "2", ""}));
        EXPECT_EQ(r.rows[6], (AnswerRow{"", "", "none", "null", ""}));
        // Name and equation are the same text here, so the caption gives it once; when they differ
        // they are joined, as in "N: x = y" below.
        EXPECT_EQ(r.caption, "Cap");
        // The 2 in the list is not a string and is dropped, without spoiling its neighbours.
        EXPECT_EQ(r.assumptions, (std::vector<std::string>{"one", "two"}));
        EXPECT_FALSE(r.explanation);
    }
    {
        // One value: named by the answer's target, else the form's, else "value".
        const char* answer =
            R"({"outcome":"SOLVED","message":"","value":2.5,"unit":"m","name":"N","equation":"x = y"})";
        ComputeResult r = read_compute_answer(answer, form, no_context, &cap, nullptr);
        ASSERT_EQ(r.rows.size(), 1u);
        EXPECT_EQ(r.rows[0], (AnswerRow{"value", "", "2.5", "2.5", "m"}));
        EXPECT_EQ(r.caption, "N: x = y");
        r = read_compute_answer(answer, form_of({row("x", "")}, "x"), no_context, &cap, nullptr);
        EXPECT_EQ(r.rows[0].symbol, "x");
        EXPECT_EQ(r.rows[0].label, "meaning of x");  // a solved-for row without an output record
        // An empty values list does not hide the single value, and an answer without a unit gives
        // an empty one.
        r = read_compute_answer(R"({"outcome":"SOLVED","message":"","value":1,"target":"q","values":[]})", form,
                                no_context, &cap, nullptr);
        EXPECT_EQ(r.rows[0], (AnswerRow{"q", "q from the document", "1", "1", ""}));
        // A null single value yields no row, whereas a null inside the values list above yields a
        // row reading "none".
        r = read_compute_answer(R"({"outcome":"SOLVED","message":"","value":null})", form, no_context, &cap, nullptr);
        EXPECT_TRUE(r.rows.empty());
    }
    {
        // The answer carries values, a name and assumptions, yet an unsolved outcome lets only the
        // code and the message through, so no stray number can appear beside an error.
        const ComputeResult r = read_compute_answer(
            R"({"outcome":"INVALID_INPUT","message":"k must be at most n","value":null,"values":[["p",1,""]],"name":"N","assumptions":["a"]})",
            form, no_context, &cap, nullptr);
        EXPECT_FALSE(r.solved);
        EXPECT_EQ(r.outcome, "INVALID_INPUT");
        EXPECT_EQ(r.message, "k must be at most n");
        EXPECT_TRUE(r.rows.empty());
        EXPECT_TRUE(r.caption.empty());
        EXPECT_TRUE(r.assumptions.empty());
    }
    // Text that is not JSON, a missing outcome, an outcome that is not a string and a top level
    // that is not an object all end as INTERNAL_ERROR.
    for (const char* broken : {"not json", R"({"message":"m"})", R"({"outcome":3})", "[]"}) {
        const ComputeResult r = read_compute_answer(broken, form, no_context, &cap, nullptr);
        EXPECT_EQ(r.outcome, "INTERNAL_ERROR") << broken;
        EXPECT_FALSE(r.solved);
    }
    // A message that can be read survives even when the outcome is missing.
    EXPECT_EQ(read_compute_answer(R"({"message":"m"})", form, no_context, &cap, nullptr).message, "m");
}

TEST(ComputeAnswer, ExplanationTemplates) {
    const CapabilityForm form = form_of({row("a", "3")});
    // Taken from the request writer rather than written by hand, so {in:a} is filled from the same
    // context a real computation would use.
    const JsonValue context = make_compute_request(form).context_inputs;
    const char* answer = R"({"outcome":"SOLVED","message":"","value":null,"values":[["p",0.5,"1"]]})";
    struct Case {
        const char* what;
        std::optional<std::string> standard;
        std::optional<std::string> short_text;
        std::optional<std::string> expected;
    };
    // The short text is a fallback for the whole standard text: one placeholder that cannot be
    // filled discards the standard text, and nothing is shown half filled.
    const Case cases[] = {
        {"standard first", "From {in:a}: {out:p}.", "short {out:p}", "From 3: 0.5."},
        {"unit 1 reaches the template, which has no text for it", "unit {unit:p}", "short {out:p}", "short 0.5"},
        {"standard missing", std::nullopt, "short {out:p}", "short 0.5"},
        {"standard empty", "", "short {out:p}", "short 0.5"},
        {"standard cannot be filled", "{out:nothing}", "short {out:p}", "short 0.5"},
        {"neither fills", "{out:nothing}", "{in:nothing}", std::nullopt},
        {"both absent", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const Explain explain{c.standard, c.short_text};
        // The optionals are compared themselves, so an expected nullopt demands no explanation,
        // not an empty one. The capability data is null here, which the reader has to accept.
        EXPECT_EQ(read_compute_answer(answer, form, context, nullptr, &explain).explanation, c.expected) << c.what;
    }
}

TEST(ComputeAnswer, ThroughTheEngine) {
    std::optional<CapabilityForm> form = open_capability_record("rule_of_succession");
    ASSERT_TRUE(form);
    // Not const, because std::tie assigns later answers to the same two names.
    auto [result, request] = compute_answer(descriptor(), *form);
    EXPECT_EQ(request, R"({"key":"rule_of_succession","inputs":{"successes":"7","trials":"10"},"target":null})");
    ASSERT_TRUE(result.solved) << result.outcome << " " << result.message;
    ASSERT_EQ(result.rows.size(), 2u);
    // (7 + 1) / (10 + 2) = 2/3 and 7/10, by hand.
    EXPECT_EQ(result.rows[0].symbol, "p_next");
    EXPECT_EQ(result.rows[0].label, "probability that the next trial succeeds");
    EXPECT_EQ(result.rows[0].value_text, "0.666667");
    EXPECT_EQ(result.rows[1].label, "observed proportion k/n");
    EXPECT_EQ(result.rows[1].value_text, "0.7");
    EXPECT_FALSE(result.explanation);  // the document has no explanation for it
    // Only the sign can be checked, as the time differs from run to run.
    EXPECT_GE(result.elapsed_ms, 0.0);

    // Eleven successes in ten trials is impossible, so the engine refuses the input and must say
    // why.
    form->find_row("successes")->value = "11";
    std::tie(result, request) = compute_answer(descriptor(), *form);
    EXPECT_EQ(result.outcome, "INVALID_INPUT");
    EXPECT_FALSE(result.message.empty());
    EXPECT_TRUE(result.rows.empty());

    // The form still holds the 11 from the step before, so the message shows that the unknown key
    // is what gets reported.
    form->capability = "no_such_capability";
    std::tie(result, request) = compute_answer(descriptor(), *form);
    EXPECT_EQ(result.outcome, "INVALID_INPUT");
    EXPECT_EQ(result.message, "unknown capability 'no_such_capability'");
}

// Every worked example solves, each row labelled from the document's outputs, and every figure
// of it is drawn (at scale 1 in the light theme, on the thread that computed it). With
// KALVOR_FIGURE_PNG_DIR set, the figures are written there as PNG files.
TEST(ComputeAnswer, EveryWorkedExample) {
    const ModelData& data = model_data(*builtin_model_index("bayesian_statistics"));
    // Pins the number of capabilities. Adding or removing one means changing this and, as they
    // apply, the totals at the end of the test.
    ASSERT_EQ(data.caps.size(), 78u);
    const char* png_dir = std::getenv("KALVOR_FIGURE_PNG_DIR");
    int explained = 0, with_figures = 0, figures = 0;
    for (const auto& [id, cap] : data.caps) {
        const std::optional<CapabilityForm> form = open_capability_record(id);
        ASSERT_TRUE(form) << id;
        const auto [result, request] = compute_answer(descriptor(), *form);
        // Fatal on purpose: the first example that fails ends the loop, and its id and message are
        // in the output.
        ASSERT_TRUE(result.solved) << id << ": " << result.outcome << " " << result.message;
        ASSERT_FALSE(result.rows.empty()) << id;
        for (const AnswerRow& r : result.rows) {
            // Looks the row up by symbol in the document's outputs. The check for end() must come
            // before out is dereferenced.
            const auto out = std::find_if(cap.outputs.begin(), cap.outputs.end(),
                                          [&](const Output& o) { return o.symbol == r.symbol; });
            ASSERT_NE(out, cap.outputs.end()) << id << " " << r.symbol;
            EXPECT_EQ(r.label, out->meaning) << id << " " << r.symbol;
            EXPECT_FALSE(r.label.empty()) << id << " " << r.symbol;
            EXPECT_FALSE(r.value_text.empty()) << id << " " << r.symbol;
        }
        // Holds in both directions: a template that exists but cannot be filled fails here, as
        // does an explanation without a template.
        EXPECT_EQ(result.explanation.has_value(), data.find_explain(id) != nullptr) << id;
        explained += result.explanation.has_value();

        // Uses the request text that was just computed, so the figures belong to the same inputs
        // as the rows.
        const std::vector<app::DrawnFigure> drawn = app::draw_answer_figures(descriptor().engine, request, false, 1.0f);
        with_figures += !drawn.empty();
        for (const app::DrawnFigure& f : drawn) {
            ++figures;
            ASSERT_TRUE(f.picture) << id << "#" << f.slug;
            EXPECT_FALSE(f.slug.empty()) << id;
            EXPECT_FALSE(f.title.empty()) << id << "#" << f.slug;
            EXPECT_EQ(f.picture->width, app::figure_pixel_side(f.picture->svg_width, 1.0f)) << id << "#" << f.slug;
            // The name is built from id and slug, so two figures of one capability sharing a slug
            // would overwrite each other.
            if (png_dir) write_figure_png(*f.picture, std::string(png_dir) + "/" + id + "-" + f.slug + ".png");
        }
    }
    // Five of the 78 examples have no explanation, rule_of_succession among them, while each one
    // draws at least one figure.
    EXPECT_EQ(explained, 73);
    EXPECT_EQ(with_figures, 78);
    // The total is printed for information and is not checked.
    std::printf("%d figures drawn\n", figures);
}

// The numbers of one answer that differ read apart on its card and in its explanation: the limits
// of Gamma(1e12, 1)'s highest-density interval (1e12 - 1 -+ 1.959964e6 by mpmath) were "9.99998e+11"
// and "1e+12" beside the width 3.91993e+06, and the mode and limits of the Laplace approximation of
// Beta(1e12, 3) (1 - 2/(1e12 + 1) and that -+ 1.959964 x 1.41421356237e-12, cleaned to 12 digits)
// all read "1".
TEST(ComputeAnswer, NumbersOfOneAnswerReadApart) {
    struct Case {
        const char* capability;
        std::vector<std::pair<const char*, const char*>> inputs;
        std::vector<std::pair<const char*, const char*>> shown;  // symbol, text on the card
        const char* explained;                                   // a part of the explanation
    };
    // For gamma_hdi the upper limit is about 1000001959963, which six digits round to 1e+12 and
    // seven to 1.000002e+12. In the first Laplace case the limits are the mode -+ 2.77e-12: the
    // lower is about 1 - 4.77e-12 and needs twelve digits, while the upper is about 1 + 0.77e-12
    // and still reads "1", which no other number of that answer does. For Beta(3, 3), 0.5 -+
    // 1.959964 x 0.25 gives 0.010009 and 0.989991.
    const Case cases[] = {
        {"gamma_hdi",
         {{"shape", "1e12"}, {"rate", "1"}, {"level", "0.95"}},
         {{"lower", "9.99998e+11"}, {"upper", "1.000002e+12"}, {"width", "3.91993e+06"}},
         "is [9.99998e+11, 1.000002e+12], of width 3.91993e+06."},
        {"laplace_approximation_beta",
         {{"alpha", "1e12"}, {"beta", "3"}, {"level", "0.95"}},
         {{"mode", "0.999999999998"}, {"laplace_sd", "1.41421e-12"}, {"lower", "0.999999999995"}, {"upper", "1"}},
         "At the mode 0.999999999998 "},
        // An ordinary answer keeps its 6 digits: Beta(3, 3) has mode 0.5 and sd 1/4.
        {"laplace_approximation_beta",
         {{"alpha", "3"}, {"beta", "3"}, {"level", "0.95"}},
         {{"mode", "0.5"}, {"laplace_sd", "0.25"}, {"lower", "0.010009"}, {"upper", "0.989991"}},
         "that normal gives the approximate interval [0.010009, 0.989991]."},
    };
    for (const Case& c : cases) {
        std::optional<CapabilityForm> form = open_capability_record(c.capability);
        ASSERT_TRUE(form) << c.capability;
        // Overwrites only the named rows; any other row keeps the value of the opened record.
        for (const auto& [name, value] : c.inputs) {
            InputRow* r = form->find_row(name);
            ASSERT_TRUE(r) << c.capability << " " << name;
            r->value = value;
        }
        const auto [result, request] = compute_answer(descriptor(), *form);
        ASSERT_TRUE(result.solved) << c.capability << ": " << result.message;
        // Guards the indexing below, which also fixes the order of the rows.
        ASSERT_EQ(result.rows.size(), c.shown.size()) << c.capability;
        for (std::size_t i = 0; i < c.shown.size(); ++i) {
            EXPECT_EQ(result.rows[i].symbol, c.shown[i].first) << c.capability;
            EXPECT_EQ(result.rows[i].value_text, c.shown[i].second) << c.capability << " " << c.shown[i].first;
        }
        ASSERT_TRUE(result.explanation) << c.capability;
        // Searches for a part only, so the rest of the wording may change, but the numbers must be
        // written as they are on the card.
        EXPECT_NE(result.explanation->find(c.explained), std::string::npos) << *result.explanation;
    }
}

}  // namespace
}  // namespace kalvor
