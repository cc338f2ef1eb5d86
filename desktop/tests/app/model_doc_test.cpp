/*
 * Checks how a JSON model document becomes a ModelData record, by three ways in:
 * read_model_document, which gives data or an error text; the variant that turns a fault into an
 * empty record; and ModelDataSlots, which parses a document when it is first asked for. The first
 * test is a table of texts that must read or be refused. The later ones look into the records:
 * defaults, repeated ids, fields as written, and last one parsed record shared between threads.
 */
#include "app/model_doc.hpp"

#include <gtest/gtest.h>

#include <string>
#include <thread>

namespace kalvor {
namespace {

// A document around one capability object (and optionally more top-level members).
std::string doc_with_cap(const std::string& cap, const std::string& more = "") {
    // The capability text is pasted in unchanged under the id c, so repeated keys and wrong types
    // reach the reader. Text in more follows the closed caps object and therefore has to begin
    // with a comma.
    return R"({"id": "m", "display": "M", "caps": {"c": )" + cap + "}" + more + "}";
}

struct Case {
    const char* what;
    std::string text;
    bool reads;
};

// One case per key and type rule of the format.
TEST(ModelDocument, KeyAndTypeRules) {
    // Keys the format knows are strict: a wrong type or a repeat refuses the whole document, and
    // so does null in most of them, though math and target take it as absent. Unknown keys are
    // skipped whatever they hold and may repeat, but their values must still be well-formed JSON:
    // [1,] fails. A style has to be written as an integer that fits a byte, so 255 reads, while
    // 256, -1, 1.0 and 1e0 do not. After the closing brace nothing but white space may follow.
    const Case cases[] = {
        {"minimal", R"({"id": "m", "display": "M", "caps": {}})", true},
        {"no id", R"({"display": "M", "caps": {}})", false},
        {"no display", R"({"id": "m", "caps": {}})", false},
        {"no caps", R"({"id": "m", "display": "M"})", false},
        {"not an object", R"([{"id": "m", "display": "M", "caps": {}}])", false},
        {"id a number", R"({"id": 1, "display": "M", "caps": {}})", false},
        {"caps an array", R"({"id": "m", "display": "M", "caps": []})", false},
        {"skipped keys of any shape",
         R"({"topics": [{"name": "t", "caps": ["c"]}], "field": 3, "summary": null, "id": "m", "display": "M", "caps": {}, "zzz": {"a": [1, 2]}})",
         true},
        {"dist null", R"({"id": "m", "dist": null, "display": "M", "caps": {}})", false},
        {"version a number", R"({"id": "m", "version": 1.5, "display": "M", "caps": {}})", false},
        {"explain null", R"({"id": "m", "display": "M", "caps": {}, "explain": null})", false},
        {"explain an array", R"({"id": "m", "display": "M", "caps": {}, "explain": []})", false},
        {"explain entry a string", R"({"id": "m", "display": "M", "caps": {}, "explain": {"c": "x"}})", false},
        {"explain short a number", R"({"id": "m", "display": "M", "caps": {}, "explain": {"c": {"short": 1}}})", false},
        {"explain short twice",
         R"({"id": "m", "display": "M", "caps": {}, "explain": {"c": {"short": "a", "short": "b"}}})", false},
        {"explain unknown key", R"({"id": "m", "display": "M", "caps": {}, "explain": {"c": {"long": 5}}})", true},
        {"id twice", R"({"id": "m", "id": "n", "display": "M", "caps": {}})", false},
        {"caps twice", R"({"id": "m", "display": "M", "caps": {}, "caps": {}})", false},
        {"unknown key twice", R"({"id": "m", "display": "M", "caps": {}, "x": 1, "x": 2})", true},
        {"capability without name", doc_with_cap(R"({"kind": "procedure"})"), false},
        {"capability only name", doc_with_cap(R"({"name": "N"})"), true},
        {"capability a string", doc_with_cap(R"("N")"), false},
        {"purpose twice", doc_with_cap(R"({"name": "N", "purpose": "a", "purpose": "b"})"), false},
        {"kind null", doc_with_cap(R"({"name": "N", "kind": null})"), false},
        {"name null", doc_with_cap(R"({"name": null})"), false},
        {"question a number", doc_with_cap(R"({"name": "N", "question": 7})"), false},
        {"unknown key in capability", doc_with_cap(R"({"name": "N", "figures": [1, {"a": null}]})"), true},
        {"math null", doc_with_cap(R"({"name": "N", "math": null})"), true},
        {"math any value", doc_with_cap(R"({"name": "N", "math": 5})"), true},
        {"target null", doc_with_cap(R"({"name": "N", "target": null})"), true},
        {"target a number", doc_with_cap(R"({"name": "N", "target": 1})"), false},
        {"conditions of any values", doc_with_cap(R"({"name": "N", "conditions": ["a", 1, null, {}]})"), true},
        {"conditions a string", doc_with_cap(R"({"name": "N", "conditions": "a > 0"})"), false},
        {"cond_math with nulls", doc_with_cap(R"({"name": "N", "cond_math": [null, ["g", []]]})"), true},
        {"cond_math null", doc_with_cap(R"({"name": "N", "cond_math": null})"), false},
        {"eq style 0 1 2", doc_with_cap(R"({"name": "N", "eq": [["a", 0], ["b", 1], ["c", 2]]})"), true},
        {"eq style 3", doc_with_cap(R"({"name": "N", "eq": [["a", 3]]})"), true},
        {"eq style 255", doc_with_cap(R"({"name": "N", "eq": [["a", 255]]})"), true},
        {"eq style 256", doc_with_cap(R"({"name": "N", "eq": [["a", 256]]})"), false},
        {"eq style -1", doc_with_cap(R"({"name": "N", "eq": [["a", -1]]})"), false},
        {"eq style as a string", doc_with_cap(R"({"name": "N", "eq": [["a", "1"]]})"), false},
        {"eq style with a fraction", doc_with_cap(R"({"name": "N", "eq": [["a", 1.0]]})"), false},
        {"eq style in exponent form", doc_with_cap(R"({"name": "N", "eq": [["a", 1e0]]})"), false},
        {"eq run of one element", doc_with_cap(R"({"name": "N", "eq": [["a"]]})"), false},
        {"eq run of three elements", doc_with_cap(R"({"name": "N", "eq": [["a", 0, 0]]})"), false},
        {"eq run an object", doc_with_cap(R"({"name": "N", "eq": [{"a": 0}]})"), false},
        {"eq text null", doc_with_cap(R"({"name": "N", "eq": [[null, 0]]})"), false},
        {"output only symbol", doc_with_cap(R"({"name": "N", "outputs": [{"symbol": "p"}]})"), true},
        {"output unknown key", doc_with_cap(R"({"name": "N", "outputs": [{"symbol": "p", "kind": 5}]})"), true},
        {"output meaning null", doc_with_cap(R"({"name": "N", "outputs": [{"meaning": null}]})"), false},
        {"output symbol twice", doc_with_cap(R"({"name": "N", "outputs": [{"symbol": "p", "symbol": "q"}]})"), false},
        {"outputs an object", doc_with_cap(R"({"name": "N", "outputs": {"symbol": "p"}})"), false},
        {"example pair", doc_with_cap(R"({"name": "N", "example": {"k": ["7", ""]}})"), true},
        {"example missing unit", doc_with_cap(R"({"name": "N", "example": {"k": ["7"]}})"), false},
        {"example extra element", doc_with_cap(R"({"name": "N", "example": {"k": ["7", "", ""]}})"), false},
        {"example value a number", doc_with_cap(R"({"name": "N", "example": {"k": [7, ""]}})"), false},
        {"example an array", doc_with_cap(R"({"name": "N", "example": [["k", "7"]]})"), false},
        {"trailing white space",
         R"({"id": "m", "display": "M", "caps": {}})"
         "\n\t ",
         true},
        {"trailing characters", R"({"id": "m", "display": "M", "caps": {}} x)", false},
        {"a second document", R"({"id": "m", "display": "M", "caps": {}}{})", false},
        {"malformed skipped value", R"({"id": "m", "display": "M", "caps": {}, "topics": [1,]})", false},
        {"empty text", "", false},
    };
    for (const Case& c : cases) {
        auto read = read_model_document(c.text);
        EXPECT_EQ(read.data.has_value(), c.reads) << c.what << ": " << read.error;
        // A refusal must carry some error text; its wording is not pinned here.
        if (!c.reads) {
            EXPECT_FALSE(read.error.empty()) << c.what;
        }
    }
}

TEST(ModelDocument, FaultsGiveTheEmptyRecordSilently) {
    // The repeated purpose comes after id, display and name, so the reader has already met good
    // values when it fails. The empty id and display show that nothing half read gets out.
    ModelData data = read_model_document_or_empty(doc_with_cap(R"({"name": "N", "purpose": "a", "purpose": "b"})"));
    EXPECT_TRUE(data.id.empty());
    EXPECT_TRUE(data.display.empty());
    EXPECT_TRUE(data.caps.empty());
    EXPECT_TRUE(data.explain.empty());
    EXPECT_EQ(data.find_cap("c"), nullptr);
}

TEST(ModelDocument, CapabilityWithOnlyANameTakesTheDefaults) {
    // Among the fields of a capability just the name is required. A null math or target counts as
    // a missing one and leaves the optional empty, while missing texts become empty strings and
    // missing lists empty lists.
    auto read = read_model_document(doc_with_cap(R"({"name": "N", "math": null, "target": null})"));
    ASSERT_TRUE(read.data) << read.error;
    const CapData* cap = read.data->find_cap("c");
    ASSERT_NE(cap, nullptr);
    EXPECT_EQ(cap->name, "N");
    EXPECT_EQ(cap->kind, "");
    EXPECT_EQ(cap->purpose, "");
    EXPECT_TRUE(cap->eq.empty());
    EXPECT_FALSE(cap->math);
    EXPECT_TRUE(cap->conditions.empty());
    EXPECT_TRUE(cap->cond_math.empty());
    EXPECT_TRUE(cap->outputs.empty());
    EXPECT_EQ(cap->question, "");
    EXPECT_FALSE(cap->target);
    EXPECT_TRUE(cap->example.empty());
    EXPECT_TRUE(read.data->explain.empty());
    EXPECT_EQ(read.data->dist, "");
    EXPECT_EQ(read.data->version, "");
}

TEST(ModelDocument, RepeatedIdsKeepTheLastEntry) {
    // c comes twice among the capabilities, k twice in its example and c twice in explain. A
    // repeated id is allowed and the later entry wins, unlike a repeated field such as purpose,
    // which is refused.
    const std::string text = R"({"id": "m", "display": "M",
        "caps": {"c": {"name": "first"}, "d": {"name": "D"}, "c": {"name": "second",
                 "example": {"k": ["1", ""], "j": ["2", "m"], "k": ["3", "s"]}}},
        "explain": {"c": {"short": "one"}, "c": {"standard": "two"}}})";
    auto read = read_model_document(text);
    ASSERT_TRUE(read.data) << read.error;
    EXPECT_EQ(read.data->caps.size(), 2u);
    const CapData* c = read.data->find_cap("c");
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->name, "second");
    // The keys k, j, k leave two entries: k holds the later 3 with unit s, and j between them is
    // kept.
    ASSERT_EQ(c->example.size(), 2u);
    EXPECT_EQ(c->example.at("k").value, "3");
    EXPECT_EQ(c->example.at("k").unit, "s");
    EXPECT_EQ(c->example.at("j").unit, "m");
    const Explain* e = read.data->find_explain("c");
    ASSERT_NE(e, nullptr);
    // The later entry replaces the earlier one whole instead of merging with it: the short text is
    // gone, as the second c gives just standard.
    EXPECT_FALSE(e->short_text);
    EXPECT_EQ(e->standard.value_or(""), "two");
}

