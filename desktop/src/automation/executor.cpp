/*
 * Carries out window actions by changing the App state and calling the Shell. execute_action
 * visits the action's kind with an Executor, whose overload for that kind does the work, while the
 * helpers above it turn the names a user wrote into catalog ids, form rows or list positions.
 * Names and preconditions are checked before anything is changed, so a failure returned here
 * leaves the App as it was. Some actions rest on app.previous_screen, the record of what was on
 * screen before, and scrolling is only stored as a request.
 */
#include "automation/executor.hpp"

#include <algorithm>
#include <cctype>

#include "app/app_ops.hpp"
#include "app/catalog.hpp"
#include "app/text_routines.hpp"
#include "automation/screen_state.hpp"
#include "runtime/str_text.hpp"

namespace kalvor {

namespace {

using app::App;
using app::CapabilityPage;
using app::Shell;

constexpr std::string_view kNoPage = "no capability is open (open one first)";

ActionResult ok() { return ActionSuccess{}; }
ActionResult fail(std::string message) { return ActionFailure{std::move(message)}; }

bool iequal(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values, hence the casts: a byte above 127
               // may be negative as a plain char. Bytes are compared one by one, so letters
               // outside ASCII are not folded as fold_name folds them.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

app::InputRow* find_input_row(std::vector<app::InputRow>& rows, std::string_view name,
                              const std::optional<std::string>& skip) {
    for (app::InputRow& row : rows) {
        // The skipped name is compared exactly, since it is a row's own name, while the wanted
        // name may differ in case.
        if (skip && row.name == *skip) continue;
        if (iequal(row.name, name)) return &row;
    }
    return nullptr;
}

// Accepts the model's id or its catalog display name, both folded, and returns the id. The id is
// accepted even when the catalog lacks the model; resolve_capability then reports the missing
// index.
Result<std::string> resolve_model(std::string_view text) {
    std::string folded = fold_name(text);
    if (folded == "bayesian_statistics") return std::string("bayesian_statistics");
    if (const IndexModel* m = find_catalog_model("bayesian_statistics"); m && fold_name(m->display) == folded)
        return std::string("bayesian_statistics");
    return Failure{"no model \"" + std::string(text) + "\" in this app"};
}

Result<std::string> resolve_capability(std::string_view model, std::string_view text) {
    const IndexModel* m = find_catalog_model(model);
    if (!m) return Failure{"this model has no index"};
    std::string folded = fold_name(text);
    // Ids are tried across all topics before any display name, so a name in an early topic cannot
    // hide an id in a later one. The catalog's own spelling of the id is returned, not the text as
    // written.
    for (const IndexTopic& t : m->topics)
        for (const CatalogCapability& c : t.caps)
            if (c.id == text || fold_name(c.id) == folded) return c.id;
    for (const IndexTopic& t : m->topics)
        for (const CatalogCapability& c : t.caps)
            if (fold_name(c.name) == folded) return c.id;
    return Failure{"no capability \"" + std::string(text) + "\" in " + m->display};
}

// Also serves as the guard for the figure actions: success means that a capability page is open
// and has at least one figure, so callers may use the page without a null check and divide by the
// count.
Result<std::vector<std::string>> figure_titles(const App& app) {
    const CapabilityPage* page = app::capability_page(app.page);
    if (!page) return Failure{"no capability is open"};
    if (page->figures.empty()) return Failure{"there is no figure on screen"};
    std::vector<std::string> titles;
    for (const app::FigureEntry& f : page->figures) titles.push_back(f.figure.title);
    return titles;
}

std::size_t cycle_index(bool forward, std::size_t count, std::size_t index) {
    // The count is added before 1 is taken away, because the index is unsigned and would wrap at
    // 0. With 3 figures, back from 0 gives (3 + 0 - 1) % 3 = 2 and forward from 2 gives 0. The
    // count must not be zero.
    return forward ? (index + 1) % count : (count + index - 1) % count;
}

std::vector<std::string> names_of(const std::vector<app::SearchHit>& hits) {
    std::vector<std::string> names;
    for (const app::SearchHit& h : hits) names.push_back(h.name);
    return names;
}

ActionResult set_input(App& app, const Action::Set& a) {
    CapabilityPage* page = app::capability_page(app.page);
    if (!page) return fail(std::string(kNoPage));
    // The form's target, the symbol being solved for, is skipped, so setting it is refused as if
    // there were no such input.
    app::InputRow* row = find_input_row(page->form.rows, a.input, page->form.target);
    if (!row) return fail("the open capability has no input \"" + a.input + "\"");
    std::string value, unit;
    // A unit given separately means that the value is taken whole. Without one, a choice or
    // boolean row without a unit also keeps its text whole, since a choice may contain blanks that
    // must not be split into value and unit.
    if (a.unit) {
        value = std::string(app::trim_space(a.value));
        unit = std::string(app::trim_space(*a.unit));
    } else if (!app::row_has_unit(*row) && (row->input_type == "choice" || row->input_type == "boolean")) {
        value = std::string(app::trim_space(a.value));
    } else {
        // Also for a row without a unit: "5 kg" there is a unit it cannot take, not a value.
        std::tie(value, unit) = app::value_and_unit_text(quorin::JsonValue::string(a.value));
    }
    if (row->input_type == "choice" || row->input_type == "boolean") {
        std::vector<std::string> allowed =
            row->input_type == "boolean" ? std::vector<std::string>{"true", "false"} : row->choices;
        auto match =
            std::find_if(allowed.begin(), allowed.end(), [&](const std::string& s) { return iequal(s, value); });
        if (match != allowed.end()) {
            // The row stores the allowed spelling, not the typed one: "TRUE" becomes "true".
            row->value = *match;
        } else if (iequal(value, "default") && !row->required) {
            // "default" empties an optional row. The allowed values were searched first, so a
            // choice that is itself called "default" is selected instead.
            row->value.clear();
        } else {
            std::string list;
            for (const std::string& s : allowed) list += (list.empty() ? "" : ", ") + s;
            return fail(a.input + " is one of: " + list);
        }
    } else {
        // The unit is checked before anything changes, so a refused step leaves the row as it was.
        if (!app::row_has_unit(*row) && !unit.empty()) return fail(a.input + " has no unit");
        row->value = value;
        // An empty unit keeps the row's present one, so giving only a number changes the value and
        // not the unit.
        if (app::row_has_unit(*row) && !unit.empty()) row->unit = unit;
    }
    // No computation starts here; the edit is only flagged and timed. The row's own name is used
    // because a.input may differ from it in case.
    page->scroll_to_input = row->name;
    page->edited = true;
    app.last_edit = app::Clock::now();
    return ok();
}

ActionResult choose_reading(App& app, Shell& shell, const Pick& pick) {
    // A refusal takes precedence over a reading: while one is set, the pick is made among its
    // closest capabilities and the reading's alternatives cannot be reached.
    if (app.refusal) {
        auto index = choose_item(pick, names_of(app.refusal->closest));
        if (!index) return fail("closest capabilities: " + index.error().message);
        // Copied because the original lives inside app.refusal, and the call below receives the
        // whole app; the copy stays valid whatever happens to the refusal.
        app::SearchHit hit = app.refusal->closest[*index];
        app::open_capability(app, shell, hit.model_id, hit.key, true);
        return ok();
    }
    const app::QuestionReading* r = reading_on_screen(app);
    if (!r) return fail("no question's reading is on screen");
    const CapabilityPage* page = app::capability_page(app.page);
    std::vector<app::SearchHit> others = list_other_readings(*r, page->form.model, page->capability);
    auto index = choose_item(pick, names_of(others));
    if (!index) return fail("other readings: " + index.error().message);
    app::SearchHit hit = others[*index];
    app::open_from_reading(app, shell, hit.model_id, hit.key);
    return ok();
}

struct Executor {
    App& app;
    Shell& shell;

    ActionResult operator()(const Action::Home&) {
        app.page = app::HomePage{};
        app.refusal.reset();
        return ok();
    }
    ActionResult operator()(const Action::Search& a) {
        app.search_text = a.query;
        app.search_selection = 0;
        // The hits are not kept: only the text is stored, and Choose runs the search again. Both
        // must use the same limit of 60, or a count reported here could include results that
        // Choose refuses. No hits is still a success, with "results" at 0.
        auto hits = app::search_model(a.query, 60);
        auto object = quorin::JsonValue::object();
        object.set("results", quorin::JsonValue::number(static_cast<std::uint64_t>(hits.size())));
        return ActionSuccess{std::move(object)};
    }
    ActionResult operator()(const Action::Choose& a) {
        auto hits = app::search_model(app.search_text, 60);
        // Numbers start at 1, so 0 is refused before the subtraction below could wrap it to a huge
        // index. With 5 hits, 1 to 5 are accepted and 5 selects hits[4].
        if (a.number == 0 || a.number > hits.size()) {
            if (hits.empty()) return fail("there are no search results (search first)");
            return fail("there are " + std::to_string(hits.size()) + " search results, not " +
                        std::to_string(a.number));
        }
        std::size_t index = a.number - 1;
        app.search_selection = index;
        app::reopen_capability(app, shell, hits[index].model_id, hits[index].key);
        return ok();
    }
    ActionResult operator()(const Action::Open& a) {
        auto model = resolve_model(a.model);
        if (!model) return fail(model.error().message);
        if (!a.capability) {
            // The home page, with the model brought into view in the navigation list.
            app.page = app::HomePage{};
            app.reveal = std::make_pair(*model, std::string());
            app.refusal.reset();
            return ok();
        }
        auto capability = resolve_capability(*model, *a.capability);
        if (!capability) return fail(capability.error().message);
        std::string path = *model + "/" + *capability;
        // Whether the capability's row is already in view is read before the page is reopened. If
        // it was, any reveal request left after the call is dropped, so the navigation list need
        // not move.
        bool visible = std::any_of(app.previous_screen.rows.begin(), app.previous_screen.rows.end(),
                                   [&](const app::NavRow& r) { return r.target == path && r.visible; });
        app::reopen_capability(app, shell, *model, *capability);
        if (visible) app.reveal.reset();
        return ok();
    }
    ActionResult operator()(const Action::Ask& a) {
        // A question of blanks alone is refused before ask_text is replaced; otherwise the text is
        // stored untrimmed.
        if (app::trim_space(a.question).empty()) return fail("give a question");
        app.ask_text = a.question;
        app::start_question(app, shell);
        return ok();
    }
    ActionResult operator()(const Action::Set& a) { return set_input(app, a); }
    ActionResult operator()(const Action::Find& a) {
        CapabilityPage* page = app::capability_page(app.page);
        if (!page) return fail(std::string(kNoPage));
        if (!page->form.is_formula)
            return fail("this capability is a procedure: its outputs are fixed (find is for a formula)");
        // Nothing is skipped here, unlike in set_input, so naming the present target again
        // succeeds. Once the target moves, the old one can be set as an input and the new one
        // cannot.
        app::InputRow* row = find_input_row(page->form.rows, a.symbol, std::nullopt);
        if (!row) return fail("the formula has no symbol \"" + a.symbol + "\"");
        page->form.target = row->name;
        page->edited = true;
        app.last_edit = app::Clock::now();
        return ok();
    }
    ActionResult operator()(const Action::Compute&) {
        if (!app::capability_page(app.page)) return fail(std::string(kNoPage));
        app::start_compute(app, shell);
        return ok();
    }
    ActionResult operator()(const Action::Reset&) {
        CapabilityPage* page = app::capability_page(app.page);
        if (!page) return fail(std::string(kNoPage));
        app::reset_inputs(*page);
        // Set and Find leave the page marked as edited; here the mark is taken off because the
        // computation is started directly.
        page->edited = false;
        app::start_compute(app, shell);
        return ok();
    }
    ActionResult operator()(const Action::Tab& a) {
        CapabilityPage* page = app::capability_page(app.page);
        if (!page) return fail(std::string(kNoPage));
        switch (a.tab) {
            // Inputs leaves wide_tab alone, so the figures or explanation last chosen there are
            // kept; the other two tabs set both fields.
            case TabName::Inputs: page->tab = app::PageTab::Inputs; break;
            case TabName::Figures: page->tab = page->wide_tab = app::PageTab::Figures; break;
            case TabName::Explanation: page->tab = page->wide_tab = app::PageTab::Explanation; break;
        }
        return ok();
    }
    ActionResult operator()(const Action::ShowFigure& a) {
        auto titles = figure_titles(app);
        if (!titles) return fail(titles.error().message);
        auto index = choose_item(a.which, *titles);
        if (!index) return fail(index.error().message);
        app::capability_page(app.page)->selected_figure = *index;
        return ok();
    }
    ActionResult operator()(const Action::Enlarge& a) {
        auto titles = figure_titles(app);
        if (!titles) return fail(titles.error().message);
        auto index = choose_item(a.which, *titles);
        if (!index) return fail(index.error().message);
        // Only the enlarged view changes; the page's selected_figure keeps its value, and Close
        // leaves it alone as well.
        app.enlarged_figure = *index;
        return ok();
    }
    ActionResult step_figure(bool forward) {
        auto titles = figure_titles(app);
        if (!titles) return fail(titles.error().message);
        std::size_t n = titles->size();
        // While a figure is enlarged, stepping moves the enlarged view and not the page's
        // selection. The old index is first brought into range, as the list may be shorter than
        // when it was stored: with 3 figures, a stored 5 becomes 2, and the next one is 0.
        if (app.enlarged_figure) {
            app.enlarged_figure = cycle_index(forward, n, *app.enlarged_figure % n);
        } else {
            CapabilityPage* page = app::capability_page(app.page);
            page->selected_figure = cycle_index(forward, n, page->selected_figure % n);
        }
        return ok();
    }
    ActionResult operator()(const Action::NextFigure&) { return step_figure(true); }
    ActionResult operator()(const Action::PreviousFigure&) { return step_figure(false); }
    ActionResult operator()(const Action::Reading& a) { return choose_reading(app, shell, a.which); }
    ActionResult operator()(const Action::CloseReading&) {
        // Takes away one thing per call, the refusal first; a reading that is also present needs a
        // second call.
        if (app.refusal) {
            app.refusal.reset();
            return ok();
        }
        if (reading_on_screen(app)) {
            app.reading_capability.reset();
            return ok();
        }
        return fail("no question's banner is on screen");
    }
    ActionResult operator()(const Action::Close&) {
        // An enlarged figure is closed before the About box, so with both open it takes two calls
        // to close them.
        if (app.enlarged_figure) {
            app.enlarged_figure.reset();
            return ok();
        }
        if (app.about_open) {
            app.about_open = false;
            return ok();
        }
        return fail("nothing to close (no enlarged figure, no About box)");
    }
    ActionResult operator()(const Action::About&) {
        app.about_open = true;
        return ok();
    }
    ActionResult operator()(const Action::Theme& a) {
        // Any mode other than Dark or Light flips the present theme.
        app.dark = a.mode == ThemeMode::Dark ? true : a.mode == ThemeMode::Light ? false : !app.dark;
        shell.apply_theme(app.dark);
        // Installing a theme turns the cursor's blinking back on.
        if (app.automation_plan) shell.reset_context_state();
        return ok();
    }
    ActionResult operator()(const Action::Nav& a) {
        switch (a.mode) {
            case NavMode::Hide: app.navigation_shown = false; break;
            case NavMode::Show: app.navigation_shown = true; break;
            case NavMode::Toggle:
                // Until navigation has been shown or hidden explicitly, its state follows the
                // window width. With nothing set, a toggle at width 1000 starts from shown and
                // hides it, while at 800 it starts from hidden and shows it.
                app.navigation_shown = !app.navigation_shown.value_or(shell.screen_rect().width() >= 900);
                break;
        }
        return ok();
    }
    ActionResult operator()(const Action::Scroll& a) {
        // The region is looked up in the previous screen's offsets, so one that was absent there
        // is refused even if this step's predecessor has just opened its page.
        if (!app.previous_screen.scroll_offsets.contains(a.region))
            return fail("the " + a.region + " region is not on screen");
        app::ScrollRequest r;
        r.area = a.region;
        switch (a.amount.kind) {
            case ScrollAmount::Kind::By:
                r.mode = app::ScrollRequest::Mode::By;
                r.amount = a.amount.points;
                break;
            case ScrollAmount::Kind::Top: r.mode = app::ScrollRequest::Mode::Top; break;
            case ScrollAmount::Kind::Bottom: r.mode = app::ScrollRequest::Mode::Bottom; break;
        }
        // Only one request is held: a second scroll before this one is taken replaces it.
        app.scroll_request = std::move(r);
        return ok();
    }
    ActionResult operator()(const Action::Resize& a) {
        shell.set_inner_size(a.width, a.height);
        return ok();
    }
    ActionResult operator()(const Action::CopyAnswer&) {
        const CapabilityPage* page = app::capability_page(app.page);
        if (!page) return fail("no capability is open");
        if (!page->result || !page->result->solved || page->result->rows.empty())
            return fail("there is no answer to copy");
        // Only the first answer row is copied, with its exact text and, after a blank, its unit if
        // it has one. The same string goes back as "copied", so a script can check what was placed
        // on the clipboard.
        const app::AnswerRow& row = page->result->rows.front();
        std::string text = row.exact_text;
        if (!row.unit.empty()) text += " " + row.unit;
        shell.copy_text(text);
        auto object = quorin::JsonValue::object();
        object.set("copied", quorin::JsonValue::string(text));
        return ActionSuccess{std::move(object)};
    }
    // Every kind the window carries out has its own overload above; leaving one out is a
    // compile error here rather than a silent "not mine".
    template <class Other>
    requires(Other::info.by != Performer::Window) ActionResult operator()(const Other&) {
        return ActionNotMine{};
    }
};

}  // namespace

std::string fold_name(std::string_view text) {
    // Full Unicode lower case, so that "ÉTUDE" finds "étude" as "ETUDE" finds "etude".
    std::string s = quorin::text_lower(app::trim_space(text));
    // Hyphens and blanks become underscores, so "Beta-Binomial Model" gives "beta_binomial_model".
    // Runs are not collapsed: "a - b" gives "a___b". Replacing single bytes is sound in UTF-8,
    // where these ASCII values never occur inside a longer character.
    for (char& c : s)
        if (c == '-' || c == ' ') c = '_';
    return s;
}

ActionResult execute_action(app::App& app, app::Shell& shell, const Action& action) {
    // The Executor holds references to app and shell and lives for this one call, so nothing
    // carries over between actions except through those two.
    return std::visit(Executor{app, shell}, action.kind);
}

}  // namespace kalvor
