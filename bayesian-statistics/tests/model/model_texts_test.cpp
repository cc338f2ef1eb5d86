// The model's texts as its description states them (model_texts.json), held against the model pack
// and the model document: a stated text changed or missing fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "base/json.hpp"
#include "lib.hpp"
#include "resources/model_texts.hpp"

namespace {

using quorin::JsonValue;

// A parse error is recorded as a non-fatal failure and the result's value is still returned, so
// the caller carries on with whatever that value holds.
JsonValue parsed(std::string_view text) {
    auto p = quorin::json_parse(text);
    if (!p) ADD_FAILURE() << p.error->message();
    return p.value;
}

// Parsed on the first call and kept for the rest of the run, so pointers that differences() takes
// into the table stay valid.
const JsonValue& table() {
    static const JsonValue t = [] {
        const auto bytes = resource_model_texts();
        return parsed(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    }();
    return t;
}

std::string text_of(const JsonValue* v) { return v && v->is_string() ? v->text() : std::string("<none>"); }

// Elements that are not strings are written out as JSON so that mixed lists can still be compared.
// Null gives an empty list.
std::vector<std::string> texts_of(const JsonValue* v) {
    std::vector<std::string> out;
    if (v)
        for (const auto& x : v->items()) out.push_back(x.is_string() ? x.text() : quorin::json_write(x));
    return out;
}

// Returns the first procedure with this key, or null. The pointer leads into the pack passed in,
// which must outlive it and must have a "procedures" member, as that is dereferenced unchecked.
const JsonValue* procedure(const JsonValue& pack, const std::string& key) {
    for (const auto& p : pack.find("procedures")->items())
        if (text_of(p.find("key")) == key) return &p;
    return nullptr;
}

// The side is "inputs" or "outputs", and the procedure must have that member. Null means the
// symbol is not declared there.
const JsonValue* declared(const JsonValue& procedure, const char* side, const std::string& symbol) {
    for (const auto& d : procedure.find(side)->items())
        if (text_of(d.find("symbol")) == symbol) return &d;
    return nullptr;
}

// The placeholders a template uses ("{out:value}"), each once.
std::set<std::string> placeholders(const std::string& text) {
    // The name after the colon cannot start with a digit: "{out:map}" matches, "{out:2x}" does
    // not. Static, so the pattern is compiled once.
    static const std::regex re(R"(\{(in|out|val|unit):[A-Za-z_][A-Za-z0-9_]*\})");
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
        out.insert(it->str());
    return out;
}

// Every difference between the stated texts and a pack and document, one line each.
std::vector<std::string> differences(const JsonValue& pack, const JsonValue& document) {
    // Stays empty when everything agrees. The stated table drives the comparison: a field it
    // leaves out for a capability is not compared, so the table may state as little or as much as
    // it likes.
    std::vector<std::string> out;
    const auto differ = [&](const std::string& where, const std::string& stated, const std::string& got) {
        if (stated != got) out.push_back(where + ": stated \"" + stated + "\", found \"" + got + "\"");
    };
    // Order and repeats count here. The brackets show where one element ends and the next begins
    // in the message.
    const auto differ_lists = [&](const std::string& where, const std::vector<std::string>& stated,
                                  const std::vector<std::string>& got) {
        if (stated == got) return;
        std::string s, g;
        for (const auto& x : stated) s += "[" + x + "]";
        for (const auto& x : got) g += "[" + x + "]";
        out.push_back(where + ": stated " + s + ", found " + g);
    };
    const JsonValue& caps = *table().find("capabilities");
    std::set<std::string> listed;
    for (const auto& [key, stated] : caps.members()) {
        // Recorded before the missing check, so a capability that is in the pack but not in the
        // document is not reported a second time by the closing loop as unstated.
        listed.insert(key);
        const JsonValue* p = procedure(pack, key);
        const JsonValue* d = document.find("caps") ? document.find("caps")->find(key) : nullptr;
        // The checks below dereference both pointers, so nothing more can be compared for this
        // key.
        if (!p || !d) {
            out.push_back(key + ": missing from the pack or the document");
            continue;
        }
        for (const char* field : {"name", "topic", "method", "primary", "structured_example"})
            if (const JsonValue* s = stated.find(field)) differ(key + " " + field, s->text(), text_of(p->find(field)));
        if (const JsonValue* s = stated.find("name"))
            differ(key + " document name", s->text(), text_of(d->find("name")));
        for (const char* field : {"assumptions", "templates", "questions"})
            if (const JsonValue* s = stated.find(field))
                differ_lists(key + " " + field, texts_of(s), texts_of(p->find(field)));
        // A looser check than "questions" above: each question given here must occur somewhere in
        // the pack's list, while order and extra questions do not matter. Without the field the
        // loop has nothing to run over.
        for (const auto& q : texts_of(stated.find("questions_include"))) {
            const auto have = texts_of(p->find("questions"));
            if (std::find(have.begin(), have.end(), q) == have.end())
                out.push_back(key + " questions: lack \"" + q + "\"");
        }
        for (const char* side : {"inputs", "outputs"}) {
            const JsonValue* s = stated.find(side);
            if (!s) continue;
            for (const auto& [symbol, meaning] : s->members()) {
                const JsonValue* decl = declared(*p, side, symbol);
                differ(key + " " + side + " " + symbol, meaning.text(),
                       decl ? text_of(decl->find("meaning")) : "<none>");
            }
        }
        // The document shows the pack's output meanings.
        if (const JsonValue* s = stated.find("outputs"))
            for (const auto& [symbol, meaning] : s->members()) {
                std::string got = "<none>";
                for (const auto& o : d->find("outputs")->items())
                    if (text_of(o.find("symbol")) == symbol) got = text_of(o.find("meaning"));
                differ(key + " document outputs " + symbol, meaning.text(), got);
            }

        const JsonValue* sd = stated.find("document");
        // What follows needs the "document" section, so a check that does not depend on it belongs
        // above this line.
        if (!sd) continue;
        const JsonValue* explain = document.find("explain") ? document.find("explain")->find(key) : nullptr;
        for (const char* field : {"purpose", "question"})
            if (const JsonValue* s = sd->find(field)) differ(key + " " + field, s->text(), text_of(d->find(field)));
        // Compared as written JSON, so the value need not be a plain string.
        if (const JsonValue* s = sd->find("eq"))
            differ(key + " eq", quorin::json_write(*s), d->find("eq") ? quorin::json_write(*d->find("eq")) : "<none>");
        if (const JsonValue* s = sd->find("conditions"))
            differ_lists(key + " conditions", texts_of(s), texts_of(d->find("conditions")));
        // The table gives one text per symbol, the document a list whose first item is compared. A
        // stated "n": "10" and a document "n": ["10", "x"] both become "n = 10".
        if (const JsonValue* s = sd->find("example")) {
            std::vector<std::string> want, got;
            for (const auto& [symbol, v] : s->members()) want.push_back(symbol + " = " + v.text());
            if (d->find("example"))
                for (const auto& [symbol, v] : d->find("example")->members())
                    got.push_back(symbol + " = " + (v.items().empty() ? "" : text_of(&v.items()[0])));
            differ_lists(key + " example", want, got);
        }
        if (const JsonValue* s = sd->find("no_explain"); s && s->is_bool() && s->as_bool() && explain)
            out.push_back(key + ": the document explains it, though no template is stated");
        for (const char* which : {"short", "standard"}) {
            const JsonValue* s = sd->find(which);
            if (!s) continue;
            std::string want = s->text();
            // A mended text: the stated words replaced by the mended ones, and nothing else.
            const JsonValue* mend =
                stated.find("mended") ? stated.find("mended")->find(std::string("document.") + which) : nullptr;
            if (mend) {
                const std::string from = text_of(mend->find("from")), to = text_of(mend->find("to"));
                // Just the first occurrence is replaced. With "the mean is 3", from "mean" and to
                // "average", at is 4 and the result is "the average is 3". If the words are not
                // found, that is reported and the unmended text is still compared.
                const auto at = want.find(from);
                if (at == std::string::npos)
                    out.push_back(key + " " + which + ": the mend names words not stated");
                else
                    want.replace(at, from.size(), to);
            }
            differ(key + " " + which, want, explain ? text_of(explain->find(which)) : "<none>");
        }
        // Of the standard template only its placeholders are stated.
        if (const JsonValue* s = sd->find("standard_uses")) {
            // Named because the set's constructor needs both iterators from the same vector. The
            // sets sort and drop repeats on both sides, so the order of placeholders in the
            // template does not matter.
            const auto listed_uses = texts_of(s);
            const std::set<std::string> want(listed_uses.begin(), listed_uses.end());
            const auto got = placeholders(explain ? text_of(explain->find("standard")) : "");
            differ_lists(key + " standard template's placeholders", {want.begin(), want.end()},
                         {got.begin(), got.end()});
        }
    }
    // The reverse direction: a procedure in the pack that the table does not state is also a
    // difference.
    for (const auto& p : pack.find("procedures")->items())
        if (!listed.contains(text_of(p.find("key"))))
            out.push_back(text_of(p.find("key")) + ": not in the stated texts");

    return out;
}

const JsonValue& pack() {
    static const JsonValue p = parsed(bayes::model_pack_json());
    return p;
}

const JsonValue& document() {
    static const JsonValue d = parsed(bayes::model_document_json());
    return d;
}

TEST(ModelTexts, PackAndDocumentStateTheModelsTexts) {
    // Pins the table's size, since an entry lost from both the table and the pack would leave
    // differences() nothing to report.
    ASSERT_EQ(table().find("capabilities")->size(), 78u);
    for (const auto& d : differences(pack(), document())) ADD_FAILURE() << d;
}

// The check itself: a changed meaning, a lost question and an explanation worded differently are
// each reported.
TEST(ModelTexts, ChangedAndMissingTextsAreReported) {
    // Copied because pack() and document() hand out const references, and the edits below need
    // values that can be changed.
    JsonValue p = pack();
    JsonValue d = document();
    for (auto& proc : p.find("procedures")->items()) {
        // Index 2 has to be the output whose symbol is "lower", as the expectation below looks for
        // that symbol.
        if (text_of(proc.find("key")) == "gamma_poisson_credible_interval")
            proc.find("outputs")->items()[2].set("meaning", JsonValue::string("lower limit (bound)"));
        if (text_of(proc.find("key")) == "uncertainty_sum") proc.find("questions")->items().pop_back();
    }
    d.find("explain")->find("map_beta_binomial")->set("short", JsonValue::string("The mode is {out:map}."));
    const auto found = differences(p, d);
    // Matches part of a line, so the expectations depend on the wording that differ and
    // differ_lists produce and must change along with it.
    const auto reports = [&](const std::string& part) {
        return std::any_of(found.begin(), found.end(),
                           [&](const std::string& f) { return f.find(part) != std::string::npos; });
    };
    EXPECT_TRUE(reports("gamma_poisson_credible_interval outputs lower: stated \"lower limit\""));
    EXPECT_TRUE(reports("uncertainty_sum questions"));
    EXPECT_TRUE(reports("map_beta_binomial short"));
}

}  // namespace
