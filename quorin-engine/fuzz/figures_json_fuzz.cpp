// libFuzzer target: figures requests of any text, against a small engine whose one capability
// echoes its inputs back in every shape the generic figures draw (numbers, categories, lists,
// matrices, complex numbers, edges, objects). The first byte chooses whether the request is
// first solved on the thread, so that both the cached and the fresh road are taken. Every
// reply must be a JSON array of figure objects with five strings each.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "base/json.hpp"
#include "core/pack.hpp"
#include "core/request.hpp"
#include "figures/entry.hpp"
#include "runtime/number_text.hpp"

namespace {

using namespace quorin;

// The symbols here must agree with the names echo looks up and writes. Only x lacks "required":
// false; it is a length of at least 0, while the others are plain numbers without a dimension. The
// raw string ends only at its own closing delimiter, so quotes and brackets in the JSON need no
// escaping.
const char* kPack = R"pack({"kinds": {"number": {"dim": [], "unit": "1"},
  "length": {"dim": ["0", "1"], "unit": "m"}}, "relations": [], "procedures": [
  {"key": "echo", "name": "Echo", "method": "echo", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "kind": "length", "meaning": "the length", "type": "number", "min": 0},
              {"symbol": "n", "kind": "number", "meaning": "count", "type": "integer", "required": false},
              {"symbol": "v", "kind": "number", "meaning": "weights", "type": "vector", "required": false},
              {"symbol": "M", "kind": "number", "meaning": "points", "type": "matrix", "required": false},
              {"symbol": "t", "kind": "number", "meaning": "a word", "type": "text", "required": false},
              {"symbol": "g", "kind": "number", "meaning": "a network", "type": "edges", "required": false},
              {"symbol": "c", "kind": "number", "meaning": "the choice", "type": "choice",
               "choices": ["one", "two"], "required": false}],
   "outputs": [{"symbol": "y", "kind": "length", "meaning": "twice the length"},
               {"symbol": "big", "kind": "number", "meaning": "whether it is big"},
               {"symbol": "z", "kind": "number", "meaning": "a root"},
               {"symbol": "list", "kind": "number", "meaning": "the weights again"},
               {"symbol": "grid", "kind": "number", "meaning": "a rising grid"},
               {"symbol": "table", "kind": "number", "meaning": "the points again"},
               {"symbol": "edges", "kind": "number", "meaning": "the network again"},
               {"symbol": "named", "kind": "number", "meaning": "numbers by name"},
               {"symbol": "word", "kind": "number", "meaning": "the word again"}]}
]})pack";

// JSON has no way to write infinity or NaN, so these become a default JsonValue. They can arise
// from finite input: doubling an x of 1e308 overflows.
JsonValue number(double x) { return std::isfinite(x) ? JsonValue::number_text(float_repr(x)) : JsonValue(); }

