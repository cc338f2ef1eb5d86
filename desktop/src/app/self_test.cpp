/*
 * Runs the checks behind the self-test report and turns their outcome into an exit status.
 * run_self_test starts threads that draw model indexes from one atomic counter; each runs
 * test_model and appends its ModelResult to a shared list under a lock. After the join the calling
 * thread alone sorts, adds up and prints the results, then runs ask_check and math_check. Formula
 * failures count toward the verdict, while the question figures are only reported. Models,
 * catalog, solver and drawing are reached through SelfTestServices, so a caller can supply its
 * own.
 */
#include "app/self_test.hpp"

#include <fmt/format.h>
#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "app/answer_figures.hpp"
#include "app/command_line.hpp"
#include "app/data_folder.hpp"

namespace kalvor {

namespace {

using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// At most this many unanswered capabilities, and as many undrawn figures, are listed; the summary
// line still gives the full counts. Crashes and model faults are listed without a cut.
constexpr std::size_t kListed = 40;
constexpr std::size_t kListedFormulas = 20;
// 64u << 20 is 67,108,864 bytes, so each worker thread gets a 64 MiB stack.
constexpr std::size_t kWorkerStack = 64u << 20;

// What one worker found out about one model. run_self_test also uses one as its running total,
// where model_index, ms and the lists stay unused.
struct ModelResult {
    std::size_t model_index = 0;
    // explained is a part of solved. figures counts pictures, drawn or not, while with_figures
    // counts the capabilities that gave at least one.
    std::size_t capabilities = 0, solved = 0, figures = 0, with_figures = 0, explained = 0;
    std::vector<std::string> not_answered, crashed, figures_not_drawn;
    // What makes the run untrustworthy as a whole: an empty document or catalog entry, or a
    // catalog that lists fewer capabilities than the engine has.
    std::vector<std::string> model_faults;
    double slowest_ms = 0;
    std::string slowest;
    double ms = 0;
};

// A fault caught inside a capability goes through the panic hook like any other (quiet unless
// verbose); a `PanicError` was reported when it was raised.
void report_caught(std::exception_ptr fault) {
    // These texts stand when the thrown object is not a std::exception; a caught exception carries
    // no source position, so the location stays unknown.
    app::PanicInfo info{"(no message)", "unknown:0:0", app::current_thread_name()};
    try {
        // An exception_ptr cannot be looked into directly, so the fault is thrown again and sorted
        // by its handler. PanicError comes first so that it is matched even if it is also a
        // std::exception.
        std::rethrow_exception(fault);
    } catch (const app::PanicError&) {
        return;
    } catch (const std::exception& e) {
        info.message = e.what();
    } catch (...) {}
    app::run_panic_hook(info);
}

// Runs one model's capabilities in catalog order. A throw inside a capability is recorded and the
// rest still run; a throw outside that guard, for instance from the catalog lookup, leaves this
// function and ends up in Workers::fault.
ModelResult test_model(const SelfTestServices& services, std::size_t index) {
    const bayes::ModelDescriptor& model = services.models[index];
    ModelResult result;
    result.model_index = index;
    const auto model_start = Clock::now();
    const IndexModel* entry = services.catalog_model(model.id);
    if (entry) {
        for (const IndexTopic& topic : entry->topics) {
            for (const CatalogCapability& cap : topic.caps) {
                // Counted before the attempt, so a capability without a form, or one that throws
                // while computing, leaves solved below capabilities and fails the run.
                ++result.capabilities;
                const std::string name = fmt::format("{}/{}", model.id, cap.id);
                const auto start = Clock::now();
                try {
                    std::vector<app::DrawnFigure> figures;
                    if (auto form = services.open_form(cap.id); !form) {
                        result.not_answered.push_back(fmt::format("{}: not in the model's data", name));
                    } else {
                        auto [answer, request] = services.compute(model, *form);
                        if (answer.solved) {
                            ++result.solved;
                            if (answer.explanation) ++result.explained;
                            // Figures are drawn only for a solved answer, from the request text
                            // that compute returned with it, in light colours at scale 1.
                            figures = services.draw_figures(model.engine, request, false, 1.0f);
                        } else {
                            result.not_answered.push_back(
                                fmt::format("{}: {} {}", name, answer.outcome, answer.message));
                        }
                    }
                    if (!figures.empty()) ++result.with_figures;
                    for (const app::DrawnFigure& figure : figures) {
                        ++result.figures;
                        if (!figure.picture)
                            result.figures_not_drawn.push_back(fmt::format("{}#{}", name, figure.slug));
                    }
                } catch (...) {
                    report_caught(std::current_exception());
                    // When drawing throws, solved has already been raised, so the capability
                    // counts as both solved and crashed. The verdict therefore has to test the
                    // crashed list as well as the solved count.
                    result.crashed.push_back(name);
                }
                const double ms = ms_since(start);
                // The time covers form, computation and figures, and after a throw also its
                // reporting. Of equal times the first one is kept.
                if (ms > result.slowest_ms) {
                    result.slowest_ms = ms;
                    result.slowest = name;
                }
            }
        }
    }
    // Read before the checks below, so that loading the model document or counting the engine's
    // capabilities there stays out of the model's time.
    result.ms = ms_since(model_start);

    if (services.model_data(index).caps.empty())
        result.model_faults.push_back(fmt::format("{}: the model document is empty or does not read", model.id));
    // A missing entry and an entry without capabilities are the same fault. Otherwise any
    // difference counts, in either direction: 118 listed against 120 in the engine is a fault, and
    // so is 121.
    if (!entry || result.capabilities == 0) {
        result.model_faults.push_back(fmt::format("{}: the catalog lists no capabilities", model.id));
    } else if (const std::size_t engine = services.engine_capabilities(model); engine != result.capabilities) {
        result.model_faults.push_back(fmt::format("{}: the catalog lists {} capabilities, the model has {}", model.id,
                                                  result.capabilities, engine));
    }
    return result;
}

// State shared by the worker threads. It lives on run_self_test's stack and outlives them because
// run_workers joins every started thread before it returns. The counter is atomic; results and
// fault may be touched only under the lock until that join.
struct Workers {
    const SelfTestServices* services = nullptr;
    std::FILE* err = nullptr;
    std::atomic<std::size_t> next{0};
    std::mutex lock;
    std::vector<ModelResult> results;
    std::exception_ptr fault;  // a fault outside a capability's guard ends the self-test
};

// Thread entry in the form pthread_create expects. An exception must not leave a thread function,
// so all are caught here. This worker then stops, while the others go on drawing models.
void* worker_main(void* arg) {
    auto& workers = *static_cast<Workers*>(arg);
    const SelfTestServices& services = *workers.services;
    try {
        for (;;) {
            // fetch_add returns the old value, so no index is given out twice. With two workers
            // and three models they draw 0 and 1, the first to finish draws 2, and the later draws
            // of 3 and 4 end both loops.
            const std::size_t index = workers.next.fetch_add(1);
            if (index >= services.models.size()) break;
            if (services.verbose) {
                std::fprintf(workers.err, "start %.*s\n", static_cast<int>(services.models[index].id.size()),
                             services.models[index].id.data());
                // Flushed at once, so that the name is already written if this model brings the
                // process down.
                std::fflush(workers.err);
            }
            ModelResult result = test_model(services, index);
            // Taken only after the model has run, so the workers wait for each other just for the
            // append.
            std::lock_guard guard(workers.lock);
            workers.results.push_back(std::move(result));
        }
    } catch (...) {
        std::lock_guard guard(workers.lock);
        // Only the first fault is kept, as one exception is all that can be thrown again later.
        if (!workers.fault) workers.fault = std::current_exception();
    }
    return nullptr;
}

// Starts the workers and waits for every one that started; false when one could not start.
bool run_workers(Workers& workers, unsigned count) {
    std::vector<pthread_t> threads;
    bool started_all = true;
    pthread_attr_t attr;
    if (pthread_attr_init(&attr) != 0) return false;
    // Plain pthreads are used because std::thread has no way to set the stack size.
    pthread_attr_setstacksize(&attr, kWorkerStack);
    for (unsigned i = 0; i < count; ++i) {
        pthread_t thread;
        if (pthread_create(&thread, &attr, worker_main, &workers) != 0) {
            // No further threads are started, but those already running still use `workers` and
            // must be joined below before the caller can report the failure.
            started_all = false;
            break;
        }
        threads.push_back(thread);
    }
    pthread_attr_destroy(&attr);
    for (pthread_t thread : threads) pthread_join(thread, nullptr);
    return started_all;
}

void print_line(std::FILE* out, const std::string& line) {
    std::fputs(line.c_str(), out);
    std::fputc('\n', out);
}

// A limit equal to the number of entries prints the whole list.
void print_listed(std::FILE* out, std::string_view prefix, const std::vector<std::string>& entries, std::size_t limit) {
    for (std::size_t i = 0; i < entries.size() && i < limit; ++i)
        print_line(out, fmt::format("{}{}", prefix, entries[i]));
}

double share(std::size_t count, std::size_t total) {
    // A total of 0 is divided as 1, so 0 of 0 prints as 0.0% instead of not-a-number; 3 of 8 gives
    // 37.5.
    return static_cast<double>(count) * 100.0 / static_cast<double>(total == 0 ? 1 : total);
}

// The capability records in id order, so that the report reads the same on every run.
std::vector<std::pair<const std::string*, const CapData*>> sorted_caps(const ModelData& data) {
    // The pairs point into data.caps, so the list is valid only while that map lives and keeps its
    // entries.
    std::vector<std::pair<const std::string*, const CapData*>> caps;
    for (const auto& [id, cap] : data.caps) caps.emplace_back(&id, &cap);
    std::sort(caps.begin(), caps.end(), [](const auto& a, const auto& b) { return *a.first < *b.first; });
    return caps;
}

// Reads each example question and counts how often the result is the capability the question
// belongs to. It returns nothing, so a poor share does not turn PASS into FAIL.
void ask_check(const SelfTestServices& services, std::FILE* out) {
    std::size_t questions = 0, own = 0, own_top6 = 0;
    for (std::size_t m = 0; m < services.models.size(); ++m) {
        const std::string_view model_id = services.models[m].id;
        for (const auto& [id, cap] : sorted_caps(services.model_data(m))) {
            if (cap->question.empty()) continue;
            ++questions;
            const QuestionResult read = services.read_question(cap->question);
            const auto* reading = std::get_if<QuestionReading>(&read);
            // A question that could not be read stays in the total and so lowers both shares.
            if (!reading) continue;
            // A named copy: clang 14 cannot capture a structured binding.
            const auto& own_id = *id;
            const auto is_own = [&](const SearchHit& hit) { return hit.model_id == model_id && hit.key == own_id; };
            if (is_own(reading->capability)) {
                ++own;
                // A first-place hit counts in both figures, so the second is never below the
                // first. Of 4 questions, 2 read as their own and 1 found among the alternatives
                // give 50.0% and 75.0%.
                ++own_top6;
            } else if (std::any_of(reading->alternatives.begin(), reading->alternatives.end(), is_own)) {
                ++own_top6;
            }
        }
    }
    print_line(out, fmt::format("ASK example_questions={} read_as_own_capability={} ({:.1f}%) own_in_top6={} ({:.1f}%)",
                                questions, own, share(own, questions), own_top6, share(own_top6, questions)));
}

// The number of formula trees that failed to lay out.
std::size_t math_check(const SelfTestServices& services, std::FILE* out) {
    FormulaMeasure measure;
    // The measure is made and used on the calling thread, after the workers have ended, so it
    // never crosses threads.
    if (services.make_formula_measure) measure = services.make_formula_measure();
    const auto lay_out = [&](const quorin::JsonValue& tree, float size) -> std::optional<std::string> {
        if (!measure) return std::string(kNoTypesetterMessage);
        return measure(tree, size);
    };
    std::size_t formulas = 0, typeset = 0, conditions = 0, conditions_typeset = 0;
    std::vector<std::string> failures;
    for (std::size_t m = 0; m < services.models.size(); ++m) {
        const std::string_view model_id = services.models[m].id;
        for (const auto& [id, cap] : sorted_caps(services.model_data(m))) {
            // Equation text, a tree or both make one formula. One with text only is never laid out
            // and ends up in shown_as_text, as does one whose tree fails: 10 formulas with 7
            // typeset give 3.
            if (!cap->eq.empty() || cap->math) ++formulas;
            if (cap->math) {
                // A value here is the failure text, so the else branch is the success.
                if (auto failure = lay_out(*cap->math, 21.0f))
                    failures.push_back(fmt::format("{}/{}: {}", model_id, *id, *failure));
                else
                    ++typeset;
            }
            conditions += cap->conditions.size();
            for (const auto& tree : cap->cond_math) {
                // A condition without a tree is skipped and is no failure; it still counts in
                // conditions.
                if (!tree) continue;
                if (auto failure = lay_out(*tree, 15.5f))
                    failures.push_back(fmt::format("{}/{} (condition): {}", model_id, *id, *failure));
                else
                    ++conditions_typeset;
            }
        }
    }
    print_listed(out, "  formula not typeset: ", failures, kListedFormulas);
    print_line(out, fmt::format("MATH formulas={} typeset={} ({:.2f}%) shown_as_text={} conditions={} "
                                "conditions_with_typeset_math={} failed={}",
                                formulas, typeset, share(typeset, formulas), formulas - typeset, conditions,
                                conditions_typeset, failures.size()));
    return failures.size();
}

// Prefers the affinity mask, which reflects a restriction of this process to some processors. If
// that call fails, hardware_concurrency is used; it may return 0, which self_test_workers turns
// into 2.
unsigned available_processors() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int count = CPU_COUNT(&set);
        if (count > 0) return static_cast<unsigned>(count);
    }
    return std::thread::hardware_concurrency();
}

}  // namespace

