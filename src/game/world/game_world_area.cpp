// Areas: the load a step a frame behind the loading screen, building an area from its checked
// data, leaving it with the player kept, the per-area state that outlives it, the two actor pools
// and the tile sets.
#include <cstddef>
#include <memory>
#include <utility>

#include "audio/sound_effect_player.h"
#include "core/runtime/session_state.h"
#include "game/actors/actor.h"
#include "game/actors/fixed_point.h"
#include "game/actors/player_state.h"
#include "game/sprites/anim_player.h"
#include "game/sprites/sprite_bank.h"
#include "game/world/area_data.h"
#include "game/world/area_records.h"
#include "game/world/challenge_table.h"
#include "game/world/game_world.h"
#include "ui/app_shell.h"

namespace {

// The steps of a load that do something; the others only keep the loading screen up.
constexpr std::int16_t STEP_RELEASE_GROUPS = 6;
// Comes after the release step because both player groups can be let go there: 28 is in
// AREA_GROUPS and 6 in RIDE_RELEASED_GROUPS. A group loaded before step 6 could be dropped again
// before the area used it.
constexpr std::int16_t STEP_PLAYER_GROUP = 8;
constexpr std::int16_t STEP_TILESET_GROUP = 9;
constexpr std::int16_t STEP_LOAD_AREA = 10;
constexpr std::int16_t STEP_LOAD_SCRIPTS = 11;
// Follows the area step because building the area can change where things start: restoreAreaState
// may set the camera's start actor and restoreProgress may replace the placement.
constexpr std::int16_t STEP_PLACE_PLAYER = 12;
constexpr std::int16_t STEP_READY = 30;

// Tile set 2 is the ride's, tile set 3 the one with pictures.
constexpr std::int32_t TILESET_RIDE = 2;
constexpr std::int32_t TILESET_PICTURES = 3;

// Sprite groups.
constexpr std::uint8_t GROUP_PICTURES = 2;
constexpr std::uint8_t GROUP_RIDE_EXTRAS = 3;
constexpr std::uint8_t GROUP_PICTURE_EXTRAS = 5;
constexpr std::uint8_t GROUP_PLAYER = 6;
constexpr std::uint8_t GROUP_PLAYER_RIDING = 28;
constexpr std::uint8_t GROUP_PROJECTILES = 7;
constexpr std::uint8_t GROUP_BOSS_PROJECTILES = 31;
constexpr std::uint8_t GROUP_TRAIL = 14;
constexpr std::uint8_t TILESET_GROUPS_END = 4;  // groups 0 to 3
// Let go on every change of area, and also when entering the ride's tile set.
constexpr std::uint8_t AREA_GROUPS[] = {5, 8, 9, 10, 11, 13, 14, 16, 18, 21, 22, 24, 26, 27, 28, 30, 31};
constexpr std::uint8_t RIDE_RELEASED_GROUPS[] = {6, 20, 25};

constexpr std::uint16_t PICTURE_FRAME_ANIMATION = 19;
constexpr std::uint16_t TRAIL_ANIMATION = 8;
constexpr std::uint16_t PROJECTILE_ANIMATION = 0;

constexpr std::int16_t FIRST_AREA = 0;
constexpr std::int32_t LAST_TRACK_VAR_A = 1;

// Scripts know the player by this id, whatever its object record says.
constexpr std::int32_t PLAYER_ID = 721;
// A checkpoint restored in this state is where the camera starts.
constexpr std::int32_t CHECKPOINT_STATE_REACHED = 4;

// The challenge HUD's plates: time and count.
constexpr std::uint32_t CHALLENGE_PLATE_IMAGES[] = {502, 503};

// Pool actors stand nowhere until they are taken.
constexpr std::int32_t POOL_UNSET = -1;
constexpr std::uint8_t POOL_FACING = 0xFF;

// Loads the group's variant 0 whole before returning.
void loadGroupNow(std::uint8_t group) {
    if (SpriteBank* bank = getSpriteBank()) bank->loadGroupAtOnce(group, 0);
}

// Lets go of every variant of the group the bank holds.
void unloadGroupNow(SpriteBank& bank, std::uint8_t group) {
    // The group is looked up again on each pass, so no pointer from before an unload is used. The
    // loop ends when the bank no longer has the group or the variants run out.
    for (std::uint8_t variant = 0;; ++variant) {
        const SpriteGroup* loaded = bank.group(group);
        if (loaded == nullptr || variant >= loaded->variantCount()) return;
        bank.unloadGroup(group, variant);
    }
}

// Null for a number outside the table, including the -1 that stands for no tile set loaded.
const TileSet* tileSet(std::int32_t tileset) {
    return tileset >= 0 && tileset < TILE_SET_COUNT ? &TILE_SETS[tileset] : nullptr;
}

}  // namespace

