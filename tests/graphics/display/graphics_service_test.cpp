/*
 * Takes the graphics service from init to shut-down over a fake screen and checks what arrives
 * there, down to single pixels. The fixture supplies engine, device and platform, and a test sets
 * the fake's mode or failures before init, because init reads them. A frame is then painted or
 * cleared in the current surface and passed on by present, which adds it to the fake's list of
 * frames. The fake's counts of live surfaces and held locks show whether everything was given
 * back.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/runtime/event_codes.h"
#include "display_fixture.h"
#include "graphics/pixels/surface_resource.h"

namespace {

// A pattern in which every frame-buffer pixel differs from its neighbours.
std::uint16_t pattern(std::int32_t x, std::int32_t y) {
    // The sum wraps at 16 bits: pixel (239, 319) gives 334547, stored as 6867. The steps of 37 to
    // the right and 1021 downwards make a picture shifted by one column or row fail.
    return static_cast<std::uint16_t>(x * 37 + y * 1021 + 5);
}

// Both pointers are tested before strcmp, so a missing name fails the expectation and does not
// crash the test.
bool named(const NarrowString* name, const char* expected) {
    return name != nullptr && name->chars() != nullptr && std::strcmp(name->chars(), expected) == 0;
}

}  // namespace

TEST_F(DisplayTest, InitAsGameAppGivesAHalfSizeScreenSurfaceAndTheDeviceScales) {
    ASSERT_TRUE(graphics().init(GAME_APP_DISPLAY));

    // Drawing starts out aimed at the screen: no makeCurrent is needed after init.
    Surface* current = graphics().getCurrentSurface();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(current, graphics().m_screenSurface.get());
    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_TRUE(current->getSize(width, height));
    // The 480 x 640 screen divided by the scale of 2.0 in both directions.
    EXPECT_EQ(width, 240);
    EXPECT_EQ(height, 320);
    EXPECT_EQ(graphics().getPixelFormat(), pf::r5g6b5);
    EXPECT_EQ(graphics().getSurfaceKind(), SURFACE_KIND_DIRECTDRAW);
    // The border is still owed to the screen at this point. The first present draws it and clears
    // the flag.
    EXPECT_TRUE(graphics().m_borderFillPending);

    EXPECT_EQ(m_device->m_displayScale.x, 0x20000);
    EXPECT_EQ(m_device->m_displayScale.y, 0x20000);
    // 0x8000 is one half in 16.16 fixed point. The display enlarges by 0x20000, which is 2.0, so
    // touch positions have to shrink by the inverse to land on the smaller frame buffer.
    EXPECT_EQ(m_device->m_touchScale.x, 0x8000);
    EXPECT_EQ(m_device->m_touchScale.y, 0x8000);

    EXPECT_TRUE(named(graphics().getName(SURFACE_KIND_DIRECTDRAW), "DirectDraw"));
    EXPECT_TRUE(named(graphics().getName(SURFACE_KIND_SOFTWARE), "Zef 1.0"));
    // 3 is no surface kind, and asking for its name gives null.
    EXPECT_EQ(graphics().getName(3), nullptr);
    ASSERT_NE(graphics().getCaps(SURFACE_KIND_SOFTWARE), nullptr);
    EXPECT_EQ(graphics().getCaps(SURFACE_KIND_SOFTWARE)->kind, SURFACE_KIND_SOFTWARE);
    EXPECT_EQ(graphics().getCaps(SURFACE_KIND_DIRECTDRAW)->limits[2], 2048u);
    EXPECT_NE(graphics().rasterizerState(), nullptr);

    SurfaceInfo info;
    ASSERT_TRUE(current->describe(info));
    EXPECT_EQ(info.kind, SURFACE_KIND_DIRECTDRAW);
    EXPECT_EQ(info.memory, SURFACE_MEMORY_BOTH);
    EXPECT_EQ(info.presentMode, 2u);
    EXPECT_TRUE(info.primary);
}

// The whole chain: the frame buffer drawn by the game, the display's border and scaling copy,
// the back surface blitted to the primary, the frame as the screen received it.
TEST_F(DisplayTest, PresentShowsEachFrameBufferPixelAsATwoByTwoBlockInsideTheBorder) {
    struct Case {
        std::int32_t screenWidth;
        std::int32_t screenHeight;
        std::int32_t frameWidth;
        std::int32_t frameHeight;
    };
    // An odd side leaves its last column or row to the border.
    for (const Case& c : {Case{480, 640, 240, 320}, Case{241, 320, 120, 160}, Case{240, 321, 120, 160}}) {
        SCOPED_TRACE(testing::Message() << c.screenWidth << " x " << c.screenHeight);
        // The mode is changed before init, which works out the frame buffer's size from it: 241 /
        // 2 gives 120 columns, and screen column 240 is left over.
        m_platform.screen.m_mode.width = c.screenWidth;
        m_platform.screen.m_mode.height = c.screenHeight;
        // Frames of the previous case are dropped, so that the frame at index 0 below is this
        // case's. The service itself is not shut down by hand, as init does that.
        m_platform.screen.m_frames.clear();
        ASSERT_TRUE(graphics().init(RED_BORDER_DISPLAY));
        std::int32_t width = 0;
        std::int32_t height = 0;
        graphics().getCurrentSurface()->getSize(width, height);
        ASSERT_EQ(width, c.frameWidth);
        ASSERT_EQ(height, c.frameHeight);

        paint(pattern);
        graphics().present(0, 0);

        ASSERT_EQ(m_platform.screen.m_frames.size(), 1u);
        const fake::ScreenFrame& frame = m_platform.screen.m_frames[0];
        ASSERT_EQ(frame.width, c.screenWidth);
        ASSERT_EQ(frame.height, c.screenHeight);
        // Mismatches are all counted but only the first five are reported, since a shifted 480 x
        // 640 frame could otherwise print 307,200 failures.
        std::int32_t mismatches = 0;
        for (std::int32_t y = 0; y < frame.height; ++y) {
            for (std::int32_t x = 0; x < frame.width; ++x) {
                const bool inside = x < 2 * c.frameWidth && y < 2 * c.frameHeight;
                // Halving both coordinates finds the source pixel: screen pixels (6, 8), (7, 8),
                // (6, 9) and (7, 9) must all show frame-buffer pixel (3, 4).
                const std::uint16_t expected = inside ? pattern(x / 2, y / 2) : RED_R5G6B5;
                // The counter is raised only when the pixels differ, because && skips its right
                // side otherwise. It keeps counting after the fifth.
                if (frame.pixel16(x, y) != expected && mismatches++ < 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << frame.pixel16(x, y) << ", not "
                                  << expected;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
        EXPECT_FALSE(graphics().m_borderFillPending);
        // Presenting reads the frame buffer and writes the back surface. Neither may stay locked
        // afterwards, or the next frame could not be presented.
        EXPECT_FALSE(graphics().getCurrentSurface()->isLocked());
        EXPECT_EQ(m_platform.screen.m_locksHeld, 0);
    }
}

TEST_F(DisplayTest, ClearFillsTheFrameBufferWithTheClearColourAndTheSettersKeepPackedAndRecord) {
    ASSERT_TRUE(graphics().init(GAME_APP_DISPLAY));
    // The values are alpha, red, green and blue in 16.16, where 0x10000 is 1.0. Packing clamps
    // each one: 0x12345 becomes ff, 0x8000 becomes 80, -1 becomes 00 and 0xffff becomes ff. The
    // recorded colour keeps them unclamped.
    graphics().setClearColor(0x12345, 0x8000, -1, 0xffff);
    EXPECT_EQ(graphics().clearValues().packed, 0xff8000ffu);
    EXPECT_EQ(graphics().clearValues().color, (ArgbFixed{0x12345, 0x8000, -1, 0xffff}));
    graphics().setClearColorPacked(0x80ff0000);
    // Going the other way, each byte is repeated to fill 16 bits: 80 becomes 0x8080 and ff becomes
    // 0xffff.
    EXPECT_EQ(graphics().clearValues().color, (ArgbFixed{0x8080, 0xffff, 0, 0}));
    EXPECT_EQ(graphics().clearValues().packed, 0x80ff0000u);

    graphics().setClearColorPacked(0xff00ff00);
    // The pattern is painted first, so that green at the checked places can only come from the
    // clear.
    paint(pattern);
    graphics().clear(CLEAR_ALL);
    graphics().present(0, 0);
    ASSERT_EQ(m_platform.screen.m_frames.size(), 1u);
    const fake::ScreenFrame& frame = m_platform.screen.m_frames[0];
    // The two far corners and a point between them. No border takes up any of a 480 x 640 screen
    // at scale 2.0, so (479, 639) belongs to the frame too.
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{479, 639}, std::pair{200, 301}}) {
        EXPECT_EQ(frame.pixel16(x, y), 0x07e0) << x << ", " << y;
    }
}

TEST_F(DisplayTest, WithoutScalingTheScreenSurfaceIsTheBackSurfaceLockedWhileDrawing) {
    // The screen's own memory is 32-bit, but a frame drawn in the back surface keeps it r5g6b5.
    m_platform.screen.m_nativeFormat = platform::ScreenFormat{32, 0xff0000, 0xff00, 0xff};
    // A list with nothing but its end mark leaves scaling off.
    const DisplayAttribute unscaled[] = {{GRAPHICS_ATTR_END, 0}};
    ASSERT_TRUE(graphics().init(unscaled));
    DirectDrawSurface& surface = screen();
    EXPECT_FALSE(surface.scaled());
    // There is no frame buffer of its own: drawing goes straight to the back surface, and its
    // memory can be reached only under a lock.
    EXPECT_EQ(surface.colorBuffer(), nullptr);
    std::int32_t width = 0;
    std::int32_t height = 0;
    ASSERT_TRUE(surface.getSize(width, height));
    EXPECT_EQ(width, 480);
    EXPECT_EQ(height, 640);
    EXPECT_EQ(surface.getFormat(), pf::r5g6b5);

    // Nested locks: the second unlock is the one that lets the back surface go.
    std::uint8_t* pixels = nullptr;
    std::int16_t pitch = 0;
    ASSERT_TRUE(surface.lock(pixels, pitch));
    std::uint8_t* again = nullptr;
    ASSERT_TRUE(surface.lock(again, pitch));
    EXPECT_EQ(again, pixels);
    // 480 pixels of two bytes, plus the padding the fake adds to each row. Rows must be stepped by
    // this pitch and not by the width.
    EXPECT_EQ(pitch, 480 * 2 + m_platform.screen.m_rowPadding);
    // Writes the pixel at column 5, row 7, which is looked for at that place in the presented
    // frame below.
    reinterpret_cast<std::uint16_t*>(pixels + 7 * pitch)[5] = 0x1234;
    surface.unlock();
    EXPECT_TRUE(surface.isLocked());
    EXPECT_EQ(m_platform.screen.m_locksHeld, 1);
    surface.unlock();
    EXPECT_FALSE(surface.isLocked());
    EXPECT_EQ(m_platform.screen.m_locksHeld, 0);

    // Both locks have been given back by now, so the back surface is free to be blitted to the
    // primary.
    graphics().present(0, 0);
    ASSERT_EQ(m_platform.screen.m_frames.size(), 1u);
    EXPECT_EQ(m_platform.screen.m_frames[0].pixel16(5, 7), 0x1234);

    // The colour clear of an unscaled screen is a colour fill of the back surface.
    graphics().setClearColorPacked(0xff0000ff);
    graphics().clear(CLEAR_COLOR);
    // One fill and no pixel loop. The clear colour 0xff0000ff arrives converted to the screen's
    // format, where full blue is 0x001f.
    EXPECT_EQ(m_platform.screen.m_fills, std::vector<std::uint32_t>{0x001f});
}

TEST_F(DisplayTest, TheScreenSurfaceRefusesWhatTheScreenCannotBe) {
    // A screen surface is made against the open display, so the service has to be up before any of
    // these can be created.
    ASSERT_TRUE(graphics().init(GAME_APP_DISPLAY));
    struct Case {
        const char* what;
        std::vector<SurfaceAttribute> list;
        bool created;
    };
    // A format of 0 means that any will do, and the surface takes the screen's. For the primary
    // attribute it is the low byte that counts, so 0x100 does not ask for a primary.
    const std::vector<Case> cases = {
        {"primary and format", {surfaceAttr(3, 1), surfaceAttr(6, 0)}, true},
        {"the screen's format", {surfaceAttr(3, 1), surfaceAttr(6, pf::r5g6b5)}, true},
        {"another format", {surfaceAttr(3, 1), surfaceAttr(6, pf::x8r8g8b8)}, false},
        {"no primary", {surfaceAttr(6, 0)}, false},
        {"primary in the second byte only", {surfaceAttr(3, 0x100), surfaceAttr(6, 0)}, false},
        {"no format", {surfaceAttr(3, 1)}, false},
        {"a width", {surfaceAttr(1, 240), surfaceAttr(3, 1), surfaceAttr(6, 0)}, false},
        {"mip-mapped", {surfaceAttr(3, 1), surfaceAttr(5, 1), surfaceAttr(6, 0)}, false},
    };
    for (const Case& c : cases) {
        DirectDrawSurface surface;
        std::vector<SurfaceAttribute> list = c.list;
        // The end mark is added here, once for all cases. Without it create would have nothing to
        // stop at.
        list.push_back(surfaceAttr(SURFACE_ATTR_END, 0));
        EXPECT_EQ(surface.create(list), c.created) << c.what;
        EXPECT_EQ(surface.isCreated(), c.created) << c.what;
    }

    // A 5-5-5 screen has no format of ours. A frame buffer cannot be made in no format, so the
    // scaled screen fails; unscaled, only a list that asks for no format is taken.
    m_platform.screen.m_mode.format = {16, 0x7c00, 0x03e0, 0x001f};
    const SurfaceAttribute anyFormat[] = {surfaceAttr(3, 1), surfaceAttr(6, 0), surfaceAttr(0, 0)};
    const SurfaceAttribute r5g6b5[] = {surfaceAttr(3, 1), surfaceAttr(6, pf::r5g6b5), surfaceAttr(0, 0)};
    DirectDrawSurface surface;
    EXPECT_FALSE(surface.create(anyFormat));
    const DisplayAttribute unscaled[] = {{GRAPHICS_ATTR_END, 0}};
    // Starting again without scaling is what changes the outcome: the same list that failed above
    // is accepted below, as no frame buffer has to be made now.
    ASSERT_TRUE(graphics().init(unscaled));
    EXPECT_TRUE(surface.create(anyFormat));
    EXPECT_EQ(surface.getFormat(), pf::unknown);
    EXPECT_FALSE(surface.create(r5g6b5));
}

TEST_F(DisplayTest, InitFailsWithoutAScreenAndLeavesNothingBehind) {
    struct Case {
        const char* what;
        std::function<void(fake::FakeScreen&)> breakIt;
    };
    // The failures are in the order in which init gets along, so each later case has more already
    // built that must be undone.
    const std::vector<Case> cases = {
        {"the screen does not open", [](fake::FakeScreen& s) { s.m_failOpen = true; }},
        {"no display mode", [](fake::FakeScreen& s) { s.m_failDisplayMode = true; }},
        {"no primary surface", [](fake::FakeScreen& s) { s.m_failPrimary = true; }},
        {"no back surface", [](fake::FakeScreen& s) { s.m_failBack = true; }},
        {"the back surface does not lock", [](fake::FakeScreen& s) { s.m_failLock = true; }},
    };
    for (const Case& c : cases) {
        // Each case has a platform of its own, so a failure set by one does not carry over to the
        // next.
        FakePlatform platform;
        c.breakIt(platform.screen);
        EXPECT_FALSE(graphics().init(GAME_APP_DISPLAY)) << c.what;
        EXPECT_EQ(graphics().getCurrentSurface(), nullptr) << c.what;
        EXPECT_EQ(graphics().m_screenSurface, nullptr) << c.what;
        EXPECT_EQ(graphics().rasterizerState(), nullptr) << c.what;
        EXPECT_FALSE(graphics().m_initialised) << c.what;
        // With "no back surface" the primary has already been made, so a count of 0 shows that it
        // was released again.
        EXPECT_EQ(platform.screen.m_liveSurfaces, 0) << c.what;
        // Nothing to present, clear or frame, and none of it fails.
        graphics().beginFrame(0);
        graphics().clear(CLEAR_ALL);
        graphics().present(0, 0);
        EXPECT_TRUE(platform.screen.m_frames.empty()) << c.what;
    }
    // The pointer is kept and put back, because the fixture's tear-down still runs after this
    // test.
    platform::Screen* screen = platform::current().screen;
    platform::current().screen = nullptr;
    EXPECT_FALSE(graphics().init(GAME_APP_DISPLAY)) << "no screen at all";
    platform::current().screen = screen;
}

TEST_F(DisplayTest, ASecondInitShutsTheFirstDownAndADisplayChangeMakesTheScreenAgain) {
    ASSERT_TRUE(graphics().init(GAME_APP_DISPLAY));
    ASSERT_TRUE(graphics().init(GAME_APP_DISPLAY));
    // Two and not four: the surfaces of the first init are gone.
    EXPECT_EQ(m_platform.screen.m_liveSurfaces, 2);  // one primary, one back
    // Presenting clears the pending border, so finding the flag set after the display change
    // proves that the change set it again.
    graphics().present(0, 0);
    ASSERT_FALSE(graphics().m_borderFillPending);

    // The orientation turned: the screen is now landscape.
    m_platform.screen.m_mode.width = 640;
    m_platform.screen.m_mode.height = 480;
    EXPECT_TRUE(sendEvent(nullptr, EVENT_DISPLAY_CHANGED, 0, 0));
    // The surface is fetched anew, since the event made the screen again and an older pointer
    // could no longer be relied on.
    Surface* current = graphics().getCurrentSurface();
    ASSERT_EQ(current, graphics().m_screenSurface.get());
    std::int32_t width = 0;
    std::int32_t height = 0;
    current->getSize(width, height);
    // Half of the new 640 x 480 mode.
    EXPECT_EQ(width, 320);
    EXPECT_EQ(height, 240);
    EXPECT_TRUE(graphics().m_borderFillPending);
    EXPECT_EQ(m_platform.screen.m_liveSurfaces, 2);
    EXPECT_EQ(graphics().onEvent(EVENT_RESUME), 0);

    graphics().shutdown();
    EXPECT_EQ(m_platform.screen.m_liveSurfaces, 0);
    EXPECT_FALSE(m_platform.screen.m_open);
    EXPECT_EQ(graphics().onEvent(EVENT_DISPLAY_CHANGED), 1);
}

TEST_F(DisplayTest, FramesOnASoftwareSurfaceAreTheRenderersAndAreNotPresented) {
    ASSERT_TRUE(graphics().init(GAME_APP_DISPLAY));
    // An unknown kind is ignored and the previous one stays.
    graphics().setSurfaceKind(3);
    EXPECT_EQ(graphics().getSurfaceKind(), SURFACE_KIND_DIRECTDRAW);
    graphics().setSurfaceKind(SURFACE_KIND_SOFTWARE);
    EXPECT_EQ(graphics().getSurfaceKind(), SURFACE_KIND_SOFTWARE);

    std::unique_ptr<Surface> image = createSurface(SURFACE_KIND_SOFTWARE, 0, 0);
    ASSERT_NE(image, nullptr);
    // The attributes are width 4 and height 3. No format is given.
    const SurfaceAttribute size[] = {surfaceAttr(1, 4), surfaceAttr(2, 3), surfaceAttr(0, 0)};
    ASSERT_TRUE(image->create(size));
    image->makeCurrent();
    ASSERT_EQ(graphics().getCurrentSurface(), image.get());

    // The flag is set by hand, so its absence after beginFrame shows that opening the frame
    // cleared it.
    image->setDirtyFlag();
    graphics().beginFrame(0);
    EXPECT_EQ(image->flags() & SURFACE_FLAG_DIRTY, 0u);
    EXPECT_TRUE(graphics().m_frameOpen);
    graphics().setClearColorPacked(0xffffffff);
    graphics().clear(CLEAR_COLOR);
    graphics().endFrame();
    EXPECT_FALSE(graphics().m_frameOpen);
    const SurfaceLock lock(*image);
    // Column 3 of row 2 is the last pixel of the 4 x 3 image, so the clear reached the end of the
    // surface.
    EXPECT_EQ(reinterpret_cast<const std::uint16_t*>(lock.pixels() + 2 * lock.pitch())[3], 0xffff);
    // The current surface is the image and not the screen, so there is nothing to show and no
    // frame arrives.
    graphics().present(0, 0);
    EXPECT_TRUE(m_platform.screen.m_frames.empty());

    // Only the screen is made by the platform display, and only as the screen.
    EXPECT_EQ(createSurface(SURFACE_KIND_DIRECTDRAW, 0, 0), nullptr);
    EXPECT_NE(createSurface(SURFACE_KIND_DIRECTDRAW, 1, 3), nullptr);
}

TEST_F(DisplayTest, AScaleThatIsNotPositiveLeavesTheScreenUnscaled) {
    // The second scale, 0xffff0000, is -1.0 when read as signed 16.16. Zero and negative are thus
    // both tried, one in each direction.
    const DisplayAttribute zeroScale[] = {
        {GRAPHICS_ATTR_SCALING, 1}, {GRAPHICS_ATTR_SCALE_X, 0}, {GRAPHICS_ATTR_SCALE_Y, 0xffff0000}, {0, 0}};
    ASSERT_TRUE(graphics().init(zeroScale));
    EXPECT_EQ(graphics().m_scaleX, DISPLAY_SCALE_ONE);
    EXPECT_EQ(graphics().m_scaleY, DISPLAY_SCALE_ONE);
    // With both scales put back to one there is nothing to enlarge, so the surface counts as
    // unscaled even though the list turns scaling on.
    EXPECT_FALSE(screen().scaled());
    EXPECT_EQ(m_device->m_touchScale.x, DISPLAY_SCALE_ONE);
}

TEST(DisplayScale, InverseOfTwoIsOneHalf) {
    // In 16.16, 1.0 divided by 2.0 is 0x10000 x 0x10000 / 0x20000 = 0x8000.
    EXPECT_EQ(computeInverseScale(0x10000, {0x20000, 0x10000}).x, 0x8000);
    EXPECT_EQ(computeInverseScale(0x10000, {0x20000, 0x10000}).y, 0x10000);
    // A scale of 0 gives 0 instead of a division by zero, and the other direction is still worked
    // out: 1.0 / 4.0 is 0x4000.
    EXPECT_EQ(computeInverseScale(0x10000, {0, 0x40000}).x, 0);
    EXPECT_EQ(computeInverseScale(0x10000, {0, 0x40000}).y, 0x4000);
}
