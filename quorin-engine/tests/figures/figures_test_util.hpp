// A small engine for the generic figure tests: capabilities computed in C++ by a test compute
// function, so that their answers, their refusals and their work are known exactly.
//
//   "cost"   y = x; spends w work units (a failing spend is an internal failure)
//   "shape"  y = a^2 + n + v[0] + 2 v[1] + M[0][0] (or 3 a for mode "linear"; 7 for mode "flat");
//            level = "high" when y > 10 else "low"; ignores z
//   "gate"   y = sqrt(x - 3) for 3 < x < 4, refuses every other x
//   "slow"   y = x; spends 200,000 work units when 1.5 <= x < 1.6
//   "words"  code = the text shifted by k letters; length = number of letters of the text
#pragma once

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/engine.hpp"
#include "core/input.hpp"
#include "core/pack.hpp"
#include "core/solve.hpp"
#include "runtime/number_text.hpp"
#include "runtime/value.hpp"

namespace quorin::figures_test {

inline const char* kPack = R"pack({"kinds": {"number": {"dim": [], "unit": "1"},
  "length": {"dim": ["0", "1"], "unit": "m"}}, "relations": [], "procedures": [
  {"key": "cost", "name": "Cost", "method": "y = x", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "kind": "number", "meaning": "the value", "type": "number"},
              {"symbol": "w", "kind": "number", "meaning": "work", "type": "number"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "the value again"}]},
  {"key": "shape", "name": "Shape", "method": "y", "primary": "y", "native": true,
   "inputs": [{"symbol": "a", "kind": "number", "meaning": "Side length", "type": "number", "min": 0},
              {"symbol": "n", "kind": "number", "meaning": "count", "type": "integer", "required": false},
              {"symbol": "z", "kind": "number", "meaning": "unused", "type": "number", "required": false},
              {"symbol": "v", "kind": "number", "meaning": "weights", "type": "vector", "required": false},
              {"symbol": "M", "kind": "number", "meaning": "table", "type": "matrix", "required": false},
              {"symbol": "mode", "kind": "number", "meaning": "the mode", "type": "choice",
               "choices": ["square", "Linear", "flat"], "required": false}],
   "outputs": [{"symbol": "y", "kind": "length", "meaning": "the size"},
               {"symbol": "level", "kind": "number", "meaning": "Level of the size"}]},
  {"key": "gate", "name": "Gate", "method": "y = sqrt(x - 3)", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "kind": "number", "meaning": "the value", "type": "number"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "root of x minus three"}]},
  {"key": "slow", "name": "Slow", "method": "y = x", "primary": "y", "native": true,
   "inputs": [{"symbol": "x", "kind": "number", "meaning": "the value", "type": "number"}],
   "outputs": [{"symbol": "y", "kind": "number", "meaning": "the value again"}]},
  {"key": "words", "name": "Words", "method": "shift", "primary": "length", "native": true,
   "inputs": [{"symbol": "text", "kind": "number", "meaning": "the message", "type": "text"},
              {"symbol": "k", "kind": "number", "meaning": "shift", "type": "integer"}],
   "outputs": [{"symbol": "code", "kind": "number", "meaning": "the coded message"},
               {"symbol": "length", "kind": "number", "meaning": "number of letters"}]}
]})pack";

inline JsonValue number_json(double x) { return JsonValue::number_text(float_repr(x)); }

inline void compute(ComputeOutcome& out, std::string_view key, const ProcedureInputs& in) {
    auto number = [&](const char* name, double fallback) {
        auto it = in.find(name);
        if (it == in.end()) return fallback;
        if (it->second.tag() == TypedInputTag::Number) return std::get<double>(it->second.value);
        if (it->second.tag() == TypedInputTag::Integer) return static_cast<double>(std::get<std::int64_t>(it->second.value));
        return fallback;
    };
    if (key == "cost") {
        const double w = number("w", 0);
        for (double i = 0; i < w; ++i)
            if (!spend_work_unit()) {
                out = ComputeOutcome::internal_failure();
                return;
            }
        out = ComputeOutcome::outputs({{"y", number_json(number("x", 0))}}, 0.0);
        return;
    }
    if (key == "shape") {
        const double a = number("a", 0);
        std::string mode = "square";
        if (auto it = in.find("mode"); it != in.end()) mode = std::get<std::string>(it->second.value);
        double y;
        if (mode == "flat") {
            y = 7;
        } else {
            y = mode == "Linear" ? 3 * a : a * a;
            y += number("n", 0);
            if (auto it = in.find("v"); it != in.end()) {
                const auto& v = std::get<std::vector<double>>(it->second.value);
                if (!v.empty()) y += v[0];
                if (v.size() > 1) y += 2 * v[1];
            }
            if (auto it = in.find("M"); it != in.end()) {
                const auto& m = std::get<std::vector<std::vector<double>>>(it->second.value);
                if (!m.empty() && !m[0].empty()) y += m[0][0];
            }
        }
        out = ComputeOutcome::outputs(
            {{"y", number_json(y)}, {"level", JsonValue::string(y > 10 ? "high" : "low")}}, 0.0);
        return;
    }
    if (key == "gate") {
        const double x = number("x", 0);
        if (!(x > 3 && x < 4)) {
            out = ComputeOutcome::invalid_input("x must lie between 3 and 4");
            return;
        }
        out = ComputeOutcome::outputs({{"y", number_json(std::sqrt(x - 3))}}, 0.0);
        return;
    }
    if (key == "slow") {
        const double x = number("x", 0);
        if (std::floor(x * 10) == 15)
            for (int i = 0; i < 200000; ++i)
                if (!spend_work_unit()) {
                    out = ComputeOutcome::internal_failure();
                    return;
                }
        out = ComputeOutcome::outputs({{"y", number_json(x)}}, 0.0);
        return;
    }
    if (key == "words") {
        std::string text = std::get<std::string>(in.at("text").value);
        const long long k = static_cast<long long>(number("k", 0));
        std::string code;
        double letters = 0;
        for (char c : text) {
            if (c >= 'a' && c <= 'z') {
                code += static_cast<char>('a' + ((c - 'a' + k) % 26 + 26) % 26);
                ++letters;
            } else if (c >= 'A' && c <= 'Z') {
                code += static_cast<char>('A' + ((c - 'A' + k) % 26 + 26) % 26);
                ++letters;
            } else {
                code += c;
            }
        }
        out = ComputeOutcome::outputs({{"code", JsonValue::string(code)}, {"length", number_json(letters)}}, 0.0);
        return;
    }
    out = ComputeOutcome::internal_failure();
}

inline const Engine& engine() {
    static const Engine e = [] {
        auto r = load_pack(kPack);
        if (!r) throw std::runtime_error("figures test pack: " + r.error());
        Engine built = std::move(r).value();
        built.compute = &compute;
        return built;
    }();
    return e;
}

inline InputEntry text_input(std::string name, std::string text) {
    return InputEntry{std::move(name), InputValue::text(std::move(text))};
}

}  // namespace quorin::figures_test
