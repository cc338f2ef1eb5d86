// Stable, unique, CTest-safe names for parameterised cases: letters and digits kept, every
// other byte written as "_xx".
#pragma once

#include <cstdio>
#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/engine.hpp"
#include "core/pack.hpp"

namespace ask_test {

inline void print_case_name(std::string_view s, std::ostream* os) {
    std::size_t n = 0;
    for (unsigned char c : s) {
        if (++n > 48) break;
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) {
            *os << c;
        } else {
            char buf[8];
            std::snprintf(buf, sizeof buf, "_%02x", c);
            *os << buf;
        }
    }
    if (s.empty()) *os << "empty";
}

// The Engine of a pack written in a test; a pack that does not read stops the test program.
inline quorin::Engine engine_from_pack(std::string_view text) {
    auto r = quorin::load_pack(text);
    if (!r.ok()) throw std::runtime_error(r.error().message);
    return std::move(r).value();
}

// Two procedures of one number input x, "k" (Kay, result "mean") and "k2" (Kay two, result "p"),
// with the forms given and `compute` as their compute function. The index cache knows an engine by
// its address and a fingerprint that counts forms without reading them: the version is made from
// the forms, so that one list's index never serves another's.
inline quorin::Engine kay_engine(const std::string& forms, std::string_view model, quorin::ComputeFn compute) {
    const std::string version = std::string(model) + " " + std::to_string(std::hash<std::string>{}(forms));
    const std::string pack = R"({"kinds": {"number": {"dim": ["0","0","0","0","0","0","0","0"], "unit": "1"}},
      "relations": [], "model": ")" +
                             std::string(model) + R"(", "version": ")" + version + R"(", "procedures": [
        {"key": "k", "name": "Kay", "method": "twice x", "primary": "mean", "native": true,
         "inputs": [{"symbol": "x", "kind": "number", "meaning": "the x", "type": "number"}],
         "outputs": [{"symbol": "mean", "kind": "number", "meaning": "twice x"}]},
        {"key": "k2", "name": "Kay two", "method": "m", "primary": "p", "native": true,
         "inputs": [{"symbol": "x", "kind": "number", "meaning": "the x", "type": "number"}],
         "outputs": [{"symbol": "p", "kind": "number", "meaning": "p"}]}],
      "forms": [)" + forms + "]}";
    quorin::Engine e = engine_from_pack(pack);
    e.compute = compute;
    return e;
}

}  // namespace ask_test
