/*
 * Turns the screen state report into a planned screen, then imitates on it what each planned
 * action would do, without touching the real window. Searching, opening a capability and
 * refreshing figure titles go through the service functions, and each of these has a fallback for
 * when its function is not installed. A capability is remembered as a "model/capability" path,
 * which choosing a result and resetting split again at the first slash. A changed input makes the
 * planned answer and figures out of date, so both are marked or cleared at once.
 */
#include "sentences/planned_screen.hpp"

#include <algorithm>
#include <limits>

#include "app/capability_form.hpp"
#include "app/model_doc.hpp"
#include "automation/text.hpp"
#include "sentences/words.hpp"
#include "base/textspan.hpp"

namespace kalvor {

namespace {

using quorin::json_member;

// Looks one level down, or two when b is given.
const JsonValue* at(const JsonValue& report, std::string_view a, std::string_view b = {}) {
    const JsonValue* v = json_member(&report, a);
    return b.empty() ? v : json_member(v, b);
}

bool is_string(const JsonValue* v, std::string_view text) { return v && v->is_string() && v->text() == text; }

std::optional<std::string> string_of(const JsonValue* v) {
    if (v && v->is_string()) return v->text();
    return std::nullopt;
}

// A JSON number written with digits only (no sign, point or exponent).
std::optional<std::size_t> whole(const JsonValue* v) {
    if (!v || !v->is_number()) return std::nullopt;
    const std::string& t = v->text();
    if (!quorin::all_ascii_digits(t)) return std::nullopt;
    // The digits may still describe a number that is too large, so both the reading and the
    // narrowing to size_t are checked, and a failure gives no value.
    const std::optional<std::uint64_t> n = read_unsigned(t);
    if (!n || *n > std::numeric_limits<std::size_t>::max()) return std::nullopt;
    return static_cast<std::size_t>(*n);
}

// Returns a reference, so the empty case needs a list that outlives the call; the static one
// serves all callers. It lets the loops below run zero times over a missing or non-array value.
const std::vector<JsonValue>& array_items(const JsonValue* v) {
    static const std::vector<JsonValue> kNone;
    return v && v->is_array() ? v->items() : kNone;
}

// One entry is added per array item, so a position in the result is also the position in the
// report.
std::vector<std::string> names_of(const JsonValue* array, std::string_view key) {
    std::vector<std::string> out;
    for (const JsonValue& item : array_items(array)) out.push_back(json_text(json_member(&item, key)));
    return out;
}

PlannedInput planned_input(const JsonValue& field) {
    PlannedInput in;
    in.symbol = json_text(json_member(&field, "symbol"));
    in.meaning = json_text(json_member(&field, "meaning"));
    in.value = json_text(json_member(&field, "value"));
    const std::string unit = json_text(json_member(&field, "unit"));
    const std::string unit_default = json_text(json_member(&field, "unit_default"));
    // The unit in use goes before the default one: "unit" "cm" with "unit_default" "m" gives "cm",
    // and an empty "unit" gives "m".
    in.unit = unit.empty() ? unit_default : unit;
    in.has_unit = !unit.empty() || !unit_default.empty();
    in.type = json_text(json_member(&field, "type"));
    const JsonValue* choices = json_member(&field, "choices");
    if (choices && choices->is_array() && !choices->items().empty())
        for (const JsonValue& c : choices->items()) in.choices.push_back(json_text(c));
    return in;
}

// The home page, keeping only the theme and the version.
void leave_page(PlannedScreen& s, std::string view) {
    // Starts from a default-built screen, so inputs, answer, search results, banner and open
    // figure are all dropped. The theme and version must be taken from the old screen before the
    // last line overwrites it.
    PlannedScreen fresh;
    fresh.view = std::move(view);
    fresh.dark = s.dark;
    fresh.version = std::move(s.version);
    fresh.screen_changed = true;
    s = std::move(fresh);
}

}  // namespace

PlannedScreen build_planned_screen(const JsonValue& report) {
    PlannedScreen s;
    s.view = json_text(at(report, "view"));
    // Only the exact text "light" means a light theme; a missing or different value counts as
    // dark.
    s.dark = !is_string(at(report, "window", "theme"), "light");
    s.model_id = string_of(at(report, "model", "id"));
    // Stays without a value when the report has no string here, which is how a reset later knows
    // that there is nothing to reopen.
    s.capability_path = string_of(at(report, "capability", "open"));
    s.capability_name = json_text(at(report, "capability", "name"));
    const JsonValue* find = at(report, "inputs", "find");
    s.find = find && find->is_object();
    for (const JsonValue& field : array_items(at(report, "inputs", "fields"))) s.inputs.push_back(planned_input(field));
    s.answer_state = json_text(at(report, "answer", "state"));
    for (const JsonValue& v : array_items(at(report, "answer", "values")))
        s.answer_values.push_back({json_text(json_member(&v, "symbol")), json_text(json_member(&v, "meaning")),
                                   json_text(json_member(&v, "value")), json_text(json_member(&v, "unit"))});
    s.answer_message = json_text(at(report, "answer", "message"));
    s.figure_titles = names_of(at(report, "figures", "items"), "title");
    s.figures_one_at_a_time = is_string(at(report, "figures", "shown"), "one at a time");
    s.current_figure = whole(at(report, "figures", "current"));
    s.enlarged_figure = whole(at(report, "enlarged", "index"));
    const JsonValue* about = at(report, "about");
    s.about_open = about && about->is_object();
    s.search_text = json_text(at(report, "search", "text"));
    for (const JsonValue& r : array_items(at(report, "search", "results")))
        s.search_results.push_back({json_text(json_member(&r, "name")), json_text(json_member(&r, "open"))});
    s.other_readings = names_of(at(report, "reading", "other_readings"), "name");
    s.closest = names_of(at(report, "not_read", "closest"), "name");
    const JsonValue* reading = at(report, "reading");
    const JsonValue* not_read = at(report, "not_read");
    // Either kind of reading result counts as a banner, provided that it is an object and not
    // merely present.
    s.banner = (reading && reading->is_object()) || (not_read && not_read->is_object());
    // An empty text is treated like a missing one, so it is not copied to the planned screen.
    if (const std::optional<std::string> text = string_of(at(report, "explanation", "text")); text && !text->empty())
        s.explanation_text = *text;
    // The member names are kept as the regions on screen; their rectangles are not needed for
    // planning.
    if (const JsonValue* rects = at(report, "rects"); rects && rects->is_object())
        for (const JsonMember& m : rects->members()) s.regions.push_back(m.first);
    s.version = json_text(at(report, "app", "version"));
    s.path_names = names_of(at(report, "path"), "name");
    // Records that the page has tabs, not which one is showing.
    const JsonValue* tab = at(report, "capability", "tab");
    s.tabs = tab && tab->is_string();
    return s;
}

// The functions called in these lambdas take one argument fewer than the overloads defined below,
// which also expect the services. Adding the services to such a call would send it back through
// the same lambda.
SentenceServices builtin_sentence_services() {
    SentenceServices s;
    s.search_model = [](std::string_view query, std::size_t limit) { return search_model(query, limit); };
    s.open_capability = [](PlannedScreen& screen, std::string_view model, std::string_view capability) {
        plan_open_capability(screen, model, capability);
    };
    s.refresh_figure_titles = [](PlannedScreen& screen) { refresh_figure_titles(screen); };
    s.hits_with_inputs = [](std::span<const SearchHit> hits, std::span<const std::string> names) {
        return hits_with_inputs(hits, names);
    };
    s.capability_outputs = [](std::string_view model, std::string_view capability) {
        std::vector<PlannedValue> out;
        const std::optional<std::size_t> index = builtin_model_index(model);
        // An unknown model gives a null pointer instead of an index lookup, so an unknown model or
        // capability yields an empty list of outputs.
        const CapData* data = index ? model_data(*index).find_cap(capability) : nullptr;
        if (data)
            for (const Output& o : data->outputs) out.push_back({o.symbol, o.meaning, "", o.unit});
        return out;
    };
    return s;
}

void plan_open_capability(PlannedScreen& s, std::string_view model, std::string_view capability,
                          const SentenceServices& services) {
    if (services.open_capability) {
        services.open_capability(s, model, capability);
        return;
    }
    // No model behind the interpreter: the page opens with nothing on it.
    plan_open_capability(s, "", capability);
    // The page above was opened with an empty model name, so the real names are put in afterwards.
    // The path needs its slash, because a later reset splits it there.
    s.model_id = std::string(model);
    s.capability_path = std::string(model) + "/" + std::string(capability);
}

void refresh_figure_titles(PlannedScreen& s, const SentenceServices& services) {
    if (services.refresh_figure_titles) {
        services.refresh_figure_titles(s);
    } else {
        // With nobody to compute new titles, the present ones are accepted as current by clearing
        // the flag.
        s.figures_stale = false;
    }
}

std::vector<SearchHit> hits_with_inputs(const std::vector<SearchHit>& hits, const std::vector<std::string>& symbols,
                                        const SentenceServices& services) {
    // No symbols means no condition, so all hits pass. With symbols but no service the condition
    // cannot be checked, and the result is empty rather than unfiltered.
    if (symbols.empty()) return hits;
    if (!services.hits_with_inputs) return {};
    return services.hits_with_inputs(hits, symbols);
}

// At most one branch runs. Actions without a branch, such as computing, scrolling or changing tab,
// leave the planned screen as it was.
void apply_planned_action(PlannedScreen& s, const Action& action, const SentenceServices& services) {
    if (action.is<Action::Home>()) {
        leave_page(s, "home");
    } else if (const auto* search = action.get<Action::Search>()) {
        s.search_text = search->query;
        // Old results go first, so without a search service the list ends up empty and a later
        // choice has nothing to pick.
        s.search_results.clear();
        if (services.search_model)
            for (const SearchHit& hit : services.search_model(search->query, kPlannedSearchLimit))
                s.search_results.push_back({hit.name, hit.model_id + "/" + hit.key});
    } else if (const auto* choose = action.get<Action::Choose>()) {
        // Result numbers start at 1: number 2 reads index 1. Zero or a number past the end opens
        // nothing, but the search is still cleared below.
        if (choose->number >= 1 && choose->number <= s.search_results.size()) {
            // A copy, because opening the page is handed views into this text together with the
            // screen that it may rewrite.
            const std::string path = s.search_results[choose->number - 1].path;
            const std::size_t slash = path.find('/');
            if (slash != std::string::npos)
                plan_open_capability(s, std::string_view(path).substr(0, slash),
                                     std::string_view(path).substr(slash + 1), services);
        }
        s.search_text.clear();
        s.search_results.clear();
    } else if (const auto* open = action.get<Action::Open>()) {
        if (open->capability) {
            plan_open_capability(s, open->model, *open->capability, services);
        } else {
            leave_page(s, "model");
            s.model_id = open->model;
        }
    } else if (const auto* set = action.get<Action::Set>()) {
        // Changes the first input whose symbol is exactly the one set, and keeps its unit unless
        // the action names a new one.
        for (PlannedInput& in : s.inputs) {
            if (in.symbol != set->input) continue;
            in.value = set->value;
            if (set->unit) in.unit = *set->unit;
            break;
        }
        // The old answer belonged to the old inputs, so its state and values are dropped. The
        // figure titles are only flagged, to be brought up to date when a recognizer asks for
        // them.
        s.answer_state.clear();
        s.answer_values.clear();
        s.figures_stale = true;
        s.last_input_set = set->input;
    } else if (action.is<Action::Reset>()) {
        // Resetting reopens the same capability as if new, instead of undoing single changes. The
        // path is copied first because opening rewrites the screen that holds it.
        if (s.capability_path) {
            const std::string path = *s.capability_path;
            const std::size_t slash = path.find('/');
            if (slash != std::string::npos)
                plan_open_capability(s, std::string_view(path).substr(0, slash),
                                     std::string_view(path).substr(slash + 1), services);
        }
    } else if (const auto* enlarge = action.get<Action::Enlarge>()) {
        // A target given other than by number leaves the planned enlarged figure as it is.
        if (enlarge->which.is_number()) s.enlarged_figure = static_cast<std::size_t>(enlarge->which.number());
    } else if (action.is<Action::CloseReading>()) {
        s.banner = false;
    } else if (action.is<Action::Close>()) {
        s.enlarged_figure.reset();
        s.about_open = false;
    } else if (action.is<Action::About>()) {
        s.about_open = true;
    } else if (const auto* theme = action.get<Action::Theme>()) {
        // A mode that is neither dark nor light flips the present theme, so two such actions in a
        // row cancel out.
        s.dark = theme->mode == ThemeMode::Dark ? true : theme->mode == ThemeMode::Light ? false : !s.dark;
    }
}

}  // namespace kalvor
