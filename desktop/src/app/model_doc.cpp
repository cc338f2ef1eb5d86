/*
 * Turns a model's JSON text into ModelData and serves the built-in models' data on demand.
 * read_document walks the objects through read_record, whose callbacks convert members with small
 * helpers; these throw a DocumentFault carrying the path, which read_model_document turns into a
 * returned message. ModelDataSlots reads a document on the first request for it and keeps the
 * result, with empty data standing in for one that cannot be read. model_data uses one
 * process-wide set of slots, indexed in the order that builtin_model_index searches.
 */
#include "app/model_doc.hpp"

#include <fmt/format.h>

#include <initializer_list>

#include "lib.hpp"

namespace kalvor {

namespace {

using quorin::JsonMember;
using quorin::JsonValue;

// A fault in the document, with where it is ("caps.beta_hdi.eq[2]: ...").
struct DocumentFault {
    std::string message;
};

// Throwing lets the nested readers return plain values. Callers must run under
// read_model_document, whose catch ends the unwinding. An empty path, used for the document
// itself, leaves out the prefix.
[[noreturn]] void fault(const std::string& where, std::string_view what) {
    throw DocumentFault{where.empty() ? std::string(what) : fmt::format("{}: {}", where, what)};
}

// "caps" and "beta" give "caps.beta"; at the top level the key stands alone, without a leading
// dot.
std::string member_path(const std::string& where, std::string_view key) {
    return where.empty() ? std::string(key) : fmt::format("{}.{}", where, key);
}

// The members of one record object, each known key at most once; unknown keys are skipped.
// `take` is called with every known member in document order.
template <class Take>
void read_record(const JsonValue& object, const std::string& where, std::initializer_list<std::string_view> known,
                 Take&& take) {
    if (!object.is_object()) fault(where, "must be an object");
    // These views point at the keys inside the object, which stays unchanged during the loop.
    std::vector<std::string_view> seen;
    for (const JsonMember& m : object.members()) {
        bool is_known = false;
        for (std::string_view k : known) is_known = is_known || k == m.first;
        // Skipped before the duplicate test, so a repeated unknown key is no fault.
        if (!is_known) continue;
        for (std::string_view s : seen) {
            if (s == m.first) fault(where, fmt::format("the key \"{}\" occurs twice", m.first));
        }
        seen.push_back(m.first);
        // Only keys from the known list arrive here, which is why the callbacks can let their
        // final else stand for the one key left. A key added to a list needs its own branch in the
        // callback.
        take(m.first, m.second, member_path(where, m.first));
    }
}

std::string text_of(const JsonValue& v, const std::string& where) {
    if (!v.is_string()) fault(where, "must be a string");
    return v.text();
}

// Null alone means no text; a number or any other type is still a fault.
std::optional<std::string> text_or_null(const JsonValue& v, const std::string& where) {
    if (v.is_null()) return std::nullopt;
    return text_of(v, where);
}

// The result refers into v rather than copying it, so it must not outlive the parsed document.
const std::vector<JsonValue>& array_of(const JsonValue& v, const std::string& where) {
    if (!v.is_array()) fault(where, "must be an array");
    return v.items();
}

std::string index_path(const std::string& where, std::size_t i) { return fmt::format("{}[{}]", where, i); }

const std::vector<JsonValue>& pair_of(const JsonValue& v, const std::string& where) {
    const auto& items = array_of(v, where);
    // The exact size is enforced here so that callers can index elements 0 and 1 without a check.
    if (items.size() != 2) fault(where, "must be a pair of two elements");
    return items;
}

std::vector<EqRun> read_eq(const JsonValue& v, const std::string& where) {
    std::vector<EqRun> runs;
    const auto& items = array_of(v, where);
    for (std::size_t i = 0; i < items.size(); ++i) {
        std::string at = index_path(where, i);
        const auto& pair = pair_of(items[i], at);
        EqRun run;
        run.text = text_of(pair[0], at);
        auto style = pair[1].as_i64();
        // The range test comes before the narrowing cast, which would turn 256 into style 0.
        if (!style || *style < 0 || *style > 255) fault(at, "the style must be an integer from 0 to 255");
        run.style = static_cast<std::uint8_t>(*style);
        runs.push_back(std::move(run));
    }
    return runs;
}

Output read_output(const JsonValue& v, const std::string& where) {
    Output out;
    // None of the three members is required; an absent one leaves its field as Output initialises
    // it.
    read_record(v, where, {"symbol", "meaning", "unit"},
                [&](std::string_view key, const JsonValue& value, const std::string& at) {
                    std::string text = text_of(value, at);
                    if (key == "symbol")
                        out.symbol = std::move(text);
                    else if (key == "meaning")
                        out.meaning = std::move(text);
                    else
                        out.unit = std::move(text);
                });
    return out;
}

std::unordered_map<std::string, ExampleEntry> read_example(const JsonValue& v, const std::string& where) {
    // The keys here are symbols chosen by the document, not a fixed list, so the members are read
    // directly instead of through read_record, which would also refuse repeats.
    if (!v.is_object()) fault(where, "must be an object");
    std::unordered_map<std::string, ExampleEntry> example;
    for (const JsonMember& m : v.members()) {
        std::string at = member_path(where, m.first);
        const auto& pair = pair_of(m.second, at);
        // A repeated symbol keeps its last value.
        example[m.first] = ExampleEntry{text_of(pair[0], at), text_of(pair[1], at)};
    }
    return example;
}

CapData read_capability(const JsonValue& v, const std::string& where) {
    CapData cap;
    // Tracks presence separately from the value, so an empty name is accepted and a missing one
    // refused. The other members may all be absent.
    bool named = false;
    read_record(v, where,
                {"name", "kind", "purpose", "eq", "math", "conditions", "cond_math", "outputs", "question", "target",
                 "example"},
                [&](std::string_view key, const JsonValue& value, const std::string& at) {
                    if (key == "name") {
                        cap.name = text_of(value, at);
                        named = true;
                    } else if (key == "kind") {
                        cap.kind = text_of(value, at);
                    } else if (key == "purpose") {
                        cap.purpose = text_of(value, at);
                    } else if (key == "eq") {
                        cap.eq = read_eq(value, at);
                    } else if (key == "math") {
                        // An explicit null is treated like a missing member. The tree is stored as
                        // it stands; its structure is not checked at this stage.
                        if (!value.is_null()) cap.math = value;
                    } else if (key == "conditions") {
                        // Only the outer array is checked; its elements are kept as raw JSON.
                        cap.conditions = array_of(value, at);
                    } else if (key == "cond_math") {
                        for (const JsonValue& tree : array_of(value, at)) {
                            // A null keeps its place as an empty entry, so positions match the
                            // document: a tree, a null and a tree give three entries, not two.
                            cap.cond_math.push_back(tree.is_null() ? std::nullopt : std::optional<JsonValue>(tree));
                        }
                    } else if (key == "outputs") {
                        const auto& items = array_of(value, at);
                        for (std::size_t i = 0; i < items.size(); ++i) {
                            cap.outputs.push_back(read_output(items[i], index_path(at, i)));
                        }
                    } else if (key == "question") {
                        cap.question = text_of(value, at);
                    } else if (key == "target") {
                        cap.target = text_or_null(value, at);
                    } else {
                        cap.example = read_example(value, at);
                    }
                });
    if (!named) fault(where, "has no \"name\"");
    return cap;
}

Explain read_explain(const JsonValue& v, const std::string& where) {
    Explain e;
    read_record(v, where, {"short", "standard"},
                [&](std::string_view key, const JsonValue& value, const std::string& at) {
                    if (key == "short")
                        e.short_text = text_or_null(value, at);
                    else
                        e.standard = text_or_null(value, at);
                });
    return e;
}

ModelData read_document(const JsonValue& doc) {
    ModelData data;
    // These record that a member was seen, whatever its value: an empty "id" or an empty "caps"
    // object passes.
    bool has_id = false, has_display = false, has_caps = false;
    read_record(doc, "", {"id", "dist", "display", "version", "caps", "explain"},
                [&](std::string_view key, const JsonValue& value, const std::string& at) {
                    if (key == "id") {
                        data.id = text_of(value, at);
                        has_id = true;
                    } else if (key == "dist") {
                        data.dist = text_of(value, at);
                    } else if (key == "display") {
                        data.display = text_of(value, at);
                        has_display = true;
                    } else if (key == "version") {
                        data.version = text_of(value, at);
                    } else if (key == "caps") {
                        if (!value.is_object()) fault(at, "must be an object");
                        for (const JsonMember& m : value.members()) {
                            // A repeated capability id keeps its last entry.
                            data.caps[m.first] = read_capability(m.second, member_path(at, m.first));
                        }
                        has_caps = true;
                    } else {
                        if (!value.is_object()) fault(at, "must be an object");
                        // A repeated id keeps its last entry here as well. The ids are not
                        // compared with those in caps, so an explanation without a matching
                        // capability is kept.
                        for (const JsonMember& m : value.members()) {
                            data.explain[m.first] = read_explain(m.second, member_path(at, m.first));
                        }
                    }
                });
    // Tested after the walk, because members may come in any order. A fault inside a member is
    // therefore reported before a missing one.
    if (!has_id) fault("", "the document has no \"id\"");
    if (!has_display) fault("", "the document has no \"display\"");
    if (!has_caps) fault("", "the document has no \"caps\"");
    return data;
}

}  // namespace

// The returned pointer refers into this object's map and is null for an unknown capability. It
// must not be used after the ModelData is destroyed or that entry is removed.
const CapData* ModelData::find_cap(std::string_view capability) const {
    auto it = caps.find(std::string(capability));
    return it == caps.end() ? nullptr : &it->second;
}

const Explain* ModelData::find_explain(std::string_view capability) const {
    auto it = explain.find(std::string(capability));
    return it == explain.end() ? nullptr : &it->second;
}

// Syntax errors and structural faults leave by the same route: no data and a message. On success
// the data is set and the message is empty.
ModelDocumentRead read_model_document(std::string_view text) {
    auto parsed = quorin::json_parse(text);
    if (!parsed) return {std::nullopt, parsed.error->message()};
    try {
        return {read_document(parsed.value), {}};
    } catch (const DocumentFault& f) {
        return {std::nullopt, f.message};
    }
}

// For callers that have no use for the reason: the message is dropped, and a failed read looks
// like a model without content.
ModelData read_model_document_or_empty(std::string_view text) {
    auto read = read_model_document(text);
    return read.data ? std::move(*read.data) : ModelData{};
}

// Styles 1 and 2 become marked groups and every other style plain text: "x" in style 0, "2" in
// style 1 and "i" in style 2 give "x^(2)_(i)".
std::string eq_plain_text(const std::vector<EqRun>& runs) {
    std::string out;
    for (const EqRun& run : runs) {
        if (run.style == 1)
            out += "^(" + run.text + ")";
        else if (run.style == 2)
            out += "_(" + run.text + ")";
        else
            out += run.text;
    }
    return out;
}

// documents_ must be declared before slots_ in the class, since members are initialised in
// declaration order and the array is sized from it. The slots sit in a fixed array because a
// std::once_flag cannot be moved. Only views are stored, so the texts must stay alive until they
// are read.
ModelDataSlots::ModelDataSlots(std::vector<std::string_view> documents)
    : documents_(std::move(documents)), slots_(std::make_unique<Slot[]>(documents_.size())) {}

// The index is not checked and must be below the number of documents. The returned reference stays
// valid as long as this object's slots do.
const ModelData& ModelDataSlots::get(std::size_t index) {
    Slot& slot = slots_[index];
    // Threads asking for the same document wait for the first to finish reading it, while
    // different documents do not block each other. A malformed document still completes the call
    // with empty data, so it is not read again.
    std::call_once(slot.once, [&] {
        ++reads_;
        slot.data = read_model_document_or_empty(documents_[index]);
    });
    return slot.data;
}

namespace {

ModelDataSlots& builtin_slots() {
    // Never destroyed: job threads still running at exit may hold references into it.
    static auto* slots = [] {
        std::vector<std::string_view> documents;
        // The order is kept, so that a position from builtin_model_index selects the same model's
        // document.
        for (const auto& model : bayes::builtin_models()) documents.push_back(model.document);
        return new ModelDataSlots(std::move(documents));
    }();
    return *slots;
}

}  // namespace

// Expects an index below the number of built-in models, such as one from builtin_model_index. The
// first call for a model pays for parsing it.
const ModelData& model_data(std::size_t index) { return builtin_slots().get(index); }

std::optional<std::size_t> builtin_model_index(std::string_view model_id) {
    auto models = bayes::builtin_models();
    for (std::size_t i = 0; i < models.size(); ++i) {
        // Ids are compared exactly, and the first match wins; an unknown id gives no index, which
        // callers must rule out before using model_data.
        if (models[i].id == model_id) return i;
    }
    return std::nullopt;
}

}  // namespace kalvor
