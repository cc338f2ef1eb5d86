// The model's compute dispatch: one fixed row per capability, matched by exact id.
#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <span>
#include <string_view>

namespace bayes {

inline constexpr std::size_t kMaxInputs = 7;

// The inputs a capability takes, in the model pack's declared order.
class InputNames {
public:
    constexpr InputNames(std::initializer_list<std::string_view> names) {
        for (std::string_view n : names) names_[count_++] = n;
    }
    constexpr const std::string_view* begin() const { return names_.data(); }
    constexpr const std::string_view* end() const { return names_.data() + count_; }
    constexpr std::size_t size() const { return count_; }
    constexpr std::string_view operator[](std::size_t i) const { return names_[i]; }

private:
    std::array<std::string_view, kMaxInputs> names_{};
    std::size_t count_ = 0;
};

struct CapabilityRow {
    std::string_view id;
    InputNames inputs;
};

// All rows, sorted by id.
std::span<const CapabilityRow> capability_table();

// The row whose id equals the given bytes exactly, or null.
const CapabilityRow* find_capability_row(std::string_view id);

}  // namespace bayes
