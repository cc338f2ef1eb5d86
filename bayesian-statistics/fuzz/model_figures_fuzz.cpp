// libFuzzer target: any inputs given to a capability with figures of the model's own. The
// first byte picks the capability, the rest is the inputs object. A solved request gets a list
// of figures within the 400 nested solves, each a well-formed SVG document showing no
// non-finite number.
#include <libxml/parser.h>

#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "base/json.hpp"
#include "core/solve.hpp"
#include "core/solve_context.hpp"
#include "lib.hpp"
#include "model_figures/capability_figures.hpp"

namespace {

bool non_finite_word(const std::string& text) {
    for (const char* word : {"nan", "NaN", "inf"})
        for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
            const bool before = at > 0 && std::isalpha(static_cast<unsigned char>(text[at - 1]));
            const bool after = at + 3 < text.size() && std::isalpha(static_cast<unsigned char>(text[at + 3]));
            if (!before && !after) return true;
        }
    return false;
}

bool well_formed(const std::string& svg) {
    xmlDocPtr doc = xmlReadMemory(svg.data(), static_cast<int>(svg.size()), "figure.svg", nullptr,
                                  XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
    if (!doc) return false;
    xmlFreeDoc(doc);
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const quorin::Engine& engine = bayes::model_engine();
    const auto keys = bayes::own_figure_keys();
    const std::string key(keys[data[0] % keys.size()]);
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    const quorin::JsonParsed parsed = quorin::json_parse(text);
    if (!parsed || !parsed.value.is_object()) return 0;
    std::vector<quorin::InputEntry> inputs;
    for (const auto& [name, value] : parsed.value.members())
        inputs.push_back(quorin::InputEntry{name, quorin::input_value_from_json(value)});
    const quorin::Answer answer = quorin::solve(engine, key, inputs, std::nullopt);
    if (answer.outcome != quorin::outcome::kSolved) return 0;
    quorin::SolveContext context(engine, key, inputs, answer, std::nullopt);
    for (const quorin::Figure& f : bayes::capability_figures(context)) {
        if (!well_formed(f.svg) || non_finite_word(f.svg) || non_finite_word(f.caption)) std::abort();
    }
    if (context.solves > quorin::kFigureSolveCap) std::abort();
    return 0;
}
