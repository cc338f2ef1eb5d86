/*
 * Builds the JSON description of what the window shows, which a script or the control channel can
 * read instead of a picture. screen_state gathers the current page, the catalog entry and the
 * window size, then adds one part at a time from the helpers, most of which return a finished JSON
 * value. Two sources meet here: app.page and the texts are current, while layout, regions and
 * navigation rows come from app.previous_screen, the record of the last frame. A state taken
 * before a new frame is drawn can therefore pair a new page with the old layout. Positions written
 * as "index" count from 1, while those inside the app count from 0.
 */
#include "automation/screen_state.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "app/app_ops.hpp"
#include "app/catalog.hpp"
#include "app/command_line.hpp"
#include "app/compute.hpp"
#include "app/layout.hpp"
#include "app/model_doc.hpp"
#include "app/outcome_labels.hpp"
#include "app/page.hpp"
#include "app/question.hpp"
#include "app/renderer.hpp"
#include "app/text_routines.hpp"
#include "automation/run.hpp"

namespace kalvor {

using quorin::JsonValue;

namespace {

JsonValue str(std::string_view s) { return JsonValue::string(std::string(s)); }
JsonValue boolean(bool b) { return JsonValue::boolean(b); }
JsonValue count(std::size_t n) { return JsonValue::number(static_cast<std::uint64_t>(n)); }
template <class T>
JsonValue text_or_null(const std::optional<T>& s) {
    return s ? str(*s) : JsonValue::null();
}

// app.renderer wins when it is set; None falls back to the renderer recorded at start. If that is
// None too, renderer_display_name gives "none".
app::RendererId shown_renderer(const app::App& app) {
    return app.renderer != app::RendererId::None ? app.renderer : app::started_renderer();
}

// Width and height are the screen rectangle's own units, rounded but not multiplied by
// pixels_per_point, unlike the numbers of rects_object. At 1.5 pixels per point, a rectangle 1280
// wide is written here as 1280.0, and a region that fills it is 1920.0 wide in "rects".
JsonValue window_object(const app::App& app, const app::Rect& screen, float ppp, bool nav) {
    JsonValue w = JsonValue::object();
    w.add("width", float_json(std::round(screen.right - screen.left)));
    w.add("height", float_json(std::round(screen.bottom - screen.top)));
    w.add("pixels_per_point", float_json(ppp));
    w.add("theme", str(app.dark ? "dark" : "light"));
    w.add("navigation", boolean(nav));
    w.add("renderer", str(renderer_display_name(shown_renderer(app))));
    return w;
}

JsonValue answer_object(const app::CapabilityPage& page) {
    JsonValue a = JsonValue::object();
    // Before the first result there is nothing else to tell, so the object has just these two
    // keys; a reader must not expect "outcome" or "values" yet.
    if (!page.result) {
        a.add("state", str("computing"));
        a.add("title", str("Computing"));
        return a;
    }
    const app::ComputeResult& r = *page.result;
    // While a new result is being computed the page still holds the previous one. "state" then
    // says "computing", but the title, outcome and values below are those of the previous result,
    // so "state" has to be checked before the values are used.
    a.add("state", str(page.computing ? "computing" : r.solved ? "answer" : "refused"));
    a.add("title", str(r.solved ? std::string_view("Answer") : app::status_label(r.outcome)));
    a.add("outcome", str(r.outcome));
    a.add("worked_example", boolean(!page.edited));
    if (r.solved) {
        JsonValue values = JsonValue::array();
        for (const app::AnswerRow& row : r.rows) {
            JsonValue v = JsonValue::object();
            v.add("symbol", str(row.symbol));
            v.add("meaning", str(row.label));
            v.add("value", str(row.value_text));
            v.add("unit", str(row.unit));
            v.add("digits", str(row.exact_text));
            values.push(std::move(v));
        }
        a.add("values", std::move(values));
        a.add("method", str(r.caption));
        JsonValue assumptions = JsonValue::array();
        for (const std::string& s : r.assumptions) assumptions.push(str(s));
        a.add("assumptions", std::move(assumptions));
    } else {
        a.add("message", str(r.message));
    }
    return a;
}

// Flattens the styled runs into one line of plain text: style 1 becomes ^(...), style 2 becomes
// _(...), and any other style is copied as it is. The runs "x", then "2" in style 1, then " + y"
// give "x^(2) + y". The brackets keep a run of several characters together. Spaces are trimmed at
// the two ends of the whole text, not inside it.
std::string formula_text(const CapData& data) {
    std::string out;
    for (const EqRun& run : data.eq) {
        if (run.style == 1)
            out += "^(" + run.text + ")";
        else if (run.style == 2)
            out += "_(" + run.text + ")";
        else
            out += run.text;
    }
    return std::string(app::trim_space(out));
}

JsonValue reading_object(const app::App& app, const app::CapabilityPage& page) {
    const app::QuestionReading* r = reading_on_screen(app);
    if (!r) return JsonValue::null();
    const std::string& model = page.form.model;
    // True when the page is the reading's main capability. reading_on_screen also accepts a page
    // from the reading's alternatives; there `own` is false and "your_choice" is true.
    bool own = r->capability.model_id == model && r->capability.key == page.capability;
    JsonValue o = JsonValue::object();
    o.add("question", str(app.last_question));
    // An unanswered reading counts as a closest match when its outcome is empty, AMBIGUOUS or
    // NEEDS_INPUT. Any other outcome, an answered reading or an alternative's page gives "read
    // as".
    bool closest =
        own && !r->answered && (r->outcome.empty() || r->outcome == "AMBIGUOUS" || r->outcome == "NEEDS_INPUT");
    o.add("status", str(closest ? "closest match" : "read as"));
    o.add("capability", str(page.title));
    o.add("your_choice", boolean(!own));
    JsonValue values = JsonValue::array();
    // On an alternative's page the list stays empty, so the inputs of the main capability are not
    // shown under another one.
    if (own)
        for (const app::ReadInput& in : r->inputs) {
            JsonValue v = JsonValue::object();
            v.add("symbol", str(in.name));
            v.add("value", str(app::trim_point_zero(in.value)));
            v.add("unit", str(in.unit));
            values.push(std::move(v));
        }
    // When the page's own refusal has the same message, answer_object already writes it, so
    // "message" becomes null here. Both texts are trimmed first, so a difference in outer spaces
    // does not make the sentence appear twice.
    o.add("values", std::move(values));
    bool page_shows =
        page.result && !page.result->solved && app::trim_space(page.result->message) == app::trim_space(r->message);
    o.add("message", own && !r->answered && !r->message.empty() && !page_shows ? str(r->message) : JsonValue::null());
    JsonValue others = JsonValue::array();
    std::vector<app::SearchHit> list = list_other_readings(*r, model, page.capability);
    for (std::size_t i = 0; i < list.size(); ++i) others.push(hit_object(list[i], i));
    o.add("other_readings", std::move(others));
    return o;
}

// Adds the parts that exist only with a capability open: reading, answer, inputs, figures,
// explanation and enlarged. The figures, inputs, explanation and enlarged figure are built first
// and then moved into `s`, so they must not be used after the add calls at the end.
void add_capability_view(JsonValue& s, const app::App& app, const app::CapabilityPage& page) {
    const app::ScreenRecord& screen = app.previous_screen;
    bool one_at_a_time = screen.figures_one_at_a_time;

    JsonValue figures = JsonValue::object();
    figures.add("count", count(page.figures.size()));
    figures.add("shown", str(page.figures.empty() ? "none" : one_at_a_time ? "one at a time" : "all"));
    // "current" has a meaning only when the last frame showed the figures one at a time;
    // selected_figure 0 is then written as 1. With all of them on screen it is null.
    figures.add("current", one_at_a_time ? count(page.selected_figure + 1) : JsonValue::null());
    JsonValue items = JsonValue::array();
    for (std::size_t i = 0; i < page.figures.size(); ++i) {
        const app::DrawnFigure& f = page.figures[i].figure;
        JsonValue item = JsonValue::object();
        item.add("index", count(i + 1));
        item.add("title", str(f.title));
        item.add("kind", str(f.slug));
        item.add("caption", str(f.caption));
        items.push(std::move(item));
    }
    figures.add("items", std::move(items));

    JsonValue inputs = JsonValue::object();
    // A formula page has one symbol to solve for. It is reported under "find" with the meaning of
    // the first row of that name, or an empty meaning when no row matches. Other pages write null.
    if (page.form.is_formula) {
        JsonValue find = JsonValue::object();
        std::string target = page.form.target.value_or("");
        std::string meaning;
        for (const app::InputRow& row : page.form.rows)
            if (page.form.target && row.name == *page.form.target) {
                meaning = row.meaning;
                break;
            }
        find.add("symbol", str(target));
        find.add("meaning", str(meaning));
        inputs.add("find", std::move(find));
    } else {
        inputs.add("find", JsonValue::null());
    }
    // The target's row is skipped in the fields, since for a formula "find" already holds it and
    // it is not an input.
    inputs.add("fields", input_fields(page.form.rows, page.form.target));

    JsonValue explanation = JsonValue::object();
    // The text is written for a solved result that has an explanation; after a refusal or before
    // the first result it is null.
    explanation.add("text", page.result && page.result->solved && page.result->explanation
                                ? str(*page.result->explanation)
                                : JsonValue::null());
    std::string formula = page.cap_data ? formula_text(*page.cap_data) : std::string();
    explanation.add("formula", formula.empty() ? JsonValue::null() : str(formula));
    explanation.add("purpose", str(page.cap_data ? page.cap_data->purpose : std::string()));
    JsonValue holds = JsonValue::array();
    // A condition that is not a string is written out as JSON text, so every entry of "holds_when"
    // is a string for the reader.
    if (page.cap_data)
        for (const JsonValue& c : page.cap_data->conditions) holds.push(c.is_string() ? c : str(quorin::json_write(c)));
    explanation.add("holds_when", std::move(holds));

    JsonValue enlarged = JsonValue::null();
    // The index is checked against the current figures, because a position beyond the list must
    // not be read. Such a position is reported as null, like no enlarged figure at all. Position 0
    // of three figures gives "index" 1 and "of" 3.
    if (app.enlarged_figure && *app.enlarged_figure < page.figures.size()) {
        const app::DrawnFigure& f = page.figures[*app.enlarged_figure].figure;
        enlarged = JsonValue::object();
        enlarged.add("index", count(*app.enlarged_figure + 1));
        enlarged.add("of", count(page.figures.size()));
        enlarged.add("title", str(f.title));
        enlarged.add("caption", str(f.caption));
    }

    s.add("reading", reading_object(app, page));
    s.add("answer", answer_object(page));
    s.add("inputs", std::move(inputs));
    s.add("figures", std::move(figures));
    s.add("explanation", std::move(explanation));
    s.add("enlarged", std::move(enlarged));
}

// Describes a model's page from its catalog entry, with every topic and its capabilities.
// "capabilities" at the top level is the sum over the topics, so a capability listed under two
// topics counts twice.
JsonValue model_page_object(const IndexModel& m, const app::ScreenRecord& screen) {
    JsonValue o = JsonValue::object();
    o.add("name", str(m.display));
    o.add("field", str(m.field));
    o.add("summary", str(m.summary));
    o.add("version", str(m.version));
    std::size_t total = 0;
    JsonValue topics = JsonValue::array();
    for (const IndexTopic& t : m.topics) {
        JsonValue topic = JsonValue::object();
        topic.add("name", str(t.name));
        JsonValue caps = JsonValue::array();
        for (const CatalogCapability& c : t.caps) {
            JsonValue cap = JsonValue::object();
            cap.add("name", str(c.name));
            cap.add("open", str(m.id + "/" + c.id));
            // Visible means that the last frame recorded a region under exactly this name. The
            // "capability:" prefix must stay the same as the one used where the regions are
            // recorded.
            cap.add("visible", boolean(screen.regions.count("capability:" + c.id) > 0));
            caps.push(std::move(cap));
            ++total;
        }
        topic.add("capabilities", std::move(caps));
        topics.push(std::move(topic));
    }
    o.add("capabilities", count(total));
    o.add("topics", std::move(topics));
    return o;
}

}  // namespace

// Writes a float with the fewest digits that read back as the same float. JSON has no infinity or
// NaN, so those become null.
JsonValue float_json(float value) {
    if (!std::isfinite(value)) return JsonValue::null();
    char buffer[64];
    // The shortest form of a float is far below 64 characters, so the conversion cannot run out of
    // room and the error code needs no check.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, end);
    // A whole number gets ".0" so that it still reads as a float: 3 becomes "3.0" and 1.5 stays
    // "1.5". The "e" is looked for as well because to_chars picks the shorter notation: 100000
    // comes out as "1e+05", and adding ".0" to that would give an invalid number.
    if (text.find_first_of(".e") == std::string::npos) text += ".0";
    return JsonValue::number_text(std::move(text));
}

std::string_view renderer_display_name(app::RendererId id) {
    switch (id) {
        case app::RendererId::Dx12: return "Direct3D 12";
        case app::RendererId::Vulkan: return "Vulkan";
        case app::RendererId::Gl: return "OpenGL ES";
        case app::RendererId::GlDirect: return "OpenGL";
        case app::RendererId::None: break;
    }
    return "none";
}

// The question's reading if it belongs to the open page, otherwise null. The result points to the
// reading held by the app, so it must not be kept after the app replaces or drops that reading.
const app::QuestionReading* reading_on_screen(const app::App& app) {
    const app::CapabilityPage* page = app::capability_page(app.page);
    if (!page || !app.reading || !app.reading_capability) return nullptr;
    const std::string& model = page->form.model;
    // reading_capability names the page the reading is tied to, as model and key. Once another
    // page is open the two differ and the reading is no longer reported.
    if (app.reading_capability->first != model || app.reading_capability->second != page->capability) return nullptr;
    auto is_page = [&](const app::SearchHit& h) { return h.model_id == model && h.key == page->capability; };
    const app::QuestionReading& r = *app.reading;
    if (is_page(r.capability) || std::any_of(r.alternatives.begin(), r.alternatives.end(), is_page)) return &r;
    return nullptr;
}

// The main capability comes first, then the alternatives in their own order, leaving out the one
// that is open. For a reading A with alternatives B and C, page A gives B, C and page B gives A,
// C. The hits are copies, so the list may outlive the reading.
std::vector<app::SearchHit> list_other_readings(const app::QuestionReading& r, std::string_view model,
                                                std::string_view capability) {
    std::vector<app::SearchHit> out;
    auto differs = [&](const app::SearchHit& h) { return h.model_id != model || h.key != capability; };
    if (differs(r.capability)) out.push_back(r.capability);
    for (const app::SearchHit& h : r.alternatives)
        if (differs(h)) out.push_back(h);
    return out;
}

// `position` counts from 0 within the list being written, and "index" from 1. "open" is the model
// and the key joined by a slash, the same form as the path of an open page.
JsonValue hit_object(const app::SearchHit& hit, std::size_t position) {
    JsonValue o = JsonValue::object();
    o.add("index", count(position + 1));
    o.add("name", str(hit.name));
    o.add("model", str(hit.model_display));
    o.add("topic", str(hit.topic));
    o.add("open", str(hit.model_id + "/" + hit.key));
    return o;
}

JsonValue input_fields(const std::vector<app::InputRow>& rows, const std::optional<std::string>& target) {
    JsonValue fields = JsonValue::array();
    for (const app::InputRow& row : rows) {
        if (target && row.name == *target) continue;
        // A kind unit that is empty or "1" marks a pure number. Both unit fields are then empty
        // strings, whatever row.unit holds, so "1" does not appear as if it were a unit.
        bool unitless = row.kind_unit.empty() || row.kind_unit == "1";
        JsonValue f = JsonValue::object();
        f.add("symbol", str(row.name));
        f.add("meaning", str(row.meaning));
        f.add("value", str(row.value));
        f.add("unit", str(unitless ? std::string() : row.unit));
        f.add("unit_default", str(unitless ? std::string() : row.kind_unit));
        f.add("type", str(row.input_type));
        f.add("optional", boolean(!row.required));
        JsonValue choices = JsonValue::array();
        for (const std::string& c : row.choices) choices.push(str(c));
        f.add("choices", std::move(choices));
        fields.push(std::move(f));
    }
    return fields;
}

namespace {

JsonValue capability_object(const app::CapabilityPage& page, const app::ScreenRecord& last,
                            const std::string& path_of_page) {
    JsonValue cap = JsonValue::object();
    cap.add("id", str(page.capability));
    cap.add("name", str(page.title));
    cap.add("topic", str(page.topic));
    cap.add("open", str(path_of_page));
    cap.add("purpose", str(page.cap_data ? page.cap_data->purpose : std::string()));
    cap.add("worked_example", boolean(!page.edited));
    cap.add("layout", str(last.layout));
    // Which tab is in front, or null when the layout has no tabs. The two layout names must match
    // the text stored in the screen record letter for letter; if one is reworded there, this falls
    // through to null without an error. The narrow layout uses page.tab with three choices, the
    // wide one page.wide_tab with two.
    JsonValue tab = JsonValue::null();
    if (last.layout == "narrow")
        tab = str(page.tab == app::PageTab::Inputs    ? "inputs"
                  : page.tab == app::PageTab::Figures ? "figures"
                                                      : "explanation");
    else if (last.layout == "wide, figures and explanation as tabs")
        tab = str(page.wide_tab == app::PageTab::Explanation ? "explanation" : "figures");
    cap.add("tab", std::move(tab));
    return cap;
}

// The breadcrumbs: the model, then the open capability.
JsonValue path_array(const std::string& model_name, const std::string& model_id, const app::CapabilityPage* page,
                     const std::string& path_of_page) {
    JsonValue path = JsonValue::array();
    JsonValue crumb = JsonValue::object();
    crumb.add("name", str(model_name));
    crumb.add("open", str(model_id));
    path.push(std::move(crumb));
    if (page) {
        JsonValue second = JsonValue::object();
        second.add("name", str(page->title));
        second.add("open", str(path_of_page));
        path.push(std::move(second));
    }
    return path;
}

JsonValue search_object(const app::App& app) {
    JsonValue search = JsonValue::object();
    search.add("text", str(app.search_text));
    JsonValue results = JsonValue::array();
    // The search is run again on the current text instead of being taken from the last frame, so
    // the results match "text" even before they are drawn.
    std::vector<app::SearchHit> hits = app::search_model(app.search_text, 60);
    for (std::size_t i = 0; i < hits.size(); ++i) {
        JsonValue h = hit_object(hits[i], i);
        // search_selection counts from 0, so selection 0 marks the hit whose "index" is 1. The key
        // is left out on the other hits.
        if (i == app.search_selection) h.add("selected", boolean(true));
        results.push(std::move(h));
    }
    search.add("results", std::move(results));
    return search;
}

// The navigation panel's visible rows, top to bottom; none while a search filters them.
JsonValue navigation_object(const app::App& app, const app::ScreenRecord& last, bool nav) {
    JsonValue navigation = JsonValue::object();
    navigation.add("shown", boolean(nav));
    JsonValue rows = JsonValue::array();
    // A search text of nothing but spaces counts as no search, so the rows are still listed.
    if (nav && app::trim_space(app.search_text).empty()) {
        std::vector<const app::NavRow*> visible;
        for (const app::NavRow& r : last.rows)
            if (r.visible) visible.push_back(&r);
        // Sorted by top edge, as the record need not be in screen order. The stable sort keeps
        // rows with the same top edge in their recorded order, so the same frame gives the same
        // list.
        std::stable_sort(visible.begin(), visible.end(),
                         [](const app::NavRow* a, const app::NavRow* b) { return a->rect.top < b->rect.top; });
        for (const app::NavRow* r : visible) {
            JsonValue row = JsonValue::object();
            row.add("kind", str(app::nav_row_kind_name(r->kind)));
            row.add("text", str(r->label));
            // Some keys depend on the row: "open" needs a capability with a target, "expanded"
            // belongs to topics and is false when unset, and "selected" is written just when true.
            if (r->kind == app::NavRowKind::Capability && r->target) row.add("open", str(*r->target));
            if (r->kind == app::NavRowKind::Topic) row.add("expanded", boolean(r->expanded.value_or(false)));
            if (r->selected) row.add("selected", boolean(true));
            rows.push(std::move(row));
        }
    }
    navigation.add("rows", std::move(rows));
    return navigation;
}

// The question that could not be read, with the closest capabilities; null without one.
JsonValue not_read_object(const app::App& app) {
    if (!app.refusal) return JsonValue::null();
    JsonValue not_read = JsonValue::object();
    not_read.add("question", str(app.last_question));
    not_read.add("message", str(app.refusal->message));
    JsonValue closest = JsonValue::array();
    for (std::size_t i = 0; i < app.refusal->closest.size(); ++i) closest.push(hit_object(app.refusal->closest[i], i));
    not_read.add("closest", std::move(closest));
    return not_read;
}

// Each named region of the last frame as [left, top, width, height] in pixels.
JsonValue rects_object(const app::ScreenRecord& last, float ppp) {
    JsonValue rects = JsonValue::object();
    for (const auto& [id, r] : last.regions) {
        JsonValue list = JsonValue::array();
        list.push(float_json(std::round(r.left * ppp)));
        list.push(float_json(std::round(r.top * ppp)));
        // The size is scaled and rounded by itself, not taken from the rounded edges. At a scale
        // of 1, edges 10.4 and 20.8 give left 10 and width 10, while the right edge alone would
        // round to 21; left plus width can be a pixel off.
        list.push(float_json(std::round((r.right - r.left) * ppp)));
        list.push(float_json(std::round((r.bottom - r.top) * ppp)));
        rects.add(id, std::move(list));
    }
    return rects;
}

}  // namespace

JsonValue screen_state(const app::App& app, const app::Shell& shell) {
    const float ppp = shell.pixels_per_point();
    const app::Rect screen = shell.screen_rect();
    const float width = screen.right - screen.left;
    const app::ScreenRecord& last = app.previous_screen;
    const app::CapabilityPage* page = app::capability_page(app.page);

    // Used when the page is neither a capability nor a model page; "view" then says "model" as
    // well.
    std::string model_id = "bayesian_statistics";
    if (page)
        model_id = page->form.model;
    else if (const auto* m = std::get_if<app::ModelPage>(&app.page))
        model_id = m->model;
    // Null when the catalog does not have the model. The id then stands in for the name, field and
    // version become null, and "model_page" is left out.
    const IndexModel* entry = find_catalog_model(model_id);
    const std::string model_name = entry ? entry->display : model_id;
    // Worked out from the current width, not from the last frame, and passed on so that "window"
    // and "navigation" give the same answer.
    const bool nav = app::navigation_visible(app.navigation_shown, width);

    JsonValue s = JsonValue::object();
    JsonValue about_app = JsonValue::object();
    about_app.add("title", str(app::app_title()));
    about_app.add("version", str(kAppVersion));
    about_app.add("models", count(1));
    s.add("app", std::move(about_app));
    s.add("window", window_object(app, screen, ppp, nav));
    s.add("view", str(page ? "capability" : "model"));

    JsonValue model = JsonValue::object();
    model.add("id", str(model_id));
    model.add("name", str(model_name));
    model.add("field", entry ? str(entry->field) : JsonValue::null());
    model.add("version", entry ? str(entry->version) : JsonValue::null());
    s.add("model", std::move(model));

    const std::string path_of_page = page ? model_id + "/" + page->capability : std::string();
    // Without an open capability this key is absent, as are the ones from add_capability_view,
    // whereas "not_read" and "about" are written as null when they have nothing to show. A reader
    // has to allow for both forms.
    if (page) s.add("capability", capability_object(*page, last, path_of_page));
    s.add("path", path_array(model_name, model_id, page, path_of_page));
    s.add("search", search_object(app));
    s.add("navigation", navigation_object(app, last, nav));

    JsonValue ask = JsonValue::object();
    ask.add("text", str(app.ask_text));
    ask.add("placeholder", str("Ask in words, e.g. " + app::example_question(app)));
    ask.add("reading", boolean(app.reading_in_progress));
    s.add("ask", std::move(ask));
    s.add("not_read", not_read_object(app));

    if (page) add_capability_view(s, app, *page);
    if (!page && entry) s.add("model_page", model_page_object(*entry, last));

    JsonValue about = JsonValue::null();
    if (app.about_open) {
        about = JsonValue::object();
        about.add("title", str(app::app_title()));
        about.add("version", str(kAppVersion));
        about.add("renderer", str(renderer_display_name(shown_renderer(app))));
    }
    s.add("about", std::move(about));
    // False while work is still waiting or running, which tells the reader that the answer or the
    // figures above may yet change.
    s.add("idle", boolean(window_idle(app)));
    s.add("rects", rects_object(last, ppp));
    return s;
}

}  // namespace kalvor
