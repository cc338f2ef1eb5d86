/*
 * Rewrites the toolkit's draw data so that no command carries a vertex offset. Data without
 * offsets is handed back untouched; otherwise each affected list is cut into runs of commands with
 * equal offset, and each run is copied into a list of its own. Lists without offsets are borrowed
 * from the input, and the copies belong to the caller's `OffsetFreeDrawData`.
 */
#include "platform/draw_lists.hpp"

#include <algorithm>
#include <cstring>

namespace kalvor::platform {

namespace {

bool has_offsets(const ImDrawList& list) {
    return std::any_of(list.CmdBuffer.begin(), list.CmdBuffer.end(),
                       [](const ImDrawCmd& c) { return c.VtxOffset != 0; });
}

// The commands [first, last) of `list`, all of one vertex offset, as a list of their own.
std::unique_ptr<ImDrawList> part_of(const ImDrawList& list, int first, int last, ImDrawListSharedData* shared) {
    auto part = std::make_unique<ImDrawList>(shared);
    part->Flags = list.Flags;
    // The range must hold at least one command; its first one gives the offset for the whole run.
    const unsigned offset = list.CmdBuffer[first].VtxOffset;
    unsigned reached = 0;  // one past the highest vertex the indices name
    for (int i = first; i < last; ++i) {
        const ImDrawCmd& c = list.CmdBuffer[i];
        ImDrawCmd copy = c;
        copy.VtxOffset = 0;
        copy.IdxOffset = static_cast<unsigned>(part->IdxBuffer.Size);
        // Both ends are held within the index buffer, so a command that points past it shrinks or
        // becomes empty.
        const unsigned end = std::min(c.IdxOffset + c.ElemCount, static_cast<unsigned>(list.IdxBuffer.Size));
        for (unsigned k = std::min(c.IdxOffset, end); k < end; ++k) {
            // Indices already count from the command's vertex offset, so they are copied
            // unchanged.
            part->IdxBuffer.push_back(list.IdxBuffer[static_cast<int>(k)]);
            reached = std::max(reached, static_cast<unsigned>(list.IdxBuffer[static_cast<int>(k)]) + 1);
        }
        copy.ElemCount = static_cast<unsigned>(part->IdxBuffer.Size) - copy.IdxOffset;
        part->CmdBuffer.push_back(copy);
    }
    const unsigned available = offset < static_cast<unsigned>(list.VtxBuffer.Size)
                                   ? static_cast<unsigned>(list.VtxBuffer.Size) - offset
                                   : 0;
    // With offset 60000, 60100 vertices and a highest index of 99, both limits are 100 and 100
    // vertices are copied. A run without indices copies none.
    const unsigned count = std::min(reached, available);
    part->VtxBuffer.resize(static_cast<int>(count));
    if (count > 0) std::memcpy(part->VtxBuffer.Data, list.VtxBuffer.Data + offset, count * sizeof(ImDrawVert));
    return part;
}

}  // namespace

ImDrawData* without_vertex_offsets(ImDrawData* in, OffsetFreeDrawData& out, ImDrawListSharedData* shared) {
    bool any = false;
    for (int n = 0; n < in->CmdListsCount && !any; ++n) any = has_offsets(*in->CmdLists[n]);
    if (!any) return in;
    out.lists.clear();
    // Destroys the lists of the previous call, so the result of that call must no longer be in
    // use.
    out.made.clear();
    int vertices = 0, indices = 0;
    for (int n = 0; n < in->CmdListsCount; ++n) {
        ImDrawList* list = in->CmdLists[n];
        if (!has_offsets(*list)) {
            out.lists.push_back(list);
        } else {
            // Offsets 0, 0, 70000 give two parts. `j` starts one past `i`, so each round takes at
            // least one command.
            for (int i = 0; i < list->CmdBuffer.Size;) {
                int j = i + 1;
                while (j < list->CmdBuffer.Size && list->CmdBuffer[j].VtxOffset == list->CmdBuffer[i].VtxOffset) ++j;
                out.made.push_back(part_of(*list, i, j, shared));
                out.lists.push_back(out.made.back().get());
                i = j;
            }
        }
    }
    for (const ImDrawList* l : out.lists) {
        vertices += l->VtxBuffer.Size;
        indices += l->IdxBuffer.Size;
    }
    out.data = *in;
    // Points into the vector's own storage, so it is set after the last `push_back`, which could
    // have moved that storage.
    out.data.CmdLists = out.lists.data();
    out.data.CmdListsCount = static_cast<int>(out.lists.size());
    out.data.TotalVtxCount = vertices;
    out.data.TotalIdxCount = indices;
    return &out.data;
}

}  // namespace kalvor::platform
