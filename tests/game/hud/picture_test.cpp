// A script's picture in tile set 3's areas: its frame at the view's centre with an arrow above
// and below the window, the picture clipped to the window, and the touch bands by the arrows
// that scroll it.
#include <gtest/gtest.h>

#include <cstdint>

#include "game/hud/hud_fixture.h"
#include "game/scripts/opcodes.h"
#include "pack/writers/script_writer.h"
#include "support/memory_blob.h"

namespace {

using namespace hud_test;

constexpr std::int32_t kPictureTileset = 3;

class PictureTest : public HudTest {
protected:
    // The area of tile set 3 with a script showing picture 2, shown.
    void showPicture() {
        // Nothing loads the pictures' group but an object of the area that uses it: one far off.
        pack::AreaObject user;
        user.x = 400;
        user.y = 600;
        user.group = 2;
        user.animation = 20;
        addArea(0, area_test::area({area_test::player(120, 160), user}));
        pack::ScriptRecord show;
        show.id = 1;
        show.commands = {{OP_SHOW_PICTURE, {2}, std::nullopt}};
        const std::optional<pack::Bytes> scripts = pack::scriptsResource({show});
        ASSERT_TRUE(scripts.has_value());
        ASSERT_TRUE(fake::addMemoryBlob(manager(), RES_AREA_SCRIPTS_BASE, *scripts));
        changeTo(0, 120, 160, -1, -1, kPictureTileset);
        ASSERT_EQ(m_world->state(), WORLD_STATE_READY);
        m_world->setState(WORLD_STATE_PLAYING);
        m_world->triggerScript(1);
        ASSERT_TRUE(m_world->scripts().pictureShown);
    }
    std::int32_t pictureY() const { return m_world->scripts().pictureY; }
};

TEST_F(PictureTest, ThePictureIsClippedToItsWindowBetweenTheArrows) {
    showPicture();
    paint();
    // The window from (80, 130), 80 x 60; the picture 100 high about the view's centre.
    const std::uint16_t arrow = Rgb{200, 200, 200}.packed();
    const std::uint16_t panel = Rgb{0x20, 0x30, 0x70}.packed();
    const std::uint16_t picture = Rgb{0, 248, 248}.packed();
    EXPECT_EQ(pixel(120, 125), arrow) << "2 pixels above the window";
    EXPECT_EQ(pixel(120, 129), panel) << "the picture is cut at the window";
    EXPECT_EQ(pixel(120, 131), picture);
    EXPECT_EQ(pixel(120, 189), picture);
    EXPECT_EQ(pixel(120, 190), panel);
    EXPECT_EQ(pixel(120, 194), arrow) << "2 pixels below";
    EXPECT_EQ(pixel(120, 200), 0) << "nothing of the picture past the frame";
}

TEST_F(PictureTest, ATouchByAnArrowScrollsThePicture) {
    showPicture();
    const std::int32_t start = pictureY();
    // The bands are twice the arrow's size (10 x 4): from x 110, 8 high above and below the window.
    touch(112, 125);
    m_world->update(kFrameMs);
    EXPECT_EQ(pictureY(), start - 1) << "up while its bottom is below the window's";
    touch(128, 195);
    m_world->update(kFrameMs);
    m_world->update(kFrameMs);
    EXPECT_EQ(pictureY(), start + 1) << "down while its top is above the window's";
    EXPECT_TRUE(m_world->scripts().pictureShown);
    touch(60, 60);
    m_world->update(kFrameMs);
    EXPECT_FALSE(m_world->scripts().pictureShown) << "a tap elsewhere closes it";
}

}  // namespace