// Only notes the request and enters the loading state; the work is done by stepLoading over the
// following frames. The current area and its actors stay until STEP_LOAD_AREA.
void GameWorld::changeArea(std::int32_t tileset, std::int32_t area, std::int32_t placementX,
                           std::int32_t placementY, std::int32_t cameraX, std::int32_t cameraY) {
    m_loading.requestedTileset = static_cast<std::int16_t>(tileset);
    m_loading.requestedArea = static_cast<std::int16_t>(area);
    m_loading.placementX = placementX;
    m_loading.placementY = placementY;
    m_loading.cameraStartX = cameraX;
    m_loading.cameraStartY = cameraY;
    // A change asked for while another load is running starts the steps again from 0.
    m_loading.step = 0;
    // Done while the actors still exist and currentArea still names their area. leaveArea destroys
    // them later without saving anything itself.
    saveAreaState();
    setState(WORLD_STATE_LOADING);
}

// Runs one step per call, in an order that matters: old groups go, the tile set and groups come
// in, the area is built from them, its scripts are read, and then the player and camera are
// placed. Any step not named here does nothing until STEP_READY.
void GameWorld::stepLoading(std::int32_t dt) {
    // The step run is the value before the increment, so the first call after changeArea runs step
    // 0 and the seventh runs STEP_RELEASE_GROUPS.
    const std::int16_t step = m_loading.step++;
    switch (step) {
        case STEP_RELEASE_GROUPS:
            // A tile set the table does not know has no images to draw an area with.
            if (tileSet(m_loading.requestedTileset) == nullptr) {
                failLoading();
                return;
            }
            unloadAreaGroups();
            // Moving between areas of one tile set keeps its images and groups 0 to 3. On the
            // first load currentTileset is -1, so there are no groups to let go.
            if (m_loading.requestedTileset != m_loading.currentTileset) {
                if (m_loading.currentTileset >= 0) unloadTilesetGroups();
                // This makes the requested tile set the current one, which is why the later steps
                // can test currentTileset.
                loadTileset(m_loading.requestedTileset);
            }
            m_loading.cameraStartActor = nullptr;
            break;
        case STEP_PLAYER_GROUP:
            loadGroupNow(m_loading.currentTileset == TILESET_RIDE ? GROUP_PLAYER_RIDING : GROUP_PLAYER);
            break;
        case STEP_TILESET_GROUP:
            if (m_loading.currentTileset == TILESET_RIDE) loadGroupNow(GROUP_RIDE_EXTRAS);
            if (m_loading.currentTileset == TILESET_PICTURES) loadGroupNow(GROUP_PICTURE_EXTRAS);
            break;
        case STEP_LOAD_AREA:
            // A change to the area that is loaded keeps its objects.
            if (m_loading.requestedArea != m_loading.currentArea) {
                // The old scripts go before loadArea destroys the actors. When the area stays the
                // same they remain until loadScripts replaces them in the next step.
                freeScripts();
                if (!loadArea(m_loading.requestedArea)) {
                    failLoading();
                    return;
                }
            }
            break;
        case STEP_LOAD_SCRIPTS:
            loadScripts(RES_AREA_SCRIPTS_BASE + static_cast<std::uint32_t>(m_loading.requestedArea));
            break;
        case STEP_PLACE_PLAYER:
            placePlayerAndCamera();
            break;
        default:
            // Steps 13 to 29 fall through here with nothing to do, so the loading screen stays up
            // for those calls even though the area is already built.
            if (step >= STEP_READY) finishLoading(dt);
            break;
    }
}

void GameWorld::failLoading() {
    // Nothing of the area is kept half-built: the world shows no area and the game ends.
    if (m_loading.currentArea >= 0) leaveArea();
    m_map.clear();
    // With no current area, saveAreaState and the carried-block functions do nothing, and a later
    // load does not try to leave an area again.
    m_loading.currentArea = -1;
    setState(WORLD_STATE_FINISHED);
}

