// What the window does to its state outside drawing: starting the background jobs, taking in
// their messages, opening capabilities and readings, and the compute delay.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "app/app.hpp"
#include "app/shell.hpp"

namespace kalvor::app {

inline constexpr std::string_view kComputeFault = "This computation stopped unexpectedly. Try other inputs.";
inline constexpr std::string_view kQuestionFault = "Reading this question stopped unexpectedly. Try other words.";
inline constexpr std::string_view kReadingNotComputed =
    "The values read from your question are in the form, not yet computed: check them, then compute.";

// Starts computing the open capability on a job thread; nothing on other pages.
void start_compute(App& app, Shell& shell);
// A new compute generation, made known to the running compute jobs: work started earlier is
// superseded.
std::uint64_t next_compute_generation(App& app);
// The compute job's work on the calling thread: the answer and, when it is solved, its figures
// drawn at scale 2. Once `superseded` gives true the figure work stops (no further solves, no
// further pictures); its message would be dropped anyway. An internal fault becomes the
// failure result without figures.
ComputedMessage run_compute_job(const ModelDescriptor& descriptor, const CapabilityForm& form, bool dark,
                                std::uint64_t generation, const std::function<bool()>& superseded = {});
// Starts reading the ask box's question on a job thread; nothing for a box of only blanks.
void start_question(App& app, Shell& shell);
// Starts the one search that builds the engine and its index before the first real one.
void start_search_warm_up();

// Appends a question to the history unless it repeats the last one; keeps the newest 100.
void remember_question(std::vector<std::string>& history, const std::string& question);

// Takes in every message the jobs have sent, dropping those of superseded work.
void drain_jobs(App& app, Shell& shell);
void apply_job_message(App& app, Shell& shell, JobMessage message);

void open_capability(App& app, Shell& shell, std::string_view model, std::string_view capability, bool compute_now);
// Fills the capability's form from the reading on screen. Only a reading solved as this very
// capability is computed at once; any other filled form waits, showing the reading's outcome.
void open_from_reading(App& app, Shell& shell, std::string_view model, std::string_view capability);
void reopen_capability(App& app, Shell& shell, std::string_view model, std::string_view capability);

std::optional<std::string> model_example_question(std::string_view model);
std::string example_question(const App& app);

// Starts the compute once the delay after the last edit has passed, else asks for a repaint when
// it will have.
void run_compute_delay(App& app, Shell& shell, Clock::time_point now);

// Marks the page edited after the person changed an input, and arms the compute delay.
void note_input_change(App& app, Shell& shell, Clock::time_point now);

// Sets every input back to the worked example's value and unit, and the target as opened.
void reset_inputs(CapabilityPage& page);

// Hands the textures of the page's pictures to the retired list.
void retire_figures(App& app);

}  // namespace kalvor::app
