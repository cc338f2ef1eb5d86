// Stable, unique, CTest-safe names for parameterised cases: letters and digits kept, every
// other byte written as "_xx".
#pragma once

#include <cstdio>
#include <ostream>
#include <stdexcept>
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

}  // namespace ask_test
