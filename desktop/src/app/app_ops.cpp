/*
 * Moves work between the window thread and the job threads. Starting a computation or a question
 * raises a generation counter, copies what the job needs and starts a thread; the job sends back
 * one message carrying that generation. drain_jobs takes the messages in on the window thread,
 * where a message whose generation is no longer the newest is dropped, so a slow old job cannot
 * overwrite newer state. Opening a capability also raises the compute generation, and a finished
 * reading fills the form of the page it opens. If a thread cannot start, a fault message goes
 * through the same channel, so the progress flags are cleared on the usual path.
 */
#include "app/app_ops.hpp"

#include <algorithm>

#include "app/catalog.hpp"
#include "app/data_folder.hpp"
#include "app/figure_pictures.hpp"
#include "app/model_doc.hpp"
#include "app/text_routines.hpp"

namespace kalvor::app {

namespace {

// What a page filled from a reading shows until it is computed: the reader's own outcome and
// message; on another capability than the one read, these speak of that one, so a plain note.
ComputeResult waiting_result(const QuestionReading& r, bool same) {
    ComputeResult w;
    w.outcome = same && !r.outcome.empty() ? r.outcome : "NEEDS_INPUT";
    w.message = same && !r.message.empty() ? r.message : std::string(kReadingNotComputed);
    return w;
}

// Stands in for an answer both when the job throws and when its thread cannot start.
ComputeResult fault_result() {
    ComputeResult r;
    r.outcome = "INTERNAL_ERROR";
    r.message = std::string(kComputeFault);
    return r;
}

}  // namespace

ComputedMessage run_compute_job(const ModelDescriptor& descriptor, const CapabilityForm& form, bool dark,
                                std::uint64_t generation, const std::function<bool()>& superseded) {
    // Generation and theme are set before anything can throw: a fault message also needs the right
    // generation, or apply_computed would drop it and leave the page computing.
    ComputedMessage m;
    m.generation = generation;
    m.dark = dark;
    try {
        auto [result, request] = compute_answer(descriptor, form);
        // An empty `superseded` counts as never superseded; it must be tested first, because
        // calling an empty std::function throws.
        if (result.solved && !(superseded && superseded()))
            m.figures = draw_answer_figures_stoppable(descriptor.engine, request, dark, 2.0f, superseded);
        m.result = std::move(result);
    } catch (...) {
        // An exception from drawing lands here as well, so a solved answer is then replaced by the
        // fault result.
        m.result = fault_result();
        m.figures.clear();
    }
    return m;
}

// The plain counter is for the window thread, the atomic copy for the jobs. Relaxed order is
// enough because the jobs only compare the number and read no other data on the strength of it.
std::uint64_t next_compute_generation(App& app) {
    const std::uint64_t generation = ++app.compute_generation;
    app.newest_compute->store(generation, std::memory_order_relaxed);
    return generation;
}

void start_compute(App& app, Shell& shell) {
    CapabilityPage* page = capability_page(app.page);
    if (!page) return;
    std::uint64_t generation = next_compute_generation(app);
    // Disarms the delay of an earlier edit, which this computation already covers; otherwise
    // run_compute_delay would start a second one for the same inputs.
    app.last_edit.reset();
    page->computing = true;
    const ModelDescriptor* descriptor = page->descriptor ? page->descriptor : &builtin_descriptor();
    bool dark = app.dark;
    std::shared_ptr<JobChannel> sender = app.jobs;
    auto repaint = shell.repainter();
    // Holds its own share of the atomic and never touches the App, so a job that outlives the
    // window can still ask.
    std::function<bool()> superseded = [newest = app.newest_compute, generation] {
        return newest->load(std::memory_order_relaxed) != generation;
    };
    // The form is copied into the job, so the person can go on editing while it runs. The
    // descriptor is only pointed to and must outlive the job.
    bool started = start_job_thread([form = page->form, descriptor, dark, generation, sender, repaint, superseded] {
        // Sends before asking for the repaint, so that the frame it causes finds the message
        // waiting.
        sender->send(run_compute_job(*descriptor, form, dark, generation, superseded));
        if (repaint) repaint();
    });
    if (!started) {
        // Without this the page would say "computing" for good.
        append_log("the compute job could not start");
        ComputedMessage m;
        m.result = fault_result();
        m.generation = generation;
        m.dark = dark;
        app.jobs->send(std::move(m));
        shell.request_repaint();
    }
}

void remember_question(std::vector<std::string>& history, const std::string& question) {
    // Only the newest entry is compared: asking A, B, A keeps all three, while A, A keeps one.
    if (!history.empty() && history.back() == question) return;
    history.push_back(question);
    // Drops from the front, oldest first: at 101 entries one goes, and a longer list is cut to the
    // limit in one step.
    if (history.size() > kQuestionHistoryLimit)
        history.erase(history.begin(),
                      history.begin() + static_cast<std::ptrdiff_t>(history.size() - kQuestionHistoryLimit));
}

void start_question(App& app, Shell& shell) {
    std::string question(trim_space(app.ask_text));
    if (question.empty()) return;
    if (question.size() > kMaxQuestionBytes) {
        // Refused at once, and kept short: it is shown in the notice, not read.
        app.ask_text.clear();
        // No job starts here, yet the generation still rises, so a reading already under way is
        // dropped on arrival instead of replacing this refusal.
        ++app.question_generation;
        app.reading_in_progress = false;
        app.reading.reset();
        // Steps back over UTF-8 continuation bytes (10xxxxxx) so the cut falls where a character
        // starts. If a three-byte character begins one byte before the limit, the byte at the
        // limit is a continuation, and the cut moves back by one and leaves the whole character
        // out. Reading question[cut] stays in range because the question is longer than the limit.
        std::size_t cut = kMaxQuestionBytes;
        while (cut > 0 && (static_cast<unsigned char>(question[cut]) & 0xC0) == 0x80) --cut;
        app.last_question = question.substr(0, cut) + "\u2026";
        app.refusal = QuestionRefusal{std::string(kLongQuestionMessage), {}};
        shell.request_repaint();
        return;
    }
    remember_question(app.question_history, question);
    app.history_position.reset();
    app.ask_text.clear();
    // A second question asked before the first is read makes the first one's message stale; only
    // the newest reaches the page.
    std::uint64_t generation = ++app.question_generation;
    app.reading_in_progress = true;
    std::shared_ptr<JobChannel> sender = app.jobs;
    auto repaint = shell.repainter();
    bool started = start_job_thread([question, generation, sender, repaint] {
        // The refusal is a placeholder that either the reading or the catch below replaces.
        ReadMessage m{question, QuestionRefusal{}, generation};
        try {
            m.result = read_question(question);
        } catch (...) {
            m.result = QuestionRefusal{std::string(kQuestionFault), {}};
        }
        sender->send(std::move(m));
        if (repaint) repaint();
    });
    if (!started) {
        append_log("the question job could not start");
        app.jobs->send(ReadMessage{question, QuestionRefusal{std::string(kQuestionFault), {}}, generation});
        shell.request_repaint();
    }
}

// Sends no message and ignores failure, of the thread start as well: no state waits for the
// warm-up.
void start_search_warm_up() {
    start_job_thread([] {
        try {
            warm_up_search();
        } catch (...) {}
    });
}

// Textures are queued rather than freed here. Each slot is set to 0, meaning no texture, so a
// second call cannot queue the same one twice. Call it before the page or its figure list is
// replaced, while the ids can still be reached.
void retire_figures(App& app) {
    CapabilityPage* page = capability_page(app.page);
    if (!page) return;
    for (FigureEntry& f : page->figures) {
        for (PictureSlot* slot : {&f.small, &f.large}) {
            if (slot->texture) app.retired_textures.push_back(slot->texture);
            slot->texture = 0;
        }
    }
}

namespace {

void apply_computed(App& app, Shell& shell, ComputedMessage m) {
    CapabilityPage* page = capability_page(app.page);
    // The person may have left the capability, or a newer computation may have begun, while the
    // job ran.
    if (!page || m.generation != app.compute_generation) return;
    retire_figures(app);
    page->computing = false;
    page->result = std::move(m.result);
    page->figures.clear();
    for (std::size_t i = 0; i < m.figures.size(); ++i) {
        FigureEntry entry;
        entry.figure = std::move(m.figures[i]);
        // A figure without a picture still gets its entry, so positions in the page's list match
        // those in the message.
        if (const auto& pic = entry.figure.picture) {
            std::string name = "fig-" + std::to_string(m.generation) + "-" + std::to_string(i) + "-first";
            entry.small.texture = shell.upload_texture(name, pic->width, pic->height, pic->rgba.data());
            entry.small.drawn_width = pic->width;
            entry.width = std::max(pic->svg_width, 1.0f);
            entry.height = std::max(pic->svg_height, 1.0f);
            // The texture holds the picture now; redraws start again from the SVG.
            entry.figure.picture.reset();
        }
        // The theme the job drew with, which may differ from the window's theme by now.
        entry.small.drawn_dark = m.dark;
        page->figures.push_back(std::move(entry));
    }
    if (page->selected_figure >= page->figures.size()) page->selected_figure = 0;
    // The enlarge request waited for this list. It takes effect only if its position exists, and
    // is forgotten either way so it cannot hit a later answer.
    if (app.pending_enlarge && *app.pending_enlarge < page->figures.size()) app.enlarged_figure = app.pending_enlarge;
    app.pending_enlarge.reset();
}

void apply_figure(App& app, Shell& shell, FigureDrawnMessage m) {
    CapabilityPage* page = capability_page(app.page);
    // The index means something only within the figure list of its own generation, so both are
    // checked before the slot is used.
    if (!page || m.generation != app.compute_generation || m.index >= page->figures.size()) return;
    PictureSlot& slot = m.enlarged ? page->figures[m.index].large : page->figures[m.index].small;
    TextureId texture = 0;
    if (m.picture) {
        std::string name = "fig-" + std::to_string(m.generation) + "-" + std::to_string(m.index) + "-" +
                           (m.enlarged ? "true" : "false");
        texture = shell.upload_texture(name, m.picture->width, m.picture->height, m.picture->rgba.data());
    }
    // apply_picture_reply decides what the slot keeps; a texture it gives back goes to the retired
    // list. Without a picture in the message, the texture passed in is 0.
    if (TextureId old = apply_picture_reply(slot, m, texture)) app.retired_textures.push_back(old);
}

void apply_read(App& app, Shell& shell, ReadMessage m) {
    if (m.generation != app.question_generation) return;
    app.reading_in_progress = false;
    app.last_question = std::move(m.question);
    if (auto* reading = std::get_if<QuestionReading>(&m.result)) {
        app.refusal.reset();
        app.reading = std::move(*reading);
        // Copied out, so that the views passed on do not point into app.reading.
        std::string model = app.reading->capability.model_id;
        std::string key = app.reading->capability.key;
        open_from_reading(app, shell, model, key);
    } else {
        auto& refusal = std::get<QuestionRefusal>(m.result);
        app.reading.reset();
        app.refusal = std::move(refusal);
        if (!app.refusal->closest.empty()) {
            SearchHit first = app.refusal->closest.front();
            // Calls open_capability and not reopen_capability, which would clear the refusal that
            // has just been set. The closest match opens with its worked example beside the
            // notice.
            open_capability(app, shell, first.model_id, first.key, true);
        }
    }
}

}  // namespace

// Whatever is neither a computed nor a figure message goes to apply_read, so a new message type
// needs a branch of its own.
void apply_job_message(App& app, Shell& shell, JobMessage message) {
    std::visit(
        [&](auto&& m) {
            using M = std::decay_t<decltype(m)>;
            if constexpr (std::is_same_v<M, ComputedMessage>)
                apply_computed(app, shell, std::move(m));
            else if constexpr (std::is_same_v<M, FigureDrawnMessage>)
                apply_figure(app, shell, std::move(m));
            else
                apply_read(app, shell, std::move(m));
        },
        std::move(message));
}

void drain_jobs(App& app, Shell& shell) {
    while (auto m = app.jobs->try_receive()) apply_job_message(app, shell, std::move(*m));
}

void open_capability(App& app, Shell& shell, std::string_view model, std::string_view capability, bool compute_now) {
    // This and the form check below come before any change to the App: an unknown model or
    // capability leaves the current page as it is.
    if (model != "bayesian_statistics") return;
    std::optional<CapabilityForm> form = open_capability_record(capability);
    if (!form) return;
    auto page = std::make_unique<CapabilityPage>();
    page->capability = std::string(capability);
    const CapData* cap = nullptr;
    if (auto index = builtin_model_index(model)) cap = model_data(*index).find_cap(capability);
    page->title = capability_title(capability, cap);
    page->topic = capability_topic(capability);
    page->form = std::move(*form);
    page->descriptor = &builtin_descriptor();
    page->cap_data = cap;
    // Must run before app.page is replaced, since it finds the textures through the current page.
    retire_figures(app);
    // Work started for the page being replaced must not land on the new one, even before the new
    // page starts a computation of its own.
    next_compute_generation(app);
    // Both model and capability are read again after this assignment, so they must not view text
    // owned by the page being replaced.
    app.page = std::move(page);
    app.reveal = std::make_pair(std::string(model), std::string(capability));
    app.reading_capability.reset();
    app.enlarged_figure.reset();
    app.last_edit.reset();
    if (compute_now) start_compute(app, shell);
}

void reopen_capability(App& app, Shell& shell, std::string_view model, std::string_view capability) {
    // Clears the refusal only; the reading stays, so its values can still be used for another
    // capability.
    app.refusal.reset();
    open_capability(app, shell, model, capability, true);
}

// Opens the page with its worked example, then puts the reading's values over it. With no reading,
// or with one that shares no input with this form, the example is computed instead, unless the
// reading answered this same capability.
void open_from_reading(App& app, Shell& shell, std::string_view model, std::string_view capability) {
    if (!app.reading) {
        app.refusal.reset();
        open_capability(app, shell, model, capability, true);
        return;
    }
    QuestionReading r = *app.reading;
    bool same = r.capability.model_id == model && r.capability.key == capability;
    // Not computed yet, because the form still holds the example's values.
    open_capability(app, shell, model, capability, false);
    // Set after open_capability, which clears it.
    app.reading_capability = std::make_pair(std::string(model), std::string(capability));
    CapabilityPage* page = capability_page(app.page);
    if (!page) return;
    CapabilityForm& form = page->form;
    // The reading's target is taken only if the formula has a row of that name; otherwise the
    // target chosen on opening stays.
    if (form.is_formula && r.target &&
        std::any_of(form.rows.begin(), form.rows.end(), [&](const InputRow& row) { return row.name == *r.target; }))
        form.target = r.target;
    auto is_target = [&](const InputRow& row) { return form.target && row.name == *form.target; };
    auto read_for = [&](const InputRow& row) -> const ReadInput* {
        for (const ReadInput& in : r.inputs)
            if (in.name == row.name) return &in;
        return nullptr;
    };
    // The target row does not count: a value read for the quantity being solved for is no input.
    std::size_t matched = 0;
    for (const InputRow& row : form.rows)
        if (!is_target(row) && read_for(row)) ++matched;
    if (matched == 0 && !(same && r.answered)) {
        start_compute(app, shell);
        return;
    }
    page->edited = true;
    // Inputs the reading lacks are blanked, so example numbers never mix with the person's. With
    // rows a, b and c, target c and only a read, a gets its value, b becomes empty and c is left
    // alone.
    for (InputRow& row : form.rows) {
        if (is_target(row)) continue;
        if (const ReadInput* in = read_for(row)) {
            row.value = trim_point_zero(in->value);
            if (row_has_unit(row)) row.unit = in->unit;
        } else {
            row.value.clear();
        }
    }
    app.focus_input.reset();
    // The reader's own first need gets the focus; failing that, the first required row that is
    // still blank.
    if (same && !r.needs.empty()) {
        app.focus_input = r.needs.front();
    } else {
        for (const InputRow& row : form.rows) {
            if (!is_target(row) && row.required && trim_space(row.value).empty()) {
                app.focus_input = row.name;
                break;
            }
        }
    }
    if (same && r.outcome == "SOLVED") {
        start_compute(app, shell);
        return;
    }
    // A value the reader did not read, or doubted, must not become an answer on screen: the page
    // waits for the person's first edit or Compute.
    page->result = waiting_result(r, same);
}

std::optional<std::string> model_example_question(std::string_view model) {
    if (model != "bayesian_statistics") return std::nullopt;
    const IndexModel* entry = find_catalog_model(model);
    auto index = builtin_model_index(model);
    if (!entry || !index) return std::nullopt;
    const ModelData& data = model_data(*index);
    // Walks topics and capabilities in catalog order, so the example is the first one that has a
    // question.
    for (const IndexTopic& topic : entry->topics)
        for (const CatalogCapability& c : topic.caps)
            if (const CapData* cap = data.find_cap(c.id); cap && !cap->question.empty()) return cap->question;
    return std::nullopt;
}

std::string example_question(const App& app) {
    std::optional<std::string> q;
    if (std::holds_alternative<HomePage>(app.page)) {
        q = model_example_question("bayesian_statistics");
    } else if (const auto* m = std::get_if<ModelPage>(&app.page)) {
        q = model_example_question(m->model);
    } else if (const CapabilityPage* page = capability_page(app.page)) {
        // The open capability's own question comes first, then one from its model; the fixed
        // sentence below serves when neither exists and on other kinds of page.
        if (page->cap_data && !page->cap_data->question.empty())
            q = page->cap_data->question;
        else
            q = model_example_question(page->descriptor ? page->descriptor->id : "bayesian_statistics");
    }
    return q.value_or("A 3 kg object moves at 4 m/s. What is its kinetic energy?");
}

// Meant to be called repeatedly: until the delay has passed it only asks for another repaint.
// start_compute clears last_edit, so one edit leads to one computation.
void run_compute_delay(App& app, Shell& shell, Clock::time_point now) {
    if (!app.last_edit) return;
    if (!capability_page(app.page)) {
        app.last_edit.reset();  // the edited page is gone
        return;
    }
    auto since = now - *app.last_edit;
    if (since >= kComputeDelay) {
        start_compute(app, shell);
        return;
    }
    // A `now` before the edit counts as no time passed. Rounding up avoids waking too soon: 100.4
    // ms after the edit 249.6 ms remain, and a wait of 249 ms would end before the 350 ms are
    // over.
    auto rest = since < Clock::duration::zero() ? kComputeDelay : kComputeDelay - since;
    shell.request_repaint_after(std::chrono::ceil<std::chrono::milliseconds>(rest));
}

void note_input_change(App& app, Shell& shell, Clock::time_point now) {
    if (CapabilityPage* page = capability_page(app.page)) page->edited = true;
    // Each edit restarts the delay, so steady typing is computed only after a pause.
    app.last_edit = now;
    shell.request_repaint_after(kComputeDelay);
}

// Changes the form only; it neither computes nor arms the delay, which is left to the caller.
void reset_inputs(CapabilityPage& page) {
    for (InputRow& row : page.form.rows) {
        row.value = row.example_value;
        row.unit = row.example_unit;
    }
    page.form.target = page.form.opened_target;
}

}  // namespace kalvor::app