// Chooses the camera's start in order of priority: a reached checkpoint found by restoreAreaState,
// then the position the area change gave, then the player. The position counts only if both
// coordinates are 0 or more.
void GameWorld::placePlayerAndCamera() {
    if (m_player != nullptr) m_player->setPosition(m_loading.placementX, m_loading.placementY);
    m_zoneValues.fill(ZONE_VALUE_NONE);
    if (m_loading.cameraStartActor != nullptr) {
        followObject(m_loading.cameraStartActor, true);
        updateCamera();
    } else if (m_loading.cameraStartX >= 0 && m_loading.cameraStartY >= 0) {
        // The requested point becomes the middle of the view. With a 240 by 320 view, a start of
        // 400, 300 puts the camera at 280, 140.
        m_camera.startAt(m_loading.cameraStartX - m_halfViewWidth, m_loading.cameraStartY - m_halfViewHeight);
    } else {
        followObject(m_player, true);
        updateCamera();
    }
}

// Ends the load: picks the music, drops stale input and hands over to the ready state. It relies
// on currentTileset being a known tile set, which STEP_RELEASE_GROUPS has checked, because that
// number picks the track.
void GameWorld::finishLoading(std::int32_t dt) {
    setCameraSpeed(CAMERA_START_SPEED);
    // Area 0 plays the last track once the scripts' variable A is 1.
    const bool lastTrack = m_loading.currentArea == FIRST_AREA && m_scripts.varA == LAST_TRACK_VAR_A;
    const std::size_t track =
        lastTrack ? MUSIC_TRACKS.size() - 1 : static_cast<std::size_t>(m_loading.currentTileset);
    const auto music = static_cast<std::uint32_t>(MUSIC_TRACKS[track]);
    // Kept even when there is no shell to play it.
    m_loading.music = static_cast<std::int32_t>(music);
    if (AppShell* shell = getAppShell()) {
        if (SoundEffectPlayer* effects = shell->soundEffects()) effects->play(music, true);
        shell->setLoopSound(music, true);
    }
    // Keys and taps made during the loading screen must not act in the new area.
    m_input.clear();
    m_input.releasePointer();
    m_map.update(dt);
    setState(WORLD_STATE_READY);
    unloadLoadingScreen();
}

