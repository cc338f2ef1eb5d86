// libFuzzer target: any text given to the unit reader gives a unit or a message, with the
// exponents always reduced.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <string_view>

#include "core/units.hpp"

namespace {

void check_reduced(const quorin::Exponent& e) {
    if (e.q <= 0) std::abort();
    if (e.p == 0 && e.q != 1) std::abort();
    const std::uint64_t p = e.p < 0 ? 0 - static_cast<std::uint64_t>(e.p) : static_cast<std::uint64_t>(e.p);
    if (std::gcd(p, static_cast<std::uint64_t>(e.q)) != 1 && e.p != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto unit = quorin::parse_unit(text);
    if (unit.ok()) {
        for (const quorin::Exponent& e : unit->exponents) check_reduced(e);
    } else if (unit.error().message.empty()) {
        std::abort();
    }
    if (auto e = quorin::parse_exponent(text)) check_reduced(*e);
    return 0;
}
