/*
 * Plays a timed logo animation over a cleared screen from a single clock, m_elapsed. update
 * advances the clock and ends the page; paint passes the clock, less the logo's delay, to
 * placeLogo. That function works out position, visible columns and opacity from the time alone, so
 * no motion is stored between frames and handleEvent can skip ahead just by moving the clock. The
 * sound must be loaded before enter, which starts it; leaving, skipping and reaching the end stop
 * it through stopSound.
 */
#include "screens/pages/splash_page.h"

#include <algorithm>

#include "audio/sound_service.h"
#include "core/runtime/event_codes.h"
#include "graphics/display/graphics_service.h"
#include "graphics/draw/painter.h"
#include "graphics/draw/render_context.h"
#include "ui/bindings.h"
#include "ui/widgets/widget_drawing.h"

namespace {

// The logo's timeline, in ms after the page's first 250: it slides in bouncing, then shows its
// left 60 columns, then 79, then all of it, and fades out over the last 500 ms.
constexpr std::int32_t LOGO_DELAY_MS = 250;
constexpr std::int32_t SLIDE_END = 1500;
constexpr std::int32_t BOUNCE_PERIOD = 500;
constexpr std::int32_t BOUNCE_HALF = BOUNCE_PERIOD / 2;
constexpr std::int32_t FIRST_REVEAL_END = 1750;
constexpr std::int32_t SECOND_REVEAL_END = 2000;
// In logo time the fade runs from 2750 - 250 = 2500 to 3000, which is 3250 on the page's clock,
// the first millisecond past SPLASH_END_MS.
constexpr std::int32_t FADE_START = SPLASH_FADE_START_MS - LOGO_DELAY_MS;
constexpr std::int32_t FADE_LENGTH = 500;
constexpr std::int32_t FIRST_REVEAL_COLUMNS = 60;
constexpr std::int32_t SECOND_REVEAL_COLUMNS = 79;
constexpr std::int32_t OPAQUE = 0x10000;

struct LogoPlacement {
    std::int32_t x = 0;
    std::int32_t y = 0;
    std::int32_t columns = 0;
    std::int32_t opacity = 0;
};

// t: ms since the logo's delay; W, H the screen's size and w, h the logo's.
LogoPlacement placeLogo(std::int32_t t, std::int32_t W, std::int32_t H, std::int32_t w, std::int32_t h) {
    // The resting left edge centres the logo: W 240 and w 100 give 240 - 0 - 170 = 70.
    const std::int32_t x0 = W - (w & 1) - (w + W) / 2;
    const std::int32_t y0 = (H - h) / 2;
    const std::int32_t slide = (w + W) / 2;
    LogoPlacement place{x0, y0, w, OPAQUE};
    if (t <= SLIDE_END) {
        // At t 0 the whole slide is added, so with W 240 and w 100 the logo starts at 70 + 170 =
        // 240, just past the right edge. At 750 it is at 155, and at 1500 exactly at rest, so the
        // end of the slide shows no jump.
        place.x = x0 + (SLIDE_END - t) * slide / SLIDE_END;
        // Touches the resting height every 500 ms and the top of the screen halfway between.
        const std::int32_t phase = t % BOUNCE_PERIOD - BOUNCE_HALF;
        // The squared phase makes each bounce a parabola. With y0 100, t 0 gives 100, t 100 gives
        // 150 * 150 * 100 / 62500 = 36, and t 250 gives 0. At 1500 the phase is back at -250, so y
        // meets y0 again.
        place.y = phase * phase * y0 / (BOUNCE_HALF * BOUNCE_HALF);
    }
    if (t <= FIRST_REVEAL_END) {
        place.columns = FIRST_REVEAL_COLUMNS;
    } else if (t <= SECOND_REVEAL_END) {
        place.columns = SECOND_REVEAL_COLUMNS;
    }
    // A logo narrower than a reveal step is shown whole, so the source rectangle in paint does not
    // reach past its width.
    place.columns = std::min(place.columns, w);
    // The end of the fade is tested first; the formula below would go negative after it. Halfway,
    // at t 2750, that formula gives 0x10000 - 0x8000 = 0x8000.
    if (t >= FADE_START + FADE_LENGTH) {
        place.opacity = 0;
    } else if (t >= FADE_START) {
        place.opacity = OPAQUE - (t - FADE_START) * OPAQUE / FADE_LENGTH;
    }
    return place;
}

}  // namespace

SplashPage::SplashPage() = default;

SplashPage::~SplashPage() = default;

std::int32_t SplashPage::enter(std::int32_t a, std::int32_t b) {
    const std::int32_t answer = Screen::enter(a, b);
    SoundService* sound = getSoundService();
    // A sound that cannot start leaves the handle 0, and the page runs silently.
    if (sound != nullptr && m_sound.payload != nullptr)
        m_soundHandle = sound->playEffect(m_sound.payload, false, 0);
    return answer;
}