// Builds the area in place of the current one. Objects are placed layer by layer first; then the
// player is moved to slot 0, the saved per-area state is laid over the fresh actors, and a
// continued game's progress goes on top of that.
bool GameWorld::loadArea(std::int32_t area) {
    // The whole area is read and checked before anything of the current one goes.
    const TileSet* set = tileSet(m_loading.currentTileset);
    AreaData data;
    // A refusal leaves the current area as it was; stepLoading then takes it down through
    // failLoading. Without a tile set the data are checked against 0 images.
    if (loadAreaData(area, set != nullptr ? set->imageCount : 0, data) != AreaFault::None) return false;

    // Leaves a copy of the player in keptPlayer, which placeActor takes up when it reaches the new
    // area's player object.
    if (m_loading.currentArea >= 0) leaveArea();
    // Set before any object is placed, because placeActor asks areaCarriedBlock about the new
    // area, and that reads currentArea.
    m_loading.currentArea = static_cast<std::int16_t>(area);
    m_map.clear();
    m_map.setView(0, 0, m_viewWidth, m_viewHeight);
    m_actors.slots.fill(nullptr);
    m_actors.count = 0;
    // Cleared before the objects because an actor's parameters may set it, and
    // createProjectilePool reads it right after layer 3 is filled. A boss on a later layer would
    // set it too late for the pool's group.
    m_actors.projectileGroupFlag = false;

    AreaCounts counts;
    // Each pass adds exactly one map layer, so a layer has the same number in the data and in the
    // map. POOL_LAYER and AREA_COLLISION_LAYER depend on this.
    for (std::size_t i = 0; i < data.layers.size(); ++i) {
        const AreaLayer& layer = data.layers[i];
        const auto index = static_cast<std::int32_t>(i);
        if (layer.kind == LAYER_TILES) {
            const AreaTileLayer& tiles = layer.tiles;
            m_map.addTileLayer(layer.width, layer.height, tiles.tileWidth, tiles.tileHeight, tiles.rows,
                               tiles.columns, tiles.cells);
            continue;
        }
        const AreaSpriteLayer& sprites = layer.sprites;
        m_actors.projectilePoolSize = PROJECTILE_POOL_SIZE;
        // The spare places are for what joins after the layer's own objects, which on layer 3 is
        // 40 shots and, with a trail mover, 30 trail actors.
        m_map.addSpriteLayer(layer.width, layer.height,
                             static_cast<std::int32_t>(sprites.objects.size()) + SPRITE_LAYER_SPARE, true);
        for (const AreaObject& object : sprites.objects) {
            if (object.isActor()) {
                placeActor(index, object, counts);
            } else {
                placeSceneSprite(index, object);
            }
        }
        // The pools wait until the layer's objects are placed, since those decide the shots' group
        // and whether a trail is needed. A trail mover counts only if it is on this layer or an
        // earlier one.
        if (index == POOL_LAYER) {
            createProjectilePool();
            for (Actor* shot : m_actors.projectiles) m_map.putObject(POOL_LAYER, shot);
            if (counts.trailMover) {
                createTrailPool();
                for (Actor* trail : m_actors.trail) m_map.putObject(POOL_LAYER, trail);
            }
        }
    }

    // Other tile sets leave both players null, as leaveArea reset them.
    if (m_loading.currentTileset == TILESET_PICTURES) {
        for (auto& picture : m_actors.pictures) picture = std::make_unique<AnimPlayer>(GROUP_PICTURES, 0);
        m_actors.pictures[0]->setAnimation(PICTURE_FRAME_ANIMATION, 0, 0);
    }

    // The player takes slot 0, and the actor there takes the player's.
    if (m_player != nullptr) {
        // A swap: with the player in slot 5 and a door in slot 0, the door moves to slot 5 and the
        // player to slot 0, and both are told their new index. It must come before
        // restoreAreaState, because saveAreaState recorded the states by slot after this same
        // swap.
        const std::int32_t slot = m_player->slotIndex();
        Actor* first = m_actors.slots[0];
        m_actors.slots[static_cast<std::size_t>(slot)] = first;
        first->setSlotIndex(slot);
        m_actors.slots[0] = m_player;
        m_player->setSlotIndex(0);
        m_actors.playerSlot = 0;
    }

    // The counts gathered while placing prepare the two record lists before restoreAreaState reads
    // from them.
    m_records->usables[static_cast<std::size_t>(area)].prepare(counts.usables);
    m_records->carryBlocks[static_cast<std::size_t>(area)].prepare(counts.carryBlocks);
    restoreAreaState();
    // Comes after restoreAreaState, which skips animations to their end, so that the remembered
    // animation is the one that stays.
    if (area == REMEMBERED_ANIMATION_AREA) replayRememberedAnimations();
    // Needs the player in place and the checkpoint that restoreAreaState may have found, so it
    // runs after both.
    restoreProgress();

    m_map.setCollisionLayer(AREA_COLLISION_LAYER);
    // The camera's position is the view's top left corner, so its range is the layer's size less
    // the view's. A layer 1600 wide with a 240 wide view lets x run from 0 to 1360.
    m_camera.setBounds(0, 0, m_map.layerWidth(POOL_LAYER) - m_map.viewWidth(),
                       m_map.layerHeight(POOL_LAYER) - m_map.viewHeight());
    return true;
}

// Places an object that is only a picture: it gets no slot, so its state is not saved with the
// area.
void GameWorld::placeSceneSprite(std::int32_t layer, const AreaObject& object) {
    auto sprite = std::make_unique<SceneSprite>(this, &m_map);
    sprite->showAt(object.x, object.y);
    sprite->setAnimation(object.group, object.animation, object.variant, true, object.transform);
    // The map gets a plain pointer and must get it before the move below, which leaves sprite
    // null. Ownership goes to the owned list.
    m_map.putObject(layer, sprite.get());
    m_actors.owned.push_back(std::move(sprite));
}

