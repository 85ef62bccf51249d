#include "game/actors/scene_sprite.h"

#include "game/actors/fixed_point.h"
#include "game/map/tile_map.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"

using fixed_point::fromPixels;
using fixed_point::wholePixels;

SceneSprite::SceneSprite(GameWorld* world, TileMap* map) : m_world(world), m_map(map) {}

SceneSprite::~SceneSprite() = default;

void SceneSprite::showAt(std::int32_t x, std::int32_t y) {
    setPosition(x, y);
    m_enabled = true;
}

void SceneSprite::setAnimation(std::int32_t group, std::int32_t animation, std::int32_t variant, bool loop,
                               std::int32_t transform) {
    // The first sprite of a group to show it loads it, all at once: the variant it plays, so that
    // what it draws is always loaded.
    if (SpriteBank* bank = getSpriteBank()) {
        bank->loadGroupAtOnce(static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(variant));
    }
    m_animation =
        std::make_unique<AnimPlayer>(static_cast<std::uint8_t>(group), static_cast<std::uint8_t>(variant));
    m_animation->setAnimation(static_cast<std::uint16_t>(animation), loop ? 1 : 0,
                              static_cast<std::uint8_t>(transform));
}

void SceneSprite::update() {
    updateOnScreen(0, 0);
}

void SceneSprite::refreshBounds() {
    if (m_animation == nullptr) return;
    const std::int32_t animation = m_animation->animation();
    const std::int32_t frame = m_animation->frameIndex();
    // Measured again whenever the animation or the frame has moved on: a new animation that
    // starts at the cached frame index has bounds of its own. Most frames compare two integers.
    if (animation == m_bounds.animation && frame == m_bounds.frame) return;
    m_bounds.animation = animation;
    m_bounds.frame = frame;
    const Rect16 bounds = m_animation->bounds();
    // A frame that measures nothing (its images not loaded yet) keeps the last bounds.
    if (bounds.w == 0 && bounds.h == 0) return;
    m_bounds.minX = bounds.x;
    m_bounds.maxX = bounds.x + bounds.w;
    m_bounds.minY = bounds.y;
    m_bounds.maxY = bounds.y + bounds.h;
}

void SceneSprite::updateOnScreen(std::int32_t marginX, std::int32_t marginY) {
    refreshBounds();
    const std::int64_t px = wholePixels(m_x);
    const std::int64_t py = wholePixels(m_y);
    const std::int64_t viewX = m_map->viewX();
    const std::int64_t viewY = m_map->viewY();
    m_onScreen =
        px + m_bounds.minX < viewX + m_map->viewWidth() + marginX && px + m_bounds.maxX >= viewX - marginX &&
        py + m_bounds.minY < viewY + m_map->viewHeight() + marginY && py + m_bounds.maxY >= viewY - marginY;
}

bool SceneSprite::isOnScreen() const {
    return m_onScreen;
}

void SceneSprite::draw(const Painter& /*painter*/) {
    if (m_animation == nullptr) return;
    // The world keeps the map's view origin on its camera.
    m_animation->draw(wholePixels(m_x) - m_map->viewX(), wholePixels(m_y) - m_map->viewY());
}

void SceneSprite::releaseAnimation() {
    m_animation.reset();
}

void SceneSprite::setPosition(std::int32_t x, std::int32_t y) {
    m_x = fromPixels(x);
    m_y = fromPixels(y);
}

void SceneSprite::animate(std::int32_t ms) {
    if (m_animation != nullptr) m_animation->advance(ms);
}

std::int32_t SceneSprite::depthKey() const {
    return m_y;
}

void SceneSprite::placeInLayer(std::int32_t layer, std::int32_t slot) {
    m_layer = layer;
    m_slot = slot;
}