std::int32_t SplashPage::leave(std::int32_t a, std::int32_t b) {
    const std::int32_t answer = Screen::leave(a, b);
    stopSound();
    return answer;
}

void SplashPage::stopSound() {
    // A handle of 0 or below stands for no running effect, so there is nothing to stop.
    if (m_soundHandle <= 0) return;
    if (SoundService* sound = getSoundService()) sound->stopEffect(m_soundHandle);
}

void SplashPage::activate() {
    Screen::activate();
    bindMenuKeys();
}

void SplashPage::deactivate() {
    Screen::deactivate();
    unbindMenuKeys();
}

std::int32_t SplashPage::handleEvent(std::uint32_t code, std::int32_t a, std::int32_t b) {
    switch (code) {
        case EVENT_UI_SELECT:
        case ACTION_SELECT:
        case EVENT_STYLUS_DOWN:
        case EVENT_POINTER_DOWN:
            // The clock is only ever moved forward: a press during the fade is consumed but does
            // not restart it. A press before the first update also passes, as -1 is below the
            // fade's start.
            if (m_elapsed < SPLASH_FADE_START_MS) {
                m_elapsed = SPLASH_FADE_START_MS;
                stopSound();
            }
            return 1;
        case EVENT_UI_BACK:
            setResult(PAGE_RESULT_BACK);
            return 1;
        default:
            return Screen::handleEvent(code, a, b);
    }
}

std::int32_t SplashPage::update(std::int32_t dt) {
    const std::int32_t answer = Screen::update(dt);
    // The first update only sets the clock to 0 and drops its dt, so time that passed before it
    // does not shorten the animation.
    if (m_elapsed < 0) {
        m_elapsed = 0;
    } else {
        m_elapsed += dt;
    }
    if (m_elapsed > SPLASH_END_MS) {
        stopSound();
        setResult(PAGE_RESULT_OK);
    }
    return answer;
}

std::int32_t SplashPage::loadResources(std::int32_t a, std::int32_t b) {
    const std::int32_t answer = Screen::loadResources(a, b);
    m_logo.acquire(IMAGE_SPLASH_LOGO);
    m_sound.acquire(SOUND_SPLASH_LOGO);
    return answer;
}

std::int32_t SplashPage::unloadResources(std::int32_t a, std::int32_t b) {
    const std::int32_t answer = Screen::unloadResources(a, b);
    m_logo.release();
    m_sound.release();
    return answer;
}

void SplashPage::setUp() {
    Screen::setUp();
    // paint runs the widget pass after drawing the logo, so an opaque root would cover it.
    m_root.setTransparent(true);
}

std::int32_t SplashPage::paint() {
    if (GraphicsService* graphics = getGraphicsService()) graphics->clear(CLEAR_ALL);
    beginPaint();

    std::int32_t W = 0;
    std::int32_t H = 0;
    screenSize(W, H);
    std::int32_t w = 0;
    std::int32_t h = 0;
    surfaceSize(m_logo.payload, w, h);
    // During the first 250 ms t is not above 0, and the page shows just the cleared screen.
    const std::int32_t t = m_elapsed - LOGO_DELAY_MS;
    RenderContext* context = getRenderContext();
    if (t > 0 && m_logo.payload != nullptr && context != nullptr) {
        const LogoPlacement place = placeLogo(t, W, H, w, h);
        // Each state pushed here is popped below in reverse order, so the widget pass that follows
        // does not inherit the fade's blending. A new push needs its own pop.
        context->pushState(RenderState::Blend);
        context->pushState(RenderState::Color);
        // The paint's rule that sets blending from the source's format would switch it off for
        // the opaque logo, and the fade with it.
        context->pushState(RenderState::ConfigStateBasedOnSrcFormat);
        context->disable(RenderState::ConfigStateBasedOnSrcFormat);
        context->enable(RenderState::Blend);
        context->setBlendFunc(BlendFunc::ConstAlphaInvConstAlphaAdd);
        context->setColor(place.opacity, 0, 0, 0);
        context->pushMatrix();
        context->loadIdentity();
        context->translate(pixelsToFixed(place.x), pixelsToFixed(place.y));
        // Only the source is cut to the left columns; x still comes from the full width, so the
        // logo does not shift as more of it is revealed.
        const Rect16 shown = rectOf(0, 0, place.columns, h);
        context->drawImage(m_logo.payload, FLIP_NONE, &shown);
        context->popMatrix();
        context->popState(RenderState::ConfigStateBasedOnSrcFormat);
        context->popState(RenderState::Color);
        context->popState(RenderState::Blend);
    }

    m_root.requestRedraw();
    // The bracket is open already.
    m_paintThroughLayer = false;
    Screen::paint();
    m_paintThroughLayer = true;
    endPaint();
    return 1;
}