// Makes the actor for one object in the next free slot. The order of copy, animation, parameters
// and health decides which value wins for a player brought over from the previous area.
void GameWorld::placeActor(std::int32_t layer, const AreaObject& object, AreaCounts& counts) {
    const auto type = static_cast<ActorType>(object.type);
    const bool isPlayer = type == ACTOR_PLAYER;
    const std::int32_t slot = m_actors.count;
    // Set before the actor is made, so that it can be read through spawnSubtype() while spawn and
    // loadParams run.
    m_actors.spawnSubtype = type == ACTOR_ENEMY ? object.subtype : SUBTYPE_NONE;
    auto made = std::make_unique<Actor>(this, &m_map);
    Actor* actor = made.get();
    m_actors.owned.push_back(std::move(made));
    actor->spawn(type, isPlayer ? PLAYER_ID : object.id, static_cast<std::uint8_t>(object.facing), object.x,
                 object.y);
    std::unique_ptr<Actor> kept;
    // Moving it out means the copy is used once and freed when this function returns. It is null
    // when no player was left behind, as in the first area.
    if (isPlayer) kept = std::move(m_loading.keptPlayer);
    // The kept player brings every value but what it owns; this area's parameters then apply,
    // and only its health carries over.
    if (kept != nullptr) actor->copyStateFrom(*kept);
    actor->setAnimation(object.group, object.animation, object.variant, true, object.transform);
    // Set after the copy, which brings the old area's values with it; the actor must end up with
    // the slot it gets here.
    actor->setSlotIndex(slot);
    ParamStream params(object.params);
    actor->loadParams(&params);
    if (kept != nullptr) {
        // Set again because loadParams has just applied the area's own values. A player who left
        // with 2 of 4 health arrives with 2 of 4, whatever the parameters gave.
        actor->setHealth(kept->health());
        actor->setMaxHealth(kept->maxHealth());
        // The state copied from the previous area is replaced: the player carries if the new area
        // has a block recorded as carried, and stands otherwise. On a return visit
        // restoreAreaState then applies the state saved for the player's slot.
        actor->setState(
            playerStateValue(areaCarriedBlock() != NO_SLOT ? PlayerState::Carrying : PlayerState::Standing));
    }
    if (isPlayer) {
        m_player = actor;
        m_actors.playerSlot = static_cast<std::uint8_t>(slot);
    }
    if (type == ACTOR_HIT_AREA) {
        m_actors.challengeActor = actor;
        // The plates are loaded once and outlive the area, as leaveArea does not release them.
        if (!m_actors.challengePlatesLoaded) {
            for (std::size_t i = 0; i < m_actors.challengePlates.size(); ++i)
                m_actors.challengePlates[i].load(CHALLENGE_PLATE_IMAGES[i], TRANSFORM_NONE);
            m_actors.challengePlatesLoaded = true;
        }
    }
    m_map.putObject(layer, actor);
    m_actors.slots[static_cast<std::size_t>(slot)] = actor;
    ++m_actors.count;
    if (type == ACTOR_USABLE) ++counts.usables;
    if (type == ACTOR_CARRY_BLOCK) ++counts.carryBlocks;
    if (type == ACTOR_TRAIL_MOVER) counts.trailMover = true;
}

// Applies the saved progress to the first area built after a continue and does nothing on other
// loads.
void GameWorld::restoreProgress() {
    SessionState* session = getSessionState();
    if (session == nullptr || !session->m_continueSavedGame) return;
    // Cleared at once so that the next area change does not put the player back to the saved
    // values.
    session->m_continueSavedGame = false;
    const Progress& p = m_progress;
    if (m_player != nullptr) {
        m_player->setMaxHealth(p.maxHealth);
        // The progress holds no current health, so a continued game starts with full health.
        m_player->setHealth(p.maxHealth);
        m_player->setKind(p.weapon);
        m_player->setLinkedSlot(p.linkedSlot);
        PlayerValues& values = m_player->player();
        values.abilities = p.abilities;
        values.itemCounts = p.itemCounts;
        values.itemList = p.itemList;
        values.ride = p.ride;
        values.rideLevel = p.rideLevel;
    }
    // Replaces the placement the area change asked for; placePlayerAndCamera uses it two steps
    // later. The saved position is 16.16, so 6553600 becomes pixel 100.
    m_loading.placementX = fixed_point::wholePixels(p.playerX);
    m_loading.placementY = fixed_point::wholePixels(p.playerY);
    m_challenge.unlockedCount = p.challengesUnlocked;
    // Challenges are won in order, so the count is enough to rebuild the flags: a count of 2 sets
    // the first two and clears the rest.
    for (std::int32_t i = 0; i < CHALLENGE_COUNT; ++i)
        m_challenge.unlocked[static_cast<std::size_t>(i)] = i < p.challengesUnlocked;
    m_challenge.bestScores = p.bestScores;
    m_scripts.objectiveText = p.objectiveText;
    // On the ride the reached checkpoint is moved to where it was saved, and the camera then
    // starts there. Without a reached checkpoint the saved position is not used.
    if (m_loading.currentTileset == TILESET_RIDE && m_loading.cameraStartActor != nullptr) {
        m_loading.cameraStartActor->setPosition(p.checkpointX, p.checkpointY);
        m_loading.cameraStartActor->setLinkedSlot(p.checkpointSlot);
    }
}

