#include "platform/draw_lists.hpp"

#include <gtest/gtest.h>
#include <imgui_internal.h>

#include <vector>

namespace {

using kalvor::platform::OffsetFreeDrawData;
using kalvor::platform::without_vertex_offsets;

// A list of `vertices` vertices, each holding its own number in pos.x, and one command per entry
// of `commands`: its vertex offset and the indices it draws.
struct Command {
    unsigned vertex_offset;
    std::vector<ImDrawIdx> indices;
};

void fill(ImDrawList& list, int vertices, const std::vector<Command>& commands) {
    list.VtxBuffer.resize(vertices);
    for (int i = 0; i < vertices; ++i) list.VtxBuffer[i] = ImDrawVert{ImVec2(float(i), 0), ImVec2(0, 0), 0};
    for (const Command& c : commands) {
        ImDrawCmd cmd;
        cmd.VtxOffset = c.vertex_offset;
        cmd.IdxOffset = static_cast<unsigned>(list.IdxBuffer.Size);
        cmd.ElemCount = static_cast<unsigned>(c.indices.size());
        cmd.ClipRect = ImVec4(1, 2, 3, 4);
        for (ImDrawIdx i : c.indices) list.IdxBuffer.push_back(i);
        list.CmdBuffer.push_back(cmd);
    }
}

// What the renderer draws: per command, the vertex numbers its indices reach.
std::vector<std::vector<float>> drawn(const ImDrawData& data) {
    std::vector<std::vector<float>> out;
    for (int n = 0; n < data.CmdListsCount; ++n) {
        const ImDrawList& l = *data.CmdLists[n];
        for (const ImDrawCmd& c : l.CmdBuffer) {
            EXPECT_EQ(c.VtxOffset, 0u);
            std::vector<float> seen;
            for (unsigned k = c.IdxOffset; k < c.IdxOffset + c.ElemCount; ++k)
                seen.push_back(l.VtxBuffer[l.IdxBuffer[static_cast<int>(k)]].pos.x);
            out.push_back(seen);
        }
    }
    return out;
}

// A list past 65,536 vertices, as the toolkit splits it with vertex offsets, is drawn the same
// from lists of its own; one without offsets is handed on untouched.
TEST(OffsetFreeDrawLists, EachOffsetBecomesAListOfItsOwn) {
    ImDrawListSharedData shared;
    ImDrawList small(&shared), large(&shared);
    fill(small, 3, {{0, {0, 1, 2}}});
    fill(large, 70000, {{0, {0, 1, 2}}, {0, {65535, 2, 1}}, {65536, {0, 1, 4463}}, {65536, {3, 2, 1}}, {0, {7, 8, 9}}});
    ImDrawList* lists[] = {&small, &large};
    ImDrawData data;
    data.Valid = true;
    data.CmdLists = lists;
    data.CmdListsCount = 2;
    data.DisplaySize = ImVec2(640, 480);

    OffsetFreeDrawData out;
    ImDrawData just_small = data;
    just_small.CmdListsCount = 1;
    EXPECT_EQ(without_vertex_offsets(&just_small, out, &shared), &just_small);

    const ImDrawData* split = without_vertex_offsets(&data, out, &shared);
    ASSERT_NE(split, &data);
    EXPECT_EQ(split->CmdListsCount, 4);  // the small list, then three runs of one offset
    EXPECT_EQ(split->CmdLists[0], &small);
    EXPECT_EQ(split->DisplaySize.x, 640);
    const std::vector<std::vector<float>> expected = {
        {0, 1, 2}, {0, 1, 2}, {65535, 2, 1}, {65536, 65537, 69999}, {65539, 65538, 65537}, {7, 8, 9}};
    EXPECT_EQ(drawn(*split), expected);
    // Each made list holds only the vertices its indices reach.
    EXPECT_EQ(split->CmdLists[1]->VtxBuffer.Size, 65536);
    EXPECT_EQ(split->CmdLists[2]->VtxBuffer.Size, 4464);
    EXPECT_EQ(split->CmdLists[3]->VtxBuffer.Size, 10);
    EXPECT_EQ(split->CmdLists[2]->CmdBuffer[0].ClipRect.w, 4);
    int vertices = 0, indices = 0;
    for (int n = 0; n < split->CmdListsCount; ++n) {
        vertices += split->CmdLists[n]->VtxBuffer.Size;
        indices += split->CmdLists[n]->IdxBuffer.Size;
    }
    EXPECT_EQ(split->TotalVtxCount, vertices);
    EXPECT_EQ(split->TotalIdxCount, indices);
    EXPECT_EQ(indices, 18);
}

}  // namespace
