// The splash page on the program itself: its timeline and what select, a tap and back do to it,
// where the logo stands and how much of it shows, and its sound.
#include "screens/pages/splash_page.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>

#include "audio/sound_service.h"
#include "graphics/pixels/surface_resource.h"
#include "ui/screen_fixture.h"
#include "ui/widgets/widget_drawing.h"

namespace {

using ui_test::ScreenTest;

class SplashPageTest : public ScreenTest {
protected:
    SplashPage& start() { return push(std::make_unique<SplashPage>()); }

    // Runs the page's updates straight, dt ms each, until it has run ms in all.
    void run(SplashPage& page, std::int32_t ms, std::int32_t dt = 50) {
        for (std::int32_t t = 0; t < ms; t += dt) page.update(dt);
    }

    // The first and last screen columns that hold a pixel other than black, and the brightest
    // pixel's green (6 bits).
    static void litColumns(std::int32_t& first, std::int32_t& last, std::int32_t& green) {
        Surface* surface = getGraphicsService()->getCurrentSurface();
        const SurfaceLock lock(*surface);
        std::int32_t width = 0;
        std::int32_t height = 0;
        surface->getSize(width, height);
        first = -1;
        last = -1;
        green = 0;
        for (std::int32_t y = 0; y < height; ++y) {
            const auto* pixels = reinterpret_cast<const std::uint16_t*>(lock.pixels() + y * lock.pitch());
            for (std::int32_t x = 0; x < width; ++x) {
                if (pixels[x] == 0) continue;
                if (first < 0 || x < first) first = x;
                last = std::max(last, x);
                green = std::max(green, (pixels[x] >> 5) & 0x3f);
            }
        }
    }

    Surface* logo() {
        Resource* resource = nullptr;
        return m_app->m_resourceManager->find(IMAGE_SPLASH_LOGO, resource)
                   ? payloadOf<ImageResource>(resource)
                   : nullptr;
    }
};

TEST_F(SplashPageTest, EndsWithOkAfterItsTimeAndWithBackAtAnyTime) {
    SplashPage& page = start();
    EXPECT_EQ(page.elapsed(), SPLASH_NOT_STARTED);
    page.update(500);
    EXPECT_EQ(page.elapsed(), 0) << "the first update only starts the clock";
    run(page, 3200);
    EXPECT_EQ(page.elapsed(), 3200);
    EXPECT_EQ(page.result(), PAGE_RESULT_NONE);
    page.update(50);
    EXPECT_EQ(page.result(), PAGE_RESULT_OK);
    m_flow.popPage();

    SplashPage& backed = start();
    backed.update(0);
    EXPECT_EQ(backed.handleEvent(EVENT_UI_BACK, 0, 0), 1);
    EXPECT_EQ(backed.result(), PAGE_RESULT_BACK);
}

TEST_F(SplashPageTest, SelectOrATapSkipsToTheFadeOnlyBeforeIt) {
    for (const std::uint32_t code : {ACTION_SELECT, EVENT_UI_SELECT, EVENT_POINTER_DOWN, EVENT_STYLUS_DOWN}) {
        SCOPED_TRACE(code);
        SplashPage& page = start();
        page.update(0);
        run(page, 1000);
        EXPECT_EQ(page.handleEvent(code, 0, 0), 1);
        EXPECT_EQ(page.elapsed(), SPLASH_FADE_START_MS);
        run(page, 450);
        EXPECT_EQ(page.result(), PAGE_RESULT_NONE);
        run(page, 50);
        EXPECT_EQ(page.result(), PAGE_RESULT_OK) << "500 ms after the key";
        m_flow.popPage();
    }
    SplashPage& late = start();
    late.update(0);
    run(late, 3000);
    late.handleEvent(ACTION_SELECT, 0, 0);
    EXPECT_EQ(late.elapsed(), 3000) << "in the fade a key changes nothing";
}

TEST_F(SplashPageTest, TheLogoSlidesInRevealsItselfAndRests) {
    SplashPage& page = start();
    Surface* image = logo();
    ASSERT_NE(image, nullptr);
    std::int32_t w = 0;
    std::int32_t h = 0;
    surfaceSize(image, w, h);
    std::int32_t W = 0;
    std::int32_t H = 0;
    screenSize(W, H);
    ASSERT_GT(w, 79);
    const std::int32_t x0 = W - (w & 1) - (w + W) / 2;

    struct Case {
        std::int32_t elapsed;
        std::int32_t columns;  // 0: nothing drawn
    };
    // t = elapsed - 250: the slide, then 60, 79 and all columns. The logo's art keeps clear of the
    // last few columns of its first two parts.
    const Case cases[] = {{200, 0}, {750, 60}, {1900, 60}, {2100, 79}, {2400, w}};
    page.update(0);
    std::int32_t elapsed = 0;
    std::int32_t first = 0;
    std::int32_t last = 0;
    std::int32_t opaqueGreen = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.elapsed);
        page.update(c.elapsed - elapsed);
        elapsed = c.elapsed;
        page.paint();
        litColumns(first, last, opaqueGreen);
        if (c.columns == 0) {
            EXPECT_EQ(first, -1);
            continue;
        }
        const std::int32_t t = c.elapsed - 250;
        const std::int32_t x = t <= 1500 ? x0 + (1500 - t) * ((w + W) / 2) / 1500 : x0;
        EXPECT_GE(first, x);
        EXPECT_LE(last, x + c.columns - 1);
        EXPECT_GT(last, x + c.columns - 12) << "the shown part reaches near its edge";
    }

    // Halfway through the fade the logo is about half as bright; at its end it is gone.
    page.update(3000 - elapsed);
    page.paint();
    std::int32_t green = 0;
    litColumns(first, last, green);
    EXPECT_NEAR(green, opaqueGreen / 2, 2);
    page.update(249);
    page.paint();
    litColumns(first, last, green);
    EXPECT_LE(green, 1);
}

TEST_F(SplashPageTest, PlaysTheLogoSoundAndStopsItOnSkipAndOnLeave) {
    SoundService* sound = getSoundService();
    ASSERT_NE(sound, nullptr);
    sound->setEffectsEnabled(true);
    SplashPage& page = start();
    const std::int32_t handle = page.soundHandle();
    ASSERT_GT(handle, 0);
    EXPECT_TRUE(sound->isEffectPlaying(handle));
    page.update(0);
    page.handleEvent(ACTION_SELECT, 0, 0);
    EXPECT_FALSE(sound->isEffectPlaying(handle)) << "a skip stops it";
    m_flow.popPage();

    SplashPage& second = start();
    const std::int32_t again = second.soundHandle();
    ASSERT_GT(again, 0);
    m_flow.popPage();
    EXPECT_FALSE(sound->isEffectPlaying(again)) << "leaving stops it";
}

}  // namespace