// Gives certain actors back the animation they were last remembered in. The records and
// REMEMBERED_ANIMATION_IDS run in parallel: entry i belongs to the actor with id i of that list.
void GameWorld::replayRememberedAnimations() {
    for (std::size_t i = 0; i < REMEMBERED_ANIMATION_IDS.size(); ++i) {
        const std::int8_t remembered = m_records->rememberedAnimations[i];
        if (remembered == NO_REMEMBERED_ANIMATION) continue;
        Actor* actor = findObject(REMEMBERED_ANIMATION_IDS[i]);
        if (actor == nullptr || !actor->hasAnimation()) continue;
        AnimPlayer& player = *actor->animation();
        // A saved animation the actor's group does not have is none: the actor keeps its own.
        const SpriteBank* bank = getSpriteBank();
        const SpriteGroup* group = bank != nullptr ? bank->group(player.group()) : nullptr;
        if (group == nullptr || group->animation(static_cast<std::uint32_t>(remembered)) == nullptr) continue;
        // Only the animation changes; the actor's present transform is passed back in, so its
        // orientation stays.
        player.setAnimation(static_cast<std::uint16_t>(remembered), 1, player.transform());
    }
}

// Takes the area down but leaves currentArea for the caller to set. It does not save the area's
// state, which changeArea has done before the load began.
void GameWorld::leaveArea() {
    for (auto& picture : m_actors.pictures) picture.reset();
    m_actors.projectilePoolSize = 0;
    if (m_player != nullptr) {
        // The copy has to be made here, since the real player is destroyed with the owned sprites
        // below. With no player, an earlier copy is left alone.
        m_loading.keptPlayer = std::make_unique<Actor>(this, &m_map);
        m_loading.keptPlayer->copyStateFrom(*m_player);
    }
    // Nothing may point at the actors once they are gone.
    m_camera.forget(m_camera.followed());
    m_loading.cameraStartActor = nullptr;
    m_actors.challengeActor = nullptr;
    m_player = nullptr;
    m_actors.slots.fill(nullptr);
    m_actors.count = 0;
    m_actors.projectiles.clear();
    m_actors.trail.clear();
    // The layers hold plain pointers to the sprites, so they go before the owned list destroys
    // them.
    m_map.freeLayers();
    m_actors.owned.clear();
}

// Records each actor's state under its slot. Usables and carried blocks also get a record in a
// list of their own, numbered by their order among actors of the same type.
void GameWorld::saveAreaState() {
    const std::int16_t area = m_loading.currentArea;
    // Before the first area is loaded currentArea is -1 and there is nothing to save.
    if (area < 0 || area >= MAX_AREAS) return;
    auto& states = m_records->objectStates[static_cast<std::size_t>(area)];
    PropRecords& usables = m_records->usables[static_cast<std::size_t>(area)];
    PropRecords& blocks = m_records->carryBlocks[static_cast<std::size_t>(area)];
    std::size_t usable = 0;
    std::size_t block = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_actors.count); ++i) {
        const Actor& actor = *m_actors.slots[i];
        states[i] = ObjectState{actor.state(), actor.isHeld(), actor.isEnabled()}.pack();
        if (actor.type() == ACTOR_USABLE) {
            usables.put(usable++, static_cast<std::int16_t>(actor.linkedSlot()),
                        static_cast<std::int16_t>(actor.linkedId()));
        } else if (actor.type() == ACTOR_CARRY_BLOCK) {
            // Blocks are kept to the whole pixel; the fraction of the 16.16 position is dropped.
            blocks.put(block++, static_cast<std::int16_t>(fixed_point::wholePixels(actor.x())),
                       static_cast<std::int16_t>(fixed_point::wholePixels(actor.y())));
        }
    }
}

