// Formulas painted through the toolkit's draw list and rasterised on the CPU, so that what a
// person would see can be checked (and, with KALVOR_MATH_PNG=<file>, looked at).
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/model_doc.hpp"
#include "window/math/math_test_util.hpp"

namespace kalvor {
namespace {

using namespace math_test;

// An RGB picture filled by the triangles of a draw list, textured from the font atlas.
struct Picture {
    int width, height;
    std::vector<float> rgb;  // 0..1, row by row
    // Starts as white paper. The width is cast to size_t before multiplying so that the product is
    // not computed in int.
    Picture(int w, int h) : width(w), height(h), rgb(static_cast<std::size_t>(w) * h * 3, 1.0f) {}

    // Whatever was drawn, text or shapes, reaches this point as indexed triangles and is painted
    // in list order, so later items cover earlier ones. Commands' clip rectangles and textures are
    // not consulted: everything is sampled from the font atlas, so the list must use no other
    // texture.
    void draw(const ImDrawList& list) {
        ImGuiIO& io = ImGui::GetIO();
        unsigned char* tex = nullptr;
        int tw = 0, th = 0;
        // The pixels belong to the atlas, so nothing is freed here.
        io.Fonts->GetTexDataAsRGBA32(&tex, &tw, &th);
        for (const ImDrawCmd& cmd : list.CmdBuffer) {
            // Three indices make a triangle. Each index is relative to the command's own
            // VtxOffset, which has to be added before looking up the vertex.
            for (unsigned e = 0; e + 2 < cmd.ElemCount; e += 3) {
                const ImDrawVert* v[3];
                for (int k = 0; k < 3; ++k)
                    v[k] = &list.VtxBuffer[cmd.VtxOffset + list.IdxBuffer[cmd.IdxOffset + e + k]];
                triangle(v, tex, tw, th);
            }
        }
    }

