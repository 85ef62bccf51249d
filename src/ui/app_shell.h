// AppShell: what the pages, the flows and the game world ask of the game object, which sits in a
// layer above them. GameApp implements it over its own fields; getAppShell finds it through the
// current engine, so nothing below the app layer names GameApp.
#pragma once

#include <cstdint>

class GameWorld;
class SoundEffectPlayer;

class AppShell {
public:
    virtual ~AppShell() = default;

    // The one effect player of the run, or null before start-up made it.
    virtual SoundEffectPlayer* soundEffects() = 0;
    // The looping sound that the frame keeps going (0 = none), and whether it should play.
    virtual std::uint32_t loopSoundId() const = 0;
    virtual bool loopSoundActive() const = 0;
    virtual void setLoopSound(std::uint32_t soundId, bool active) = 0;
    // Set while the flows hold a load back (the orientation rule): the world takes no loading step.
    virtual bool loadingHeld() const = 0;
    // The loading screen lets the load go on once it is drawn.
    virtual void setLoadingHeld(bool held) = 0;
    // The title page's level-select cheat and the area it picked.
    virtual bool levelSelectCheat() const = 0;
    virtual std::int32_t selectedLevel() const = 0;
    // The flows' shared flags: a rotate-device page is on some stack; the left soft key acts as select.
    virtual bool rotateMessageShown() const = 0;
    virtual void setRotateMessageShown(bool shown) = 0;
    virtual void setLskSelects(bool selects) = 0;
    // The world of the running game, handed over by the game page (null once it is deleted).
    virtual void setWorld(GameWorld* world) = 0;
    virtual void setLevelSelectCheat(bool on) = 0;
    virtual void setSelectedLevel(std::int32_t level) = 0;
    // Set until the first title screen of the run has played its intro.
    virtual bool introPending() const = 0;
    virtual void setIntroPending(bool pending) = 0;

protected:
    AppShell() = default;
    AppShell(const AppShell&) = default;
    AppShell& operator=(const AppShell&) = default;
};

// The current engine as an AppShell, or null when there is no engine or it is no game object.
AppShell* getAppShell();