// Lays the saved state over freshly placed actors in two passes: first the general state by slot,
// then the records of usables and carried blocks. The second pass walks the slots in the same
// order as saveAreaState, so the n-th usable meets the n-th record.
void GameWorld::restoreAreaState() {
    const std::int16_t area = m_loading.currentArea;
    if (area < 0 || area >= MAX_AREAS) return;
    const auto& states = m_records->objectStates[static_cast<std::size_t>(area)];
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_actors.count); ++i) {
        // A slot without a saved state, as on a first visit, keeps what spawn and its parameters
        // gave it.
        if (states[i] == OBJECT_STATE_NONE) continue;
        Actor& actor = *m_actors.slots[i];
        const ObjectState saved = ObjectState::unpack(states[i]);
        actor.setEnabled(saved.enabled);
        actor.setHeld(saved.held);
        // These two start over in their first state on every visit.
        const bool restarts = actor.type() == ACTOR_RANDOM_HAZARD || actor.type() == ACTOR_TRIGGER_REPEAT;
        actor.setState(restarts ? ACTOR_STATE_IDLE : saved.state);
        if (actor.type() == ACTOR_CHECKPOINT && actor.state() == CHECKPOINT_STATE_REACHED)
            m_loading.cameraStartActor = &actor;
        // The change that led to this state happened on an earlier visit, so its animation is
        // shown finished and not played again.
        if (actor.hasAnimation()) actor.animation()->skipToEnd();
    }
    const PropRecords& usables = m_records->usables[static_cast<std::size_t>(area)];
    const PropRecords& blocks = m_records->carryBlocks[static_cast<std::size_t>(area)];
    std::size_t usable = 0;
    std::size_t block = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(m_actors.count); ++i) {
        Actor& actor = *m_actors.slots[i];
        std::int16_t a = PropRecords::NONE;
        std::int16_t b = PropRecords::NONE;
        if (actor.type() == ACTOR_USABLE) {
            // The counter moves on even when the record is missing or unset, which keeps later
            // usables matched to their own records. An actor without a set record keeps the link
            // from the area's data.
            if (usables.get(usable++, a, b) && PropRecords::isSet(a, b)) {
                actor.setLinkedSlot(a);
                actor.setLinkedId(b);
            }
        } else if (actor.type() == ACTOR_CARRY_BLOCK) {
            if (blocks.get(block++, a, b) && PropRecords::isSet(a, b)) actor.setPosition(a, b);
        }
    }
}

// Makes the area's shots ahead of time, all disabled; a disabled actor is a free one to
// freeProjectileSlot. The pool only borrows them, as the owned list holds them until leaveArea.
void GameWorld::createProjectilePool() {
    m_actors.projectiles.clear();
    const std::uint8_t group = m_actors.projectileGroupFlag ? GROUP_BOSS_PROJECTILES : GROUP_PROJECTILES;
    for (std::int32_t i = 0; i < m_actors.projectilePoolSize; ++i) {
        auto made = std::make_unique<Actor>(this, &m_map);
        Actor* shot = made.get();
        m_actors.owned.push_back(std::move(made));
        // This is the shot's place in the pool, not a slot of the area's actor array.
        shot->setSlotIndex(i);
        shot->spawn(ACTOR_PROJECTILE, POOL_UNSET, POOL_FACING, POOL_UNSET, POOL_UNSET);
        shot->setEnabled(false);
        shot->setAnimation(group, PROJECTILE_ANIMATION, 0, true, TRANSFORM_NONE);
        m_actors.projectiles.push_back(shot);
    }
}

// Works like the projectile pool, but the trail actors are given no slot index.
void GameWorld::createTrailPool() {
    m_actors.trail.clear();
    for (std::int32_t i = 0; i < TRAIL_POOL_SIZE; ++i) {
        auto made = std::make_unique<Actor>(this, &m_map);
        Actor* trail = made.get();
        m_actors.owned.push_back(std::move(made));
        trail->spawn(ACTOR_BACKDROP_EFFECT, POOL_UNSET, POOL_FACING, POOL_UNSET, POOL_UNSET);
        trail->setEnabled(false);
        trail->setAnimation(GROUP_TRAIL, TRAIL_ANIMATION, 0, true, TRANSFORM_NONE);
        m_actors.trail.push_back(trail);
    }
}

