// Parts of the capability page drawn apart from the central panel: how a typed question was handled
// (the reading box, the not-read notice) and the explanation section.
#pragma once

#include "app/page.hpp"
#include "window/frame_parts.hpp"

namespace kalvor::window {

// Above the page while a refusal is held; the close and the chosen capability go on the frame's actions.
void not_read_notice(Frame& f);

// The framed box under the page's title; `own` is whether the page is the reading's own capability.
void reading_box(Frame& f, const app::CapabilityPage& page, bool own, ActionQueue& out);

// The explanation section's contents.
void explanation_body(Frame& f, const app::CapabilityPage& page);

}  // namespace kalvor::window
