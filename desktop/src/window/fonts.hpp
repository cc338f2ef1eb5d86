// The window's text faces, baked into the toolkit's font atlas at a few sizes; text of any size
// is drawn from the nearest baked face at or above it.
#pragma once

struct ImFont;
struct ImGuiIO;

namespace kalvor::window {

enum class Face { Regular, Bold, Mono };

// Adds the faces to the atlas of `io`; the atlas is built by the renderer afterwards.
void install_fonts(ImGuiIO& io);

// The baked font to draw `face` at `size` points (the default font before installation).
ImFont* font_for(Face face, float size);

}  // namespace kalvor::window
