// libFuzzer target: every line gets an action or a message from the one-line reader, and the whole
// input gets a script or a message from the script loader; whatever reads is written back and read
// again without a crash, and narration texts go through a pronunciation list.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "automation/action.hpp"
#include "automation/pronunciations.hpp"
#include "automation/script.hpp"

namespace {

// Whatever reads keeps its texts within their limits.
void check_limits(const kalvor::Action& action) {
    using kalvor::Action;
    auto within = [](const std::string& t, std::size_t limit) {
        if (t.size() > limit) std::abort();
    };
    if (const auto* a = action.get<Action::Ask>()) within(a->question, kalvor::kMaxQuestionBytes);
    if (const auto* c = action.get<Action::Caption>()) within(c->text, kalvor::kMaxCaptionBytes);
    if (const auto* t = action.get<Action::Title>()) {
        within(t->title, kalvor::kMaxCaptionBytes);
        within(t->subtitle, kalvor::kMaxCaptionBytes);
        if (t->narration) within(*t->narration, kalvor::kMaxNarrationBytes);
    }
    if (const auto* n = action.get<Action::Narrate>()) within(n->text, kalvor::kMaxNarrationBytes);
    // A file name that reads holds no NUL: the system would write a file of a shorter name.
    auto no_nul = [](const std::string& t) {
        if (t.find('\0') != std::string::npos) std::abort();
    };
    if (const auto* s = action.get<Action::Screenshot>()) no_nul(s->file);
    if (const auto* s = action.get<Action::State>(); s && s->file) no_nul(*s->file);
    if (const auto* r = action.get<Action::RecordStart>()) no_nul(r->file);
}

void check_action(const kalvor::Action& action) {
    check_limits(action);
    const std::string text = kalvor::action_text(action);
    if (text.empty()) std::abort();
    // The written form need not read back to the same action, but it must read without a crash
    // and, being written by us, it must start with a verb.
    const kalvor::Result<kalvor::Action> again = kalvor::parse_action(text);
    if (!again && again.error().message.empty()) std::abort();
}

void check_line(std::string_view line) {
    const kalvor::Result<kalvor::Action> action = kalvor::parse_action(line);
    if (action) {
        check_action(*action);
    } else if (action.error().message.empty()) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::size_t start = 0;
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        check_line(text.substr(start, end - start));
        start = end + 1;
    }

    const kalvor::Result<kalvor::Script> script = kalvor::load_script(text);
    if (script) {
        for (const kalvor::Step& step : script->steps) {
            check_action(step.action);
            if (step.hold && !(*step.hold >= 0 && *step.hold <= kalvor::kMaxSeconds)) std::abort();
        }
        if (script->scale && !(*script->scale >= kalvor::kMinScale && *script->scale <= kalvor::kMaxScale))
            std::abort();
        if (script->record && (script->record->fps < 1 || script->record->fps > kalvor::kMaxFps)) std::abort();
        if (script->record && script->record->file.find('\0') != std::string::npos) std::abort();
        if (script->renderer && script->renderer->find('\0') != std::string::npos) std::abort();
    } else if (script.error().message.empty()) {
        std::abort();
    }

    static const std::vector<kalvor::Pronunciation> kList = {
        {"CI", "credible interval"}, {"km", "kilometres"}, {"", "never"}, {"p", "probability"}, {"2", "two"}};
    const std::string spoken = kalvor::apply_pronunciations(kList, text);
    if (spoken.size() > text.size() * 20 + 1) std::abort();
    return 0;
}
