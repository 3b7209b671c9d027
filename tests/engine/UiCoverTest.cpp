// The quad that hides the whole screen (a popup's blurred still), found in a UI draw list: only
// an opaque texture, opaque corners, all of the screen, unclipped and over the scene counts.
#include <gtest/gtest.h>

#include <memory>

#include "engine/render/DrawList2D.h"

namespace {

using engine::Vector2;

constexpr float kWidth = 720.0f;
constexpr float kHeight = 1280.0f;

TEST(UiCoverTest, OnlyAnOpaqueUnclippedQuadOverTheWholeScreenCovers) {
    auto opaque = std::make_shared<engine::Texture>(2, 2);
    // This flag is the only difference between the two textures; `clear` keeps the default.
    opaque->opaque = true;
    auto clear = std::make_shared<engine::Texture>(2, 2);
    const Vector2 uvs[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    const Vector2 screen[4] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight}, {0, kHeight}};
    const Vector2 beyond[4] = {
        {-5, -5}, {kWidth + 5, -5}, {kWidth + 5, kHeight + 5}, {-5, kHeight + 5}};
    const Vector2 short_[4] = {{0, 0}, {kWidth, 0}, {kWidth, kHeight - 1}, {0, kHeight - 1}};
    // A diamond whose bounds reach past the screen, with its corners off the screen's corners.
    const Vector2 turned[4] = {{kWidth / 2, -kHeight},
                               {kWidth * 2, kHeight / 2},
                               {kWidth / 2, kHeight * 2},
                               {-kWidth, kHeight / 2}};
    struct Case {
        const char* what;
        const engine::Texture* texture;
        const Vector2* corners;
        // Alpha is the lowest byte: 0x808080FF is an opaque grey and still covers, while
        // 0xFFFFFFFE is one step short of opaque and does not.
        std::uint32_t rgba;
        // An empty rectangle means no clipping.
        engine::IntRect clip;
        bool backdrop;
        bool covers;
    };
    const Case cases[] = {
        {"the still", opaque.get(), screen, 0xFFFFFFFFu, {}, false, true},
        {"past the edges", opaque.get(), beyond, 0xFFFFFFFFu, {}, false, true},
        {"clipped to the screen",
         opaque.get(),
         screen,
         0x808080FFu,
         {0, 0, 720, 1280},
         false,
         true},
        {"a texture with alpha", clear.get(), screen, 0xFFFFFFFFu, {}, false, false},
        {"untextured", nullptr, screen, 0xFFFFFFFFu, {}, false, false},
        {"faded", opaque.get(), screen, 0xFFFFFFFEu, {}, false, false},
        {"a pixel short", opaque.get(), short_, 0xFFFFFFFFu, {}, false, false},
        {"turned", opaque.get(), turned, 0xFFFFFFFFu, {}, false, false},
        {"clipped", opaque.get(), screen, 0xFFFFFFFFu, {0, 0, 720, 1000}, false, false},
        {"behind the scene", opaque.get(), screen, 0xFFFFFFFFu, {}, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::UiDrawList list;
        const Vector2 small[4] = {{10, 10}, {20, 10}, {20, 20}, {10, 20}};
        // Takes the first place, so a cover is expected at index 1 and an answer of 0 cannot pass
        // by chance.
        list.AddQuad(nullptr, {}, small, uvs, 0xFF0000FFu);
        list.AddQuad(c.texture, c.clip, c.corners, uvs, c.rgba);
        // Sealing comes after the big quad and before the last small one, which puts the big quad
        // behind the scene.
        if (c.backdrop) list.SealBackdrop();
        // Drawn later and clipped, this quad covers nothing much, so the search must look beyond
        // the end of the list to find the cover beneath it.
        list.AddQuad(nullptr, {0, 0, 100, 100}, small, uvs, 0x00FF00FFu);  // over it
        // The size is that of the screen the corners were built from; a quad one pixel shorter,
        // ending at 1279, must give no result.
        const std::optional<std::size_t> cover = list.Cover(kWidth, kHeight);
        EXPECT_EQ(cover.has_value(), c.covers);
        if (c.covers) {
            EXPECT_EQ(*cover, 1u);
        }
    }
}

}  // namespace