// Looks up each input by symbol and checks its tag before std::get, which would throw on another
// type. A missing number counts as 0. With x = 2 and n = 1003 it gives y = 4 + 3 = 7, big = false,
// z = 1 + 2i and the grid 0, 3, 6, 9, 12.
void echo(ComputeOutcome& out, std::string_view, const ProcedureInputs& in) {
    double x = 0;
    if (auto it = in.find("x"); it != in.end() && it->second.tag() == TypedInputTag::Number)
        x = std::get<double>(it->second.value);
    std::int64_t n = 0;
    if (auto it = in.find("n"); it != in.end() && it->second.tag() == TypedInputTag::Integer)
        n = std::get<std::int64_t>(it->second.value);
    std::vector<OutputRecord> values;
    // The remainder keeps the sign of n, so -1003 adds -3; a huge n therefore moves y by less than
    // 1000.
    values.push_back(OutputRecord{"y", number(2 * x + static_cast<double>(n % 1000))});
    values.push_back(OutputRecord{"big", JsonValue::boolean(x > 3)});
    JsonValue z = JsonValue::object();
    z.add("re", number(x - 1));
    z.add("im", number(static_cast<double>(n % 7)));
    values.push_back(OutputRecord{"z", std::move(z)});
    JsonValue grid = JsonValue::array(), list = JsonValue::array();
    for (int i = 0; i < 5; ++i) grid.push(number(i * (x + 1)));
    // The weights come back times 1.5, so 1 and 2 give 1.5 and 3. Without the input the list is
    // still an output, only empty; the table and the edges below behave alike.
    if (auto it = in.find("v"); it != in.end() && it->second.tag() == TypedInputTag::Vector)
        for (double e : std::get<std::vector<double>>(it->second.value)) list.push(number(e * 1.5));
    values.push_back(OutputRecord{"list", std::move(list)});
    values.push_back(OutputRecord{"grid", std::move(grid)});
    JsonValue table = JsonValue::array();
    // Rows are copied one by one at their own length, so nothing here relies on the matrix being
    // rectangular.
    if (auto it = in.find("M"); it != in.end() && it->second.tag() == TypedInputTag::Matrix)
        for (const auto& row : std::get<std::vector<std::vector<double>>>(it->second.value)) {
            JsonValue r = JsonValue::array();
            for (double e : row) r.push(number(e));
            table.push(std::move(r));
        }
    values.push_back(OutputRecord{"table", std::move(table)});
    JsonValue edges = JsonValue::array();
    if (auto it = in.find("g"); it != in.end() && it->second.tag() == TypedInputTag::Edges)
        for (const Edge& e : std::get<std::vector<Edge>>(it->second.value)) {
            // An edge becomes an array of its two end names, in their given order.
            JsonValue pair = JsonValue::array();
            pair.push(JsonValue::string(e.first));
            pair.push(JsonValue::string(e.second));
            edges.push(std::move(pair));
        }
    values.push_back(OutputRecord{"edges", std::move(edges)});
    JsonValue named = JsonValue::object();
    named.add("a", number(x));
    named.add("b", number(static_cast<double>(n)));
    values.push_back(OutputRecord{"named", std::move(named)});
    // Unlike the lists, the word is left out altogether when no text was given, so the figures
    // also meet an outcome with a declared output absent.
    if (auto it = in.find("t"); it != in.end() && it->second.tag() == TypedInputTag::Text)
        values.push_back(OutputRecord{"word", JsonValue::string(std::get<std::string>(it->second.value))});
    out = ComputeOutcome::outputs(std::move(values), 0.0);
}

// Built on the first call and shared by all later inputs, which saves reading the pack each time.
// The pack only names the method; the function that computes it is attached after loading, before
// the engine is first used.
const Engine& engine() {
    static const Engine e = [] {
        Engine built = load_pack(kPack).value();
        built.compute = &echo;
        return built;
    }();
    return e;
}

// Aborting makes libFuzzer record the input as a crash, and unlike assert it also works in builds
// that define NDEBUG.
void check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Without a first byte there is no choice to read, and size - 1 would wrap round to a huge
    // length.
    if (size == 0) return 0;
    // Only the lowest bit counts: a leading '1' (0x31) solves first, a leading '0' (0x30) does
    // not. The byte is not part of the request.
    const bool solve_first = data[0] & 1;
    const std::string_view request(reinterpret_cast<const char*>(data) + 1, size - 1);
    // The reply is dropped; the call matters for what it leaves behind on this thread for
    // figures_json.
    if (solve_first) solve_json(engine(), request);
    const std::string reply = figures_json(engine(), request);
    const JsonParsed parsed = json_parse(reply);
    // Holds for malformed requests too: whatever the text, the reply must parse and be an array.
    // The parse is tested first, so the value is looked at only if there is one.
    check(static_cast<bool>(parsed) && parsed.value.is_array());
    check(parsed.value.items().size() <= 8);
    for (const JsonValue& f : parsed.value.items()) {
        // The type is tested before the members are counted, and a figure with an extra or a
        // missing member fails as surely as one of the wrong type.
        check(f.is_object() && f.members().size() == 5);
        for (const auto& [name, value] : f.members()) check(value.is_string());
        // The drawing must begin with its svg element, with no space or XML declaration before it.
        check(f.find("svg")->text().starts_with("<svg"));
        check(f.find("svg")->text().find("NaN") == std::string::npos);
    }
    return 0;
}