// For example, 1 gives 1, 6 gives 6 and 32 gives 8.
unsigned self_test_workers(unsigned processors) { return processors == 0 ? 2 : std::min(processors, 8u); }

SelfTestServices builtin_self_test_services(std::function<FormulaMeasure()> measure) {
    SelfTestServices s;
    s.title = app::app_title();
    s.models = bayes::builtin_models();
    // The written return type matters: without it the lambda would return a copy, and the
    // reference handed on by the std::function would dangle.
    s.model_data = [](std::size_t index) -> const ModelData& { return kalvor::model_data(index); };
    s.catalog_model = find_catalog_model;
    // Formulas and procedures are both capabilities, so test_model compares their sum with the
    // number the catalog lists.
    s.engine_capabilities = [](const bayes::ModelDescriptor& model) {
        const quorin::Engine& engine = model.engine();
        return engine.formulas.size() + engine.procedures.size();
    };
    s.open_form = [](std::string_view capability) { return open_capability_record(capability); };
    s.compute = [](const bayes::ModelDescriptor& model, const CapabilityForm& form) {
        return compute_answer(model, form);
    };
    s.draw_figures = app::draw_answer_figures;
    s.read_question = [](std::string_view question) { return kalvor::read_question(question); };
    s.make_formula_measure = std::move(measure);
    s.processors = available_processors();
    // Only the variable's presence counts; even an empty value turns verbose on.
    s.verbose = std::getenv("KALVOR_SELFTEST_VERBOSE") != nullptr;
    return s;
}

