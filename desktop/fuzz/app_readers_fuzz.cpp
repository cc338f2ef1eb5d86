// What the application core reads from outside: engine replies and search results (JSON text),
// answer texts, values of questions and "set" actions, command-line options and their relaunch, and
// a question fitted on one line. None may fail, hang or break its own promises (order, limits,
// never an empty refusal).
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.hpp"
#include "app/compute.hpp"
#include "app/model_doc.hpp"
#include "app/question.hpp"
#include "app/search.hpp"
#include "app/text_routines.hpp"
#include "automation/program.hpp"

namespace {

// Aborting is what makes libFuzzer stop and keep the input; unlike assert, the check also holds in
// builds that define NDEBUG.
void check(bool ok) {
    if (!ok) std::abort();
}

// The row's name must stay "a", because the explanation template in case 2 refers to it as {in:a}.
kalvor::CapabilityForm fuzz_form() {
    kalvor::CapabilityForm form;
    form.capability = "c";
    form.model = "bayesian_statistics";
    kalvor::InputRow a;
    a.name = "a";
    a.meaning = "an input";
    a.kind_unit = "1";
    a.input_type = "boolean";
    a.value = "true";
    form.rows.push_back(a);
    return form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    // The first byte picks the reader and the rest is its input: a byte of 8 followed by "x" gives
    // 8 % 7 = 1, so "x" is read as search results. The size test above keeps data[0] readable and
    // size - 1 from wrapping.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    // Parsing comes before the switch, so the JSON parser sees the text in every case, also where
    // the result is not used.
    const quorin::JsonParsed parsed = quorin::json_parse(text);
    switch (data[0] % 7) {
        case 0: {
            (void)kalvor::value_and_unit_text(quorin::JsonValue::string(text));
            if (parsed) (void)kalvor::value_and_unit_text(parsed.value);
            break;
        }
        case 1: {
            const auto hits = kalvor::read_search_results(text);
            // Scores may repeat but not rise. Starting at 1 lets empty and single-hit lists pass.
            for (std::size_t i = 1; i < hits.size(); ++i) check(!(hits[i - 1].score < hits[i].score));
            break;
        }
        case 2: {
            static const kalvor::CapabilityForm form = fuzz_form();
            kalvor::CapData cap;
            cap.outputs = {{"p", "a probability", ""}};
            const kalvor::Explain explain{"{in:a} gives {out:p} {unit:p}", "{val:p}"};
            const auto request = kalvor::make_compute_request(form);
            const auto result = kalvor::read_compute_answer(text, form, request.context_inputs, &cap, &explain);
            // The flag and the outcome word must agree in both directions, and an unsolved answer
            // must carry no rows.
            check(result.solved == (result.outcome == "SOLVED"));
            check(result.solved || result.rows.empty());
            break;
        }
        case 3: {
            kalvor::QuestionServices services;
            // Text that does not parse is answered with an empty object, so the reader always gets
            // some JSON value.
            services.ask = [&](std::string_view) { return parsed ? parsed.value : quorin::JsonValue::object(); };
            services.search_text = [&](std::string_view, std::size_t) { return text; };
            services.search_hits = [](std::string_view, std::size_t) { return std::vector<kalvor::SearchHit>{}; };
            const auto r = kalvor::read_question("q", services);
            if (const auto* refusal = std::get_if<kalvor::QuestionRefusal>(&r)) {
                check(!refusal->message.empty() && refusal->closest.size() <= 6);
            } else {
                check(std::get<kalvor::QuestionReading>(r).alternatives.size() <= 6);
            }
            break;
        }
        case 4: {
            (void)kalvor::read_window_size(text);
            // Having no scale is accepted; a NaN would fail, since both comparisons are false for
            // it.
            if (const auto s = kalvor::read_window_scale(text)) check(*s >= 0.5f && *s <= 4.0f);
            const std::uint32_t fps = kalvor::read_frame_rate(text);
            check(fps >= 1 && fps <= 120);
            std::vector<std::string> args;
            std::string arg;
            // NUL separates arguments, so "--ask", NUL, "x" becomes two. The last one is pushed
            // after the loop, which means empty text still gives one empty argument.
            for (char c : text) {
                if (c == '\0') {
                    args.push_back(arg);
                    arg.clear();
                } else {
                    arg += c;
                }
            }
            args.push_back(arg);
            for (const std::string& a : args) {
                if (a == "--script") return 0;  // files are not what is fuzzed here
            }
            // The relaunch keeps every option's value, also a "--headless" given as one.
            const auto relaunched = kalvor::app::relaunch_arguments(args);
            for (const char* option : {"--out", "--do", "--ask", "--screenshot", "--record", "--open"})
                check(kalvor::app::option_value(args, option) == kalvor::app::option_value(relaunched, option));
            // Opened once and kept for the whole process, since a new handle on each run would use
            // up the file limit.
            static std::FILE* null_err = std::fopen("/dev/null", "w");
            (void)kalvor::build_launch_options(args, kalvor::ProgramHooks{}, null_err);
            break;
        }
        case 5: {
            (void)kalvor::context_value(text, "boolean");
            (void)kalvor::context_value(text, "number");
            break;
        }
        case 6: {
            // A question fitted on one line: within the width, the text's own start, each
            // character measured once.
            std::size_t measured = 0;
            // The width is 0 to 255; the unsigned cast keeps bytes above 127 from turning
            // negative.
            const float width = static_cast<float>(static_cast<unsigned char>(text.empty() ? 0 : text[0]));
            // Advances are whole numbers from 1 to 7, so their float sums stay exact at these
            // sizes: "A" is 65 % 7 + 1 = 3.
            auto advance = [](char32_t c) { return static_cast<float>(c % 7 + 1); };
            const std::string fitted = kalvor::app::fit_one_line(text, width, "\u2026", [&](char32_t c) {
                ++measured;
                return advance(c);
            });
            // Bytes are at least as many as characters, and the extra one allows for the ellipsis.
            check(measured <= text.size() + 1);
            // The second call serves only to walk the fitted text: its huge width leaves no reason
            // to cut, while the callback adds up the real advances.
            float fitted_width = 0;
            (void)kalvor::app::fit_one_line(fitted, 1e30f, "",
                                            [&](char32_t c) { return fitted_width += advance(c), 1.0f; });
            // The ellipsis alone measures 8230 % 7 + 1 = 6, so it may exceed a width below 6 and
            // is accepted by itself.
            check(fitted == text.substr(0, text.find('\n')) || fitted_width <= width || fitted == "\u2026");
            break;
        }
    }
    return 0;
}
