#include "structured_example.hpp"

#include <vector>

namespace bayes {
namespace {

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(' ') - first + 1);
}

std::string_view unquote(std::string_view s) {
    s = trim(s);
    if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') return s.substr(1, s.size() - 2);
    return s;
}

void append_json_text(std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    out += '"';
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

    std::string out = "{\"key\":";
    append_json_text(out, unquote(parts[0]));
    out += ",\"inputs\":{";
    for (std::size_t i = 1; i < parts.size(); ++i) {
        const auto eq = parts[i].find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        if (i > 1) out += ',';
        append_json_text(out, trim(parts[i].substr(0, eq)));
        out += ':';
        append_json_text(out, unquote(parts[i].substr(eq + 1)));
    }
    out += "}}";
    return out;
}

bool procedure_written(const CapabilityRow& row) {
    quorin::PyResult r = row.procedure(quorin::new_dict({}));
    return r.ok() ||
           !(r.error().kind == quorin::PyErrorKind::Other && r.error().message == "procedure not written yet");
}

}  // namespace bayes
