// Draw lists for a renderer that draws each list's vertices from the list's first one and cannot
// honour a command's vertex offset (the toolkit's OpenGL 2 backend).
#pragma once

#include <imgui.h>

#include <memory>
#include <vector>

struct ImDrawListSharedData;

namespace kalvor::platform {

// The draw data handed on, and the lists made for it.
struct OffsetFreeDrawData {
    ImDrawData data;
    std::vector<ImDrawList*> lists;
    std::vector<std::unique_ptr<ImDrawList>> made;
};

// With 16-bit indices the toolkit starts a list's commands at a later vertex once the list holds
// more than 65,536 vertices. Such a list becomes one list per run of commands of one offset, each
// with the vertices its indices reach, counted from 0. Gives `in` itself when no command has an
// offset, else `out.data`, which lives as long as `out` and `in`.
ImDrawData* without_vertex_offsets(ImDrawData* in, OffsetFreeDrawData& out, ImDrawListSharedData* shared);

}  // namespace kalvor::platform
