/*
 * Bakes the window's fonts into an ImGui atlas with no window or renderer, then checks that chosen
 * symbols have real glyphs and that a requested size maps to a prepared one. The order matters:
 * install_fonts registers the fonts in a fresh context, Build fills their glyph tables, and only
 * then can glyphs be looked up.
 */
#include "window/fonts.hpp"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using namespace kalvor::window;

// Builds the atlas as the shell does and looks up the glyphs the pages and formulas need.
TEST(Fonts, EveryFamilyHasItsSymbols) {
    ImGuiContext* context = ImGui::CreateContext();
    ImFontAtlas& atlas = *ImGui::GetIO().Fonts;
    install_fonts(ImGui::GetIO());
    ASSERT_TRUE(atlas.Build());
    EXPECT_EQ(ImGui::GetIO().FontDefault, font_for(Face::Regular, 14.5f));
    EXPECT_EQ(ImGui::GetIO().FontDefault->FontSize, 14.5f);  // the body text
    std::printf("font atlas: %d x %d\n", atlas.TexWidth, atlas.TexHeight);

    struct Case {
        FontFamily family;
        ImWchar glyph;
    };
    const Case cases[] = {
        {FontFamily::Proportional, u'A'}, {FontFamily::Proportional, u'θ'}, {FontFamily::Proportional, u'√'},
        {FontFamily::Proportional, u'≤'}, {FontFamily::Proportional, u'…'}, {FontFamily::Proportional, u'✕'},
        {FontFamily::Bold, u'Σ'},         {FontFamily::Monospace, u'0'},    {FontFamily::Monospace, u'∞'},
        {FontFamily::Math, u'∫'},         {FontFamily::MathItalic, u'x'},   {FontFamily::MathBold, u'β'},
        {FontFamily::Math, u'→'},         {FontFamily::Proportional, u'é'},
    };
    for (const Case& c : cases) {
        for (float size : font_sizes(c.family)) {
            ImFont* font = font_for(c.family, size);
            ASSERT_NE(font, nullptr);
            EXPECT_NEAR(font->FontSize, size, 1e-4);
            // The plain FindGlyph would return the fallback glyph for a missing symbol and hide
            // the gap; this one returns null.
            const ImFontGlyph* g = font->FindGlyphNoFallback(c.glyph);
            EXPECT_TRUE(g != nullptr && g->AdvanceX > 0) << "family " << static_cast<int>(c.family) << " size " << size
                                                         << " glyph U+" << std::hex << static_cast<unsigned>(c.glyph);
        }
    }
    // Between and beyond the prepared sizes.
    EXPECT_EQ(font_for(FontFamily::Bold, 12.0f)->FontSize, 11.5f);  // a little larger than baked
    // The nearer size wins: 12.5 is 1.0 from 11.5 but 0.5 from 13.0.
    EXPECT_EQ(font_for(FontFamily::Bold, 12.5f)->FontSize, 13.0f);
    EXPECT_EQ(font_for(Face::Mono, 14.0f)->FontSize, 13.5f);
    EXPECT_EQ(font_for(Face::Regular, 14.0f)->FontSize, 14.5f);
    // Requests outside the range end at the family's largest or smallest size, here 24 for 40 and
    // below 15.5 for 1.
    EXPECT_EQ(font_for(FontFamily::Bold, 40.0f)->FontSize, 24.0f);
    EXPECT_EQ(font_for(FontFamily::Math, 1.0f)->FontSize, 15.5f);
    ImGui::DestroyContext(context);
}

}  // namespace
