/*
 * Turns the text of a figures request into a JSON array of figures. The text is measured, parsed
 * and read into a FigureRequest, whose cache key is then used to look up an answer that is already
 * solved. That answer, if found, goes to auto_figures together with the inputs and the limits, and
 * the resulting list is written out. An unreadable request and an empty list both end as "[]", so
 * the caller gets an array in either case.
 */
#include "figures/entry.hpp"

#include <cmath>
#include <new>
#include <utility>

#include "base/json.hpp"
#include "base/textspan.hpp"
#include "core/request.hpp"
#include "figures/generic.hpp"

namespace quorin {

namespace {

// Inputs may be an object of names and values or an array of [name, value] pairs; a null pointer
// or any other shape gives an empty list.
std::vector<InputEntry> read_inputs(const JsonValue* inputs) {
    std::vector<InputEntry> out;
    if (!inputs) return out;
    if (inputs->is_object()) {
        for (const auto& [name, value] : inputs->members()) {
            if (out.size() == kFigureRequestMaxInputs) break;
            out.push_back(InputEntry{name, input_value_from_json(value)});
        }
    } else if (inputs->is_array()) {
        for (const JsonValue& item : inputs->items()) {
            if (out.size() == kFigureRequestMaxInputs) break;
            // An item of any other shape still takes its place, with no name and no value.
            const std::vector<JsonValue>& pair = item.items();
            // ["a", 2] gives name "a" with value 2, ["a"] gives "a" with an empty value, and [5,
            // 2] gives an empty name with value 2. The is_array test comes first so that pair is
            // indexed for real arrays only.
            std::string name = item.is_array() && !pair.empty() && pair[0].is_string() ? pair[0].text() : "";
            InputValue value = item.is_array() && pair.size() > 1 ? input_value_from_json(pair[1]) : InputValue();
            out.push_back(InputEntry{std::move(name), std::move(value)});
        }
    }
    return out;
}

// Declared ahead because figures_list_json calls it before its definition in the second unnamed
// namespace below.
std::string write_figures(const std::vector<Figure>& figures);

}  // namespace

std::optional<FigureRequest> read_figure_request(std::string_view text) {
    // The same bounds as the solve of the request: a text beyond them was never solved.
    if (text.size() > kRequestMaxBytes || request_values_bound(text) > kRequestMaxValues) return std::nullopt;
    JsonParsed parsed = json_parse(text);
    if (!parsed || !parsed.value.is_object()) return std::nullopt;
    const JsonValue& request = parsed.value;

    FigureRequest r;
    r.inputs = read_inputs(request.find("inputs"));
    // Works on the number as written: 12 is taken, while 12.0, 1e3 and -1 leave the budget unset.
    if (const JsonValue* b = request.find("budget"); b && b->is_number() && all_ascii_digits(b->text()))
        r.budget = b->as_count();
    if (const JsonValue* m = request.find("ms"); m && m->is_number())
        if (auto v = m->as_f64(); v && std::isfinite(*v) && *v > 0) r.ms = v;
    r.cache_key = make_request_cache_key(request);
    if (const JsonValue* c = request.find("clock"); c && c->is_bool()) r.clock = c->as_bool();
    if (const JsonValue* k = request.find("key"); k && k->is_string()) r.key = k->text();
    if (const JsonValue* t = request.find("target"); t && t->is_string()) r.target = t->text();
    return r;
}

std::string figures_list_json(const std::vector<Figure>& figures) {
    if (figures.empty()) return "[]";
    try {
        // The text being built is local to write_figures and is destroyed when the exception
        // leaves it, so a half-written array cannot get out.
        return write_figures(figures);
    } catch (const std::bad_alloc&) {
        // A list too large to write is no list: the caller gets the empty one.
        return "[]";
    }
}

namespace {

std::string write_figures(const std::vector<Figure>& figures) {
    std::string out;
    out.reserve(128);
    out += '[';
    for (std::size_t i = 0; i < figures.size(); ++i) {
        const Figure& f = figures[i];
        if (i) out += ',';
        JsonObjectWriter(out)
            .text("slug", f.slug)
            .text("kind", f.kind)
            .text("title", f.title)
            .text("svg", f.svg)
            .text("caption", f.caption);
    }
    out += ']';
    return out;
}

}  // namespace

std::string figures_json(const Engine& engine, std::string_view request_text, const FigureWork& work) {
    std::optional<FigureRequest> request = read_figure_request(request_text);
    if (!request) return "[]";
    std::optional<CachedSolve> cached;
    if (auto hit = cached_solved_answer(request->cache_key)) cached = CachedSolve{std::move(hit->first), hit->second};
    std::vector<Figure> figures = auto_figures(engine, request->key, request->inputs, request->target, request->budget,
                                               request->ms, request->clock, std::move(cached), work);
    // auto_figures received references and views into the request, so it had to live until that
    // call returned. Releasing it now frees the inputs before the JSON text is built.
    request.reset();
    return figures_list_json(figures);
}

}  // namespace quorin
