// What the window shows, as one JSON object for automation clients and the sentence reader. It
// reads the App and the last frame's screen record and changes nothing.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "app/app.hpp"
#include "app/capability_form.hpp"
#include "app/search.hpp"
#include "app/shell.hpp"
#include "base/json.hpp"

namespace kalvor {

inline constexpr std::string_view kAppVersion = "1.5.0";

quorin::JsonValue screen_state(const app::App& app, const app::Shell& shell);

quorin::JsonValue hit_object(const app::SearchHit& hit, std::size_t position);
quorin::JsonValue input_fields(const std::vector<app::InputRow>& rows, const std::optional<std::string>& target);

// A 32-bit float in its shortest form, with ".0" on whole numbers; null when not finite.
quorin::JsonValue float_json(float value);

// The renderer's name for people ("OpenGL", "Vulkan" ...), "none" when none started.
std::string_view renderer_display_name(app::RendererId id);

// The reading whose banner shows on the open capability page, if any.
const app::QuestionReading* reading_on_screen(const app::App& app);
// The readings of the question other than the one open.
std::vector<app::SearchHit> list_other_readings(const app::QuestionReading& reading, std::string_view model,
                                                std::string_view capability);

}  // namespace kalvor
