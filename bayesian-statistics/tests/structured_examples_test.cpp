// Every capability of the built-in model answers its own structured example through the
// JSON solve: the example's call text is read into a request and must come back SOLVED.
// Capabilities whose procedure is still a placeholder are counted and left out, so the
// test grows as procedures land.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "dispatch.hpp"
#include "json.hpp"
#include "lib.hpp"
#include "request.hpp"

namespace {

struct Call {
    std::string key;
    std::vector<std::pair<std::string, std::string>> inputs;  // symbol, value text
};

std::string trim(std::string s) {
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    return first == std::string::npos ? std::string() : s.substr(first, last - first + 1);
}

std::string unquote(std::string s) {
    s = trim(std::move(s));
    if (s.size() >= 2 && s.front() == '\'' && s.back() == '\'') return s.substr(1, s.size() - 2);
    return s;
}

// "solve('key', a=1, b='2, 3')": the arguments split at commas outside quotes and brackets.
Call read_call(const std::string& example) {
    Call call;
    const std::string open = "solve(";
    EXPECT_EQ(example.rfind(open, 0), 0u) << example;
    EXPECT_EQ(example.back(), ')') << example;
    const std::string body = example.substr(open.size(), example.size() - open.size() - 1);
    std::vector<std::string> parts;
    std::string current;
    bool quoted = false;
    int depth = 0;
    for (char ch : body) {
        if (ch == '\'') quoted = !quoted;
        if (!quoted && (ch == '[' || ch == '(')) ++depth;
        if (!quoted && (ch == ']' || ch == ')')) --depth;
        if (ch == ',' && !quoted && depth == 0) {
            parts.push_back(current);
            current.clear();
        } else {
            current += ch;
        }
    }
    parts.push_back(current);
    call.key = unquote(parts[0]);
    for (size_t i = 1; i < parts.size(); ++i) {
        const auto eq = parts[i].find('=');
        EXPECT_NE(eq, std::string::npos) << parts[i];
        call.inputs.emplace_back(trim(parts[i].substr(0, eq)), unquote(parts[i].substr(eq + 1)));
    }
    return call;
}

std::string json_text(const std::string& s) {
    std::string out = "\"";
    for (char ch : s) {
        if (ch == '"' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + "\"";
}

std::string request_of(const Call& call) {
    std::string out = "{\"key\":" + json_text(call.key) + ",\"inputs\":{";
    for (size_t i = 0; i < call.inputs.size(); ++i) {
        if (i) out += ',';
        out += json_text(call.inputs[i].first) + ":" + json_text(call.inputs[i].second);
    }
    return out + "}}";
}

// A placeholder entry answers every argument dict with this error.
bool is_written(const bayes::CapabilityRow& row) {
    quorin::PyResult r = row.procedure(quorin::new_dict({}));
    return r.ok() || !(r.error().kind == quorin::PyErrorKind::Other && r.error().message == "procedure not written yet");
}

TEST(StructuredExamples, EveryWrittenCapabilitySolvesItsExample) {
    const quorin::Engine& engine = bayes::model_engine();
    ASSERT_EQ(engine.procedures.size(), 78u);
    int written = 0;
    for (const quorin::Capability& c : engine.procedures) {
        SCOPED_TRACE(c.structured_example);
        const bayes::CapabilityRow* row = bayes::find_capability_row(c.key);
        ASSERT_NE(row, nullptr);
        if (!is_written(*row)) continue;
        ++written;
        const Call call = read_call(c.structured_example);
        EXPECT_EQ(call.key, c.key);
        const std::string answer = quorin::solve_json(engine, request_of(call));
        auto parsed = quorin::json_parse(answer);
        ASSERT_TRUE(parsed) << answer;
        const quorin::JsonValue* outcome = parsed.value.find("outcome");
        ASSERT_TRUE(outcome) << answer;
        EXPECT_EQ(outcome->text(), "SOLVED") << answer;
    }
    // The count of capabilities checked, for whoever reads the log.
    std::printf("structured examples solved: %d of 78 capabilities written\n", written);
    EXPECT_GE(written, 19);
}

}  // namespace