int run_self_test(const SelfTestServices& services, std::FILE* out, std::FILE* err) {
    const auto start = Clock::now();
    print_line(out, fmt::format("{} 1.5.0 self-test: {} models", services.title, services.models.size()));
    std::fflush(out);

    // The hook is silenced only while the workers run. The standard one is back before the two
    // checks below, so that a panic or a fault of the self-test itself is not swallowed.
    if (!services.verbose) app::install_silent_panic_hook();
    Workers workers;
    workers.services = &services;
    workers.err = err;
    const unsigned threads = self_test_workers(services.processors);
    const bool started = run_workers(workers, threads);
    if (!services.verbose) app::install_standard_panic_hook();
    if (!started) app::panic("a self-test thread starts");
    if (workers.fault) std::rethrow_exception(workers.fault);

    auto& results = workers.results;
    // Results arrive in the order the workers finished; sorting by index gives the report the same
    // model order on every run.
    std::sort(results.begin(), results.end(),
              [](const ModelResult& a, const ModelResult& b) { return a.model_index < b.model_index; });

    print_line(out, fmt::format("{:<26} {:>5} {:>7} {:>8} {:>8} {:>9}", "model", "caps", "solved", "figures", "explain",
                                "ms"));
    ModelResult total;
    std::vector<std::string> not_answered, crashed, not_drawn, model_faults;
    for (const ModelResult& r : results) {
        print_line(out, fmt::format("{:<26} {:>5} {:>7} {:>8} {:>8} {:>9.0f}", services.models[r.model_index].id,
                                    r.capabilities, r.solved, r.figures, r.explained, r.ms));
        total.capabilities += r.capabilities;
        total.solved += r.solved;
        total.figures += r.figures;
        total.with_figures += r.with_figures;
        total.explained += r.explained;
        not_answered.insert(not_answered.end(), r.not_answered.begin(), r.not_answered.end());
        crashed.insert(crashed.end(), r.crashed.begin(), r.crashed.end());
        not_drawn.insert(not_drawn.end(), r.figures_not_drawn.begin(), r.figures_not_drawn.end());
        model_faults.insert(model_faults.end(), r.model_faults.begin(), r.model_faults.end());
        if (r.slowest_ms > total.slowest_ms) {
            total.slowest_ms = r.slowest_ms;
            total.slowest = r.slowest;
        }
    }
    print_listed(out, "  not answered: ", not_answered, kListed);
    print_listed(out, "  crashed: ", crashed, crashed.size());
    print_listed(out, "  figure not drawn: ", not_drawn, kListed);
    print_listed(out, "  not tested: ", model_faults, model_faults.size());
    std::fflush(out);

    ask_check(services, out);
    const std::size_t math_failures = math_check(services, out);

    // A run that tested nothing, or not all the model has, must not pass.
    const bool pass = total.capabilities > 0 && model_faults.empty() && total.solved == total.capabilities &&
                      crashed.empty() && not_drawn.empty() && math_failures == 0;
    // slowest is the time of one capability, while total is the wall time of the whole run,
    // including the question and formula checks. With several threads the ms column can add up to
    // more than total.
    print_line(
        out, fmt::format("SUMMARY models={} capabilities={} solved={} not_answered={} crashed={} figures={} "
                         "(capabilities with figures {}) figures_not_drawn={} explained={} slowest={:.0f}ms "
                         "({}) total={:.1f}s threads={} => {}",
                         services.models.size(), total.capabilities, total.solved, not_answered.size(), crashed.size(),
                         total.figures, total.with_figures, not_drawn.size(), total.explained, total.slowest_ms,
                         total.slowest, ms_since(start) / 1000.0, threads, pass ? "PASS" : "FAIL"));
    std::fflush(out);
    return pass ? 0 : 1;
}

}  // namespace kalvor
