// Stable, unique, CTest-safe names for parameterised cases: letters and digits kept, every
// other byte written as "_xx".
#pragma once

#include <cstdio>
#include <ostream>
#include <string_view>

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

}  // namespace ask_test