    // Fills one triangle by testing pixel centres with barycentric weights, then blending the
    // interpolated colour over what is already there.
    void triangle(const ImDrawVert* v[3], const unsigned char* tex, int tw, int th) {
        // Twice the signed area; its sign depends on the winding. Dividing the weights by it makes
        // them positive inside for both windings, and a triangle with no area is dropped before
        // that division.
        const float area = (v[1]->pos.x - v[0]->pos.x) * (v[2]->pos.y - v[0]->pos.y) -
                           (v[2]->pos.x - v[0]->pos.x) * (v[1]->pos.y - v[0]->pos.y);
        if (std::fabs(area) < 1e-12f) return;
        // The bounding box is cut to the picture, which keeps the pixel index in range. A triangle
        // wholly outside leaves an empty range, and the loops do nothing.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}))));
        const int x1 =
            std::min(width - 1, static_cast<int>(std::ceil(std::max({v[0]->pos.x, v[1]->pos.x, v[2]->pos.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({v[0]->pos.y, v[1]->pos.y, v[2]->pos.y}))));
        const int y1 =
            std::min(height - 1, static_cast<int>(std::ceil(std::max({v[0]->pos.y, v[1]->pos.y, v[2]->pos.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = x + 0.5f, py = y + 0.5f;
                float w[3];
                for (int k = 0; k < 3; ++k) {
                    const ImDrawVert* a = v[(k + 1) % 3];
                    const ImDrawVert* b = v[(k + 2) % 3];
                    // The weight is 1 at vertex k and 0 on the edge opposite it, and the three add
                    // up to 1.
                    w[k] = ((b->pos.x - a->pos.x) * (py - a->pos.y) - (px - a->pos.x) * (b->pos.y - a->pos.y)) / area;
                }
                // A weight of exactly 0 counts as inside, so no pixel is left out along an edge
                // shared by two triangles.
                if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
                float u = 0, t = 0, c[4] = {0, 0, 0, 0};
                for (int k = 0; k < 3; ++k) {
                    u += w[k] * v[k]->uv.x;
                    t += w[k] * v[k]->uv.y;
                    // In ImGui's default packing red is the lowest byte, so channels 0 to 3 come
                    // out as red, green, blue, alpha, scaled to 0..1.
                    for (int ch = 0; ch < 4; ++ch) c[ch] += w[k] * ((v[k]->col >> (8 * ch)) & 0xFF) / 255.0f;
                }
                // Takes the nearest texel. The clamp matters at u = 1, where u * tw is one past
                // the last column.
                const int tx = std::clamp(static_cast<int>(u * tw), 0, tw - 1);
                const int ty = std::clamp(static_cast<int>(t * th), 0, th - 1);
                // Only the atlas's alpha is used: it is the glyph's coverage, and the colour comes
                // from the vertices alone.
                const float alpha = c[3] * tex[(ty * tw + tx) * 4 + 3] / 255.0f;
                float* out = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                for (int ch = 0; ch < 3; ++ch) out[ch] = out[ch] * (1 - alpha) + c[ch] * alpha;
            }
        }
    }

    // The limit 2.4 of 3 is an average channel of 0.8. Black over white leaves 3 x (1 - alpha), so
    // a pixel counts once more than a fifth of it is covered. The caller must keep x and y inside
    // the picture.
    bool inked(int x, int y) const {
        const float* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
        return p[0] + p[1] + p[2] < 2.4f;
    }

    void write_png(const std::string& path) const {
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
        unsigned char* data = cairo_image_surface_get_data(surface);
        // Rows are stepped in bytes by cairo's stride, which may be more than width x 4.
        const int stride = cairo_image_surface_get_stride(surface);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const float* p = &rgb[(static_cast<std::size_t>(y) * width + x) * 3];
                auto* px = reinterpret_cast<std::uint32_t*>(data + y * stride) + x;
                // Clamps, then rounds to the nearest step: 0.5 becomes 128.
                auto byte = [](float f) { return static_cast<std::uint32_t>(std::clamp(f, 0.0f, 1.0f) * 255 + 0.5f); };
                *px = (byte(p[0]) << 16) | (byte(p[1]) << 8) | byte(p[2]);
            }
        }
        // Cairo has to be told that its pixels were written directly before it reads them again.
        cairo_surface_mark_dirty(surface);
        cairo_surface_write_to_png(surface, path.c_str());
        cairo_surface_destroy(surface);
    }
};

// A draw list that belongs to no window, ready for text. It needs a live ImGui context, from which
// it takes the shared data and the font atlas.
struct DrawList {
    ImDrawList list;
    DrawList() : list(ImGui::GetDrawListSharedData()) {
        // Has to come before the pushes, since it clears the clip and texture stacks.
        list._ResetForNewFrame();
        // Text is clipped to this, and the test display is smaller than the pictures.
        list.PushClipRect(ImVec2(0, 0), ImVec2(10000, 10000));
        list.PushTextureID(ImGui::GetIO().Fonts->TexID);
    }
};

TEST(FormulaPicture, InkStaysInsideTheBoxAndFillsIt) {
    const char* formulas[] = {
        R"(["g",[["i","a"],["o","−"],["n","1"]]])",
        R"(["f",["n","1"],["g",[["i","n"],["o","+"],["n","2"]]]])",
        R"(["q",["g",[["i","x"],["o","+"],["n","1"]]]])",
        R"j(["d","(",")",["f",["i","a"],["i","b"]]])j",
        R"(["a","hat",["i","θ"]])",
    };
    for (const char* json : formulas) {
        SCOPED_TRACE(json);
        const MathBox box = lay(json, 21.0f);
        DrawList d;
        // The box's left edge and baseline go here. The margins around it let ink that strays out
        // of the box land in the picture, where it can be counted.
        const ImVec2 origin(20, 60);
        paint_formula_box(d.list, box.items, IM_COL32(0, 0, 0, 255), origin);
        Picture picture(300, 120);
        picture.draw(d.list);
        int inked = 0, outside = 0;
        const float slack = 0.2f * 21;  // glyph outlines may overhang their estimated box a little
        for (int y = 0; y < picture.height; ++y) {
            for (int x = 0; x < picture.width; ++x) {
                if (!picture.inked(x, y)) continue;
                ++inked;
                // Turns a pixel centre into box coordinates: pixel (20, 50) becomes (0.5, -9.5),
                // 9.5 points above the baseline.
                const float bx = x + 0.5f - origin.x, by = y + 0.5f - origin.y;
                if (bx < -slack || bx > box.width + slack || by < -box.ascent - slack || by > box.descent + slack) {
                    ++outside;
                }
            }
        }
        // Without this an empty picture would pass, as it has no ink outside the box either.
        EXPECT_GT(inked, 30);
        EXPECT_EQ(outside, 0);
    }
}

// KALVOR_MATH_PNG=/tmp/formulas.png kalvor_tests --gtest_filter=FormulaPicture.*
TEST(FormulaPicture, ModelFormulasToPng) {
    const char* path = std::getenv("KALVOR_MATH_PNG");
    if (path == nullptr) GTEST_SKIP() << "set KALVOR_MATH_PNG to a file to see the formulas";
    const ModelData& model = model_data(*builtin_model_index("bayesian_statistics"));
    std::vector<std::string> ids;
    const char* wanted = std::getenv("KALVOR_MATH_IDS");
    if (wanted != nullptr) {
        std::string list = wanted;
        // Splits at commas. With none left, find gives npos, min turns it into the length, and at
        // then steps past the end and stops the loop. Empty pieces are kept as ids.
        for (std::size_t at = 0; at <= list.size();) {
            const std::size_t comma = std::min(list.find(',', at), list.size());
            ids.push_back(list.substr(at, comma - at));
            at = comma + 1;
        }
    } else {
        for (const auto& [id, cap] : model.caps) ids.push_back(id);
        // Sorting gives KALVOR_MATH_FROM a fixed order to count in: 14 skips the first page of 14
        // formulas.
        std::sort(ids.begin(), ids.end());
        const std::size_t from =
            std::strtoul(std::getenv("KALVOR_MATH_FROM") ? std::getenv("KALVOR_MATH_FROM") : "0", nullptr, 10);
        // Both mins guard short lists. With 20 ids and a start of 14, six remain and resize leaves
        // them at six; a start past the end leaves none.
        ids.erase(ids.begin(), ids.begin() + std::min(from, ids.size()));
        ids.resize(std::min<std::size_t>(ids.size(), 14));
    }
    std::vector<MathBox> boxes;
    float height = 10;
    for (const std::string& id : ids) {
        const CapData* cap = model.find_cap(id);
        // Stops the test here, because the next line dereferences cap.
        ASSERT_NE(cap, nullptr) << id;
        boxes.push_back(layout_node(test_context(), *cap->math, MathStyle{21, 21, true}));
        height += boxes.back().ascent + boxes.back().descent + 14;
    }
    DrawList d;
    float y = 10;
    for (const MathBox& box : boxes) {
        // Goes down by the ascent to reach the baseline, paints there, then leaves the descent and
        // a gap of 14. The height summed above uses the same steps.
        y += box.ascent;
        paint_formula_box(d.list, box.items, IM_COL32(20, 20, 20, 255), ImVec2(10, y));
        d.list.AddLine(ImVec2(4, y), ImVec2(8, y), IM_COL32(230, 60, 60, 255));  // the baseline
        y += box.descent + 14;
    }
    // The draw list holds plain geometry, so the picture can be made afterwards at the height now
    // known. Anything right of 1400 is cut off.
    Picture picture(1400, static_cast<int>(height) + 10);
    picture.draw(d.list);
    picture.write_png(path);
}

}  // namespace
}  // namespace kalvor
