/*
 * Parses the text of an example call into a JSON request, and probes whether a capability's
 * procedure exists. The parser strips the call's frame, cuts the body at top-level commas, takes
 * the first piece as the key and reads each later piece as name=value. A malformed piece gives no
 * request at all.
 */
#include "structured_example.hpp"

#include <vector>

#include "base/json.hpp"
#include "base/textspan.hpp"

namespace bayes {
namespace {

std::string_view unquote(std::string_view s) {
    s = quorin::trim_ascii_space(s);
    if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') return s.substr(1, s.size() - 2);
    return s;
}

}  // namespace

std::optional<std::string> structured_example_request(std::string_view example) {
    constexpr std::string_view open = "solve(";
    if (!example.starts_with(open) || !example.ends_with(')')) return std::nullopt;
    const std::string_view body = example.substr(open.size(), example.size() - open.size() - 1);
    // Split at commas outside quotes and brackets: a matrix text holds commas of its own.
    std::vector<std::string_view> parts;
    bool quoted = false;
    int depth = 0;
    std::size_t start = 0;
    for (std::size_t i = 0; i < body.size(); ++i) {
        const char ch = body[i];
        // A quote flips the state, and brackets inside quotes are not counted. The body 'key',
        // a=1, b='2, 3' thus gives three parts, the last keeping its comma.
        if (ch == '\'') quoted = !quoted;
        if (quoted) continue;
        if (ch == '[' || ch == '(') ++depth;
        if (ch == ']' || ch == ')') --depth;
        if (ch == ',' && depth == 0) {
            parts.push_back(body.substr(start, i - start));
            start = i + 1;
        }
    }
    if (quoted || depth != 0) return std::nullopt;
    parts.push_back(body.substr(start));

    quorin::JsonValue inputs = quorin::JsonValue::object();
    for (std::size_t i = 1; i < parts.size(); ++i) {
        // The first '=' separates name from value, so a later one stays in the value.
        const auto eq = parts[i].find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        inputs.add(std::string(quorin::trim_ascii_space(parts[i].substr(0, eq))),
                   quorin::JsonValue::string(std::string(unquote(parts[i].substr(eq + 1)))));
    }
    std::string out;
    quorin::JsonObjectWriter(out).text("key", unquote(parts[0])).value("inputs", inputs);
    return out;
}

bool procedure_written(const CapabilityRow& row) {
    // The empty dict suffices: an error about absent inputs still counts as written.
    quorin::PyResult r = row.procedure(quorin::new_dict({}));
    return r.ok() ||
           !(r.error().kind == quorin::PyErrorKind::Other && r.error().message == "procedure not written yet");
}

}  // namespace bayes
