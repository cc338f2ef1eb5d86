#include "model/solve_json_fixture.hpp"

#include <cmath>
#include <set>

#include "core/request.hpp"
#include "lib.hpp"

namespace bayes::solve_json_test {

quorin::JsonValue solve(std::string_view request) {
    return quorin::json_parse(quorin::solve_json(model_engine(), request)).value;
}

const quorin::JsonValue* output_of(const quorin::JsonValue& answer, std::string_view name) {
    const quorin::JsonValue* values = answer.find("values");
    if (!values || !values->is_array()) return nullptr;
    for (const quorin::JsonValue& entry : values->items()) {
        if (entry.items()[0].text() == name) return &entry.items()[1];
    }
    return nullptr;
}

testing::AssertionResult near_reference(const quorin::JsonValue* value, double expected) {
    if (!value || !value->as_f64())
        return testing::AssertionFailure() << (value ? quorin::json_write(*value) : "missing");
    const double got = *value->as_f64();
    const double error = std::fabs(got - expected);
    if (error <= 1e-9 * std::fabs(expected) || error < 1e-300) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "got " << got << ", expected " << expected << ", relative error "
                                       << error / std::fabs(expected);
}

std::string request_of(std::string_view key, std::string_view inputs) {
    return std::string(R"({"key":")").append(key).append(R"(","inputs":)").append(inputs).append("}");
}

namespace {

std::string expand(const std::string& text) {
    if (text.empty() || text[0] != '@') return text;
    const size_t cut = text.find_first_of("*:");
    const long count = std::stol(text.substr(1, cut - 1));
    std::vector<std::string> items;
    for (size_t start = cut + 1;;) {
        const size_t comma = text.find(',', start);
        items.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    std::string out;
    for (long i = 0; i < count; ++i) {
        if (i) out += ", ";
        out += items[static_cast<size_t>(i) % items.size()];
    }
    return out;
}

}  // namespace

std::string request_of_written(std::string_view key, std::string_view inputs) {
    const quorin::JsonValue parsed = quorin::json_parse(inputs).value;
    std::string body = "{";
    for (const auto& [name, value] : parsed.members()) {
        if (body.size() > 1) body += ",";
        body += quorin::json_write(quorin::JsonValue::string(name)) + ":" +
                quorin::json_write(quorin::JsonValue::string(expand(value.text())));
    }
    return request_of(key, body + "}");
}

std::string text_of(const quorin::JsonValue& answer, const char* member) {
    const quorin::JsonValue* m = answer.find(member);
    return m && m->is_string() ? m->text() : "";
}

const quorin::JsonValue* item_of(const quorin::JsonValue* value, int index) {
    if (!value || index < 0) return value;
    if (!value->is_array()) return nullptr;
    int at = 0;
    for (const quorin::JsonValue& x : value->items()) {
        if (x.is_array()) {
            for (const quorin::JsonValue& y : x.items())
                if (at++ == index) return &y;
        } else if (at++ == index) {
            return &x;
        }
    }
    return nullptr;
}

void expect_references(const std::vector<ReferenceRow>& rows,
                       const std::function<void(const ReferenceRow&, double got)>& also) {
    std::set<std::string> beyond;
    for (const ReferenceRow& r : rows)
        if (std::isinf(r.expected)) beyond.insert(request_of(r.key, r.inputs));
    std::string last_request;
    quorin::JsonValue answer;
    for (const ReferenceRow& r : rows) {
        const std::string request = request_of(r.key, r.inputs);
        SCOPED_TRACE(testing::Message() << request << " -> " << r.output << "[" << r.index << "]");
        if (request != last_request) {
            last_request = request;
            answer = solve(request);
        }
        const std::string outcome = text_of(answer, "outcome");
        if (beyond.count(request) && outcome == "INVALID_INPUT" &&
            text_of(answer, "message").find("too extreme to compute with") != std::string::npos)
            continue;
        if (outcome != "SOLVED") {
            ADD_FAILURE() << quorin::json_write(answer).substr(0, 400);
            continue;
        }
        const quorin::JsonValue* v = item_of(output_of(answer, r.output), r.index);
        if (std::isinf(r.expected)) {
            EXPECT_TRUE(v && v->is_null()) << (v ? quorin::json_write(*v) : "missing");
            continue;
        }
        const testing::AssertionResult near = near_reference(v, r.expected);
        EXPECT_TRUE(near);
        if (near && also) also(r, *v->as_f64());
    }
}

void expect_refused(std::string_view key, std::string_view inputs, const std::vector<const char*>& parts) {
    const quorin::JsonValue answer = solve(request_of(key, inputs));
    SCOPED_TRACE(request_of(key, inputs));
    EXPECT_EQ(text_of(answer, "outcome"), "INVALID_INPUT") << quorin::json_write(answer).substr(0, 400);
    const std::string message = text_of(answer, "message");
    for (const char* part : parts) EXPECT_NE(message.find(part), std::string::npos) << message;
}

}  // namespace bayes::solve_json_test