namespace {

// Gives the lowest free index: with entries 0 to 2 enabled and 3 disabled, it returns 3. Nothing
// is reserved, so the same index comes back until the caller enables that actor.
std::int32_t firstDisabled(std::span<Actor* const> pool) {
    for (std::size_t i = 0; i < pool.size(); ++i) {
        if (!pool[i]->isEnabled()) return static_cast<std::int32_t>(i);
    }
    return NO_SLOT;
}

}  // namespace

std::int32_t GameWorld::freeProjectileSlot() const {
    return firstDisabled(m_actors.projectiles);
}

std::int32_t GameWorld::freeTrailSlot() const {
    return firstDisabled(m_actors.trail);
}

// The records are made on the first start, so before that, or with no area loaded, the answer is
// NO_SLOT.
std::int32_t GameWorld::areaCarriedBlock() const {
    const std::int16_t area = m_loading.currentArea;
    if (m_records == nullptr || area < 0 || area >= MAX_AREAS) return NO_SLOT;
    return m_records->carriedBlockSlots[static_cast<std::size_t>(area)];
}

void GameWorld::setAreaCarriedBlock(std::int32_t slot) {
    const std::int16_t area = m_loading.currentArea;
    if (m_records == nullptr || area < 0 || area >= MAX_AREAS) return;
    m_records->carriedBlockSlots[static_cast<std::size_t>(area)] = static_cast<std::int16_t>(slot);
}

// Swaps in the tile set's images and hands them to the map. An unknown number changes nothing.
void GameWorld::loadTileset(std::int32_t tileset) {
    const TileSet* set = tileSet(tileset);
    if (set == nullptr) return;
    if (m_loading.currentTileset >= 0) unloadTileset();
    // Set after unloadTileset, which puts it back to -1.
    m_loading.currentTileset = static_cast<std::int16_t>(tileset);
    const auto load = [](std::vector<std::unique_ptr<Image>>& images, std::uint32_t first,
                         std::int32_t count) {
        for (std::int32_t i = 0; i < count; ++i) {
            auto image = std::make_unique<Image>();
            image->load(first + static_cast<std::uint32_t>(i), TRANSFORM_NONE);
            // The image is added whether or not its load worked, so tile n stays at index n, as
            // the map's cells expect. With a first image of 200 and a count of 3, indices 0 to 2
            // hold images 200 to 202.
            images.push_back(std::move(image));
        }
    };
    load(m_tileset.tiles, set->firstImage, set->imageCount);
    for (const auto& tile : m_tileset.tiles) m_tileset.handles.push_back(tile.get());
    if (set->hudExtras) load(m_tileset.hudExtras, HUD_EXTRA_FIRST_IMAGE, HUD_EXTRA_IMAGE_COUNT);
    m_map.setTileImages(m_tileset.handles);
}

void GameWorld::unloadTileset() {
    // The map lets go of its handles before the images behind them are freed.
    m_map.setTileImages({});
    m_tileset.handles.clear();
    m_tileset.tiles.clear();
    m_tileset.hudExtras.clear();
    m_loading.currentTileset = -1;
}

void GameWorld::unloadAreaGroups() {
    SpriteBank* bank = getSpriteBank();
    if (bank == nullptr) return;
    // Tests the requested tile set because this runs before loadTileset, while currentTileset
    // still names the old one. The ride uses its own player group, so the walking player's group 6
    // can go.
    if (m_loading.requestedTileset == TILESET_RIDE) {
        for (const std::uint8_t group : RIDE_RELEASED_GROUPS) unloadGroupNow(*bank, group);
    }
    for (const std::uint8_t group : AREA_GROUPS) unloadGroupNow(*bank, group);
}

// Used only when the tile set changes. Groups 2 and 3, the pictures and the ride's extras, are
// among those let go.
void GameWorld::unloadTilesetGroups() {
    SpriteBank* bank = getSpriteBank();
    if (bank == nullptr) return;
    for (std::uint8_t group = 0; group < TILESET_GROUPS_END; ++group) unloadGroupNow(*bank, group);
}