TEST(ModelDocument, FieldsAsWritten) {
    const std::string text = R"({"id": "m", "dist": "d", "display": "M", "version": "1.5.0",
        "caps": {"c": {"name": "N", "kind": "procedure", "purpose": "P",
            "eq": [["BF", 0], ["10", 2], [" = p", 0], ["k", 1], ["x", 9]],
            "math": ["g", [["i", "x"]]], "conditions": ["a > 0", "prose"], "cond_math": [["g", []], null],
            "outputs": [{"symbol": "p", "meaning": "the p", "unit": "m"}, {"symbol": "q"}],
            "question": "Q?", "target": "x", "example": {"a": ["1, 2", ""]}}},
        "explain": {"c": {}, "d": {"short": null, "standard": "S {out:p}"}}})";
    auto read = read_model_document(text);
    ASSERT_TRUE(read.data) << read.error;
    const ModelData& d = *read.data;
    EXPECT_EQ(d.id, "m");
    EXPECT_EQ(d.dist, "d");
    EXPECT_EQ(d.display, "M");
    EXPECT_EQ(d.version, "1.5.0");
    const CapData& c = *d.find_cap("c");
    EXPECT_EQ(c.kind, "procedure");
    EXPECT_EQ(c.purpose, "P");
    ASSERT_EQ(c.eq.size(), 5u);
    EXPECT_EQ(c.eq[1].style, 2);
    EXPECT_EQ(c.eq[4].style, 9);
    // Style 2 is written as _(...), style 1 as ^(...), and style 0 as plain text. The unknown
    // style 9 is kept by the reader and also comes out plain, so x follows ^(k) without a mark.
    EXPECT_EQ(eq_plain_text(c.eq), "BF_(10) = p^(k)x");
    ASSERT_TRUE(c.math);
    // The tree is held as a JSON value, so it writes back the same but without the white space.
    EXPECT_EQ(quorin::json_write(*c.math), R"(["g",[["i","x"]]])");
    ASSERT_EQ(c.conditions.size(), 2u);
    EXPECT_EQ(c.conditions[0].text(), "a > 0");
    // The null keeps its place as an empty entry, so cond_math[1] still lines up with
    // conditions[1].
    ASSERT_EQ(c.cond_math.size(), 2u);
    EXPECT_TRUE(c.cond_math[0]);
    EXPECT_FALSE(c.cond_math[1]);
    ASSERT_EQ(c.outputs.size(), 2u);
    EXPECT_EQ(c.outputs[0].meaning, "the p");
    EXPECT_EQ(c.outputs[0].unit, "m");
    EXPECT_EQ(c.outputs[1].symbol, "q");
    EXPECT_EQ(c.outputs[1].meaning, "");
    EXPECT_EQ(c.question, "Q?");
    EXPECT_EQ(c.target.value_or(""), "x");
    // A comma does not split an example value: it stays one text.
    EXPECT_EQ(c.example.at("a").value, "1, 2");
    // An empty explain object still makes an entry, with both texts unset, so the lookup gives a
    // pointer here and nullptr for an id that is missing, such as x below.
    const Explain* empty = d.find_explain("c");
    ASSERT_NE(empty, nullptr);
    EXPECT_FALSE(empty->short_text);
    EXPECT_FALSE(empty->standard);
    const Explain* only_standard = d.find_explain("d");
    ASSERT_NE(only_standard, nullptr);
    // A null short reads like a missing one, whereas null in a capability's kind refuses the
    // document.
    EXPECT_FALSE(only_standard->short_text);
    EXPECT_EQ(only_standard->standard.value_or(""), "S {out:p}");
    EXPECT_EQ(d.find_cap("C"), nullptr);
    EXPECT_EQ(d.find_explain("x"), nullptr);
}

TEST(ModelDocument, SlotsReadEachDocumentOnceForAllThreads) {
    const std::string good = doc_with_cap(R"({"name": "N"})");
    // Construction parses neither text, not even the one that is no JSON, so the count starts at
    // 0.
    ModelDataSlots slots({good, "not json"});
    EXPECT_EQ(slots.reads(), 0);
    const ModelData* seen[4] = {};
    {
        // Both threads may ask for slot 0 before it has been read. The inner block ends with the
        // jthread destructors, which join, so the checks after it see finished writes. Each thread
        // stores to its own element of seen, so that array needs no lock.
        std::jthread a([&] { seen[0] = &slots.get(0); });
        std::jthread b([&] { seen[1] = &slots.get(0); });
    }
    EXPECT_EQ(slots.reads(), 1);
    // Equal addresses show that both callers share one record and do not get copies.
    EXPECT_EQ(seen[0], seen[1]);
    EXPECT_EQ(seen[0]->display, "M");
    // A document that cannot be read also counts as one read and leaves an empty record; the
    // second get returns that same record and does not try again.
    seen[2] = &slots.get(1);
    seen[3] = &slots.get(1);
    EXPECT_EQ(slots.reads(), 2);
    EXPECT_EQ(seen[2], seen[3]);
    EXPECT_TRUE(seen[2]->caps.empty());
}

}  // namespace
}  // namespace kalvor
