// A sound of the packed archive through the whole program: the host runs as the executable runs
// it, over the desktop platform (its window under SDL's dummy video driver, the real wave output on
// SDL's disk driver, the files beside the executable and the "tessak.big" packed there). Once the
// start-up has run, the menu's blip is played through GameApp's effect player; the host's frames
// reap it when it has ended, and the window is then closed. The file the disk driver wrote must
// hold the blip's decoded samples at the master volume, whole and in order, and nothing else.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "app/game_app.h"
#include "audio/sound_effect_player.h"
#include "audio/sound_manager.h"
#include "audio/sound_resource.h"
#include "core/io/input_stream.h"
#include "core/resources/archive.h"
#include "disk_audio_file.h"
#include "host/mobile_application.h"
#include "platform/platform.h"
#include "platform/sdl/screen.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/sdl/window.h"

namespace {

using Samples = std::vector<std::int16_t>;
using Clock = std::chrono::steady_clock;

// The menu's confirming blip: IMA ADPCM in the archive.
constexpr std::uint32_t kBlip = 0x9000213;
// A level between silence and full, so that a sound passed through unscaled shows.
constexpr std::int32_t kVolume = 7;
// The mixer scales by a 16.16 gain, so a sample may land one step from the exact product.
constexpr int kScaleTolerance = 1;
// Far beyond the blip's length, however slow the machine.
constexpr auto kGiveUpAfter = std::chrono::seconds(20);

// Sets the variable for the life of the object, then puts back what was there.
class ScopedVariable {
public:
    ScopedVariable(const char* name, const std::string& value) : m_name(name) {
        if (const char* old = std::getenv(name)) m_old = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (m_old) {
            ::setenv(m_name, m_old->c_str(), 1);
        } else {
            ::unsetenv(m_name);
        }
    }
    ScopedVariable(const ScopedVariable&) = delete;
    ScopedVariable& operator=(const ScopedVariable&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// The samples of the archive's entry, decoded by its resource as the resource manager has it
// decoded, independently of the copy the effect player loads.
Samples decodeEntry(std::uint32_t id) {
    ResourceArchive* archive = findResourceArchive();
    InputStream window;
    if (archive == nullptr || !archive->openResource(id, window)) return {};
    SoundResource resource;
    if (resource.load(id, &window, archive->entryType(id)) != ResourceResult::Loaded) return {};
    const SoundData* sound = resource.get();
    Samples samples(sound->size() / 2);
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<std::int16_t>(sound->data()[2 * i] | (sound->data()[2 * i + 1] << 8));
    }
    return samples;
}

// The desktop's window, with a user at it: once the host's first tick has dispatched the start,
// they switch sound on and the blip plays; once a tick has reaped it, they close the window. Each
// step runs when the host asks for its next message, so the one before has been handled in full.
class UserAtWindow final : public platform::Window {
public:
    explicit UserAtWindow(platform::sdl::SdlWindow& window) : m_window(window) {}

    bool nextMessage(platform::WindowMessage& message) override {
        if (m_lastWasTick) afterTick();
        if (m_closeNow) {
            m_closeNow = false;
            message = {};
            message.kind = platform::MessageKind::Close;
            m_lastWasTick = false;
            return true;
        }
        const bool more = m_window.nextMessage(message);
        m_lastWasTick = more && message.kind == platform::MessageKind::App && message.code == MSG_TICK;
        return more;
    }

    platform::InstanceCheck raiseRunningInstance(const std::u16string& title) override {
        return m_window.raiseRunningInstance(title);
    }
    bool registerClass(const std::u16string& name) override { return m_window.registerClass(name); }
    void unregisterClass() override { m_window.unregisterClass(); }
    Size screenSize() override { return m_window.screenSize(); }
    bool create(const std::u16string& title, Size size) override { return m_window.create(title, size); }
    void invalidate() override { m_window.invalidate(); }
    void post(const platform::WindowMessage& message) override { m_window.post(message); }
    void postQuit() override { m_window.postQuit(); }
    std::uint32_t armTimer(std::uint32_t ms, TimerCallback callback, void* user) override {
        return m_window.armTimer(ms, callback, user);
    }
    void killTimer(std::uint32_t id) override { m_window.killTimer(id); }
    std::unique_ptr<platform::PowerQueue> openPowerQueue(const std::u16string& name) override {
        return m_window.openPowerQueue(name);
    }
    void showError(const std::u16string& caption, const std::u16string& text) override {
        m_window.showError(caption, text);
    }
    void reportUnreadableFile(const std::u16string& path) override { m_window.reportUnreadableFile(path); }

    // What the user saw.
    Samples m_decoded;
    std::int32_t m_handle = SOUND_NO_CHANNEL;
    bool m_playingAfterPlay = false;
    bool m_reaped = false;
    bool m_playingAfterReap = true;
    bool m_gaveUp = false;

private:
    void afterTick() {
        GameApp* app = getGameApp();
        auto* sound = static_cast<SoundManager*>(getSoundService());
        if (app == nullptr || sound == nullptr || !app->m_soundEffects) return;
        if (m_handle == SOUND_NO_CHANNEL && !m_gaveUp) {
            play(*app, *sound);
            return;
        }
        if (m_closed) return;
        if (sound->effects().count() == 0) {
            m_reaped = true;
            m_playingAfterReap = sound->isEffectPlaying(SOUND_ALL_CHANNELS);
            close();
        } else if (Clock::now() - m_playedAt > kGiveUpAfter) {
            m_gaveUp = true;
            close();
        }
    }

    void play(GameApp& app, SoundManager& sound) {
        m_decoded = decodeEntry(kBlip);
        // Until the player's settings load at start, sound is off and at volume 0: the user's
        // choice stands in for them.
        sound.setEffectsEnabled(true);
        sound.setVolume(kVolume);
        m_handle = app.m_soundEffects->play(kBlip, false);
        m_playedAt = Clock::now();
        m_playingAfterPlay = sound.isEffectPlaying(m_handle) && sound.effects().count() == 1;
        if (m_handle == SOUND_NO_CHANNEL) {
            m_gaveUp = true;
            close();
        }
    }

    void close() {
        m_closed = true;
        m_closeNow = true;
    }

    platform::sdl::SdlWindow& m_window;
    bool m_lastWasTick = false;
    bool m_closeNow = false;
    bool m_closed = false;
    Clock::time_point m_playedAt;
};

// Where the sound sits in what was played: the first position from which every sample of it
// matches at the volume, or none.
std::optional<std::size_t> findScaled(const Samples& played, const Samples& sound, std::int32_t volume) {
    if (sound.empty() || played.size() < sound.size()) return std::nullopt;
    for (std::size_t at = 0; at + sound.size() <= played.size(); ++at) {
        std::size_t i = 0;
        while (i < sound.size() &&
               std::abs(played[at + i] - sound[i] * volume / SOUND_VOLUME_MAX) <= kScaleTolerance) {
            ++i;
        }
        if (i == sound.size()) return at;
    }
    return std::nullopt;
}

bool silentOutside(const Samples& played, std::size_t from, std::size_t to) {
    for (std::size_t i = 0; i < played.size(); ++i) {
        if ((i < from || i >= to) && played[i] != 0) return false;
    }
    return true;
}

TEST(ProgramSoundTest, ABlipOfTheArchiveReachesTheDiskFileWholeAndIsReaped) {
    const std::filesystem::path work =
        std::filesystem::temp_directory_path() / ("tessak-program-sound-" + std::to_string(::getpid()));
    std::filesystem::remove_all(work);
    ASSERT_TRUE(std::filesystem::create_directory(work));
    // The single-instance lock of its own, so that a game being played meanwhile is not found.
    ASSERT_EQ(::chmod(work.c_str(), 0700), 0);
    const std::filesystem::path file = work / "played.raw";

    Samples played;
    Samples decoded;
    {
        const ScopedVariable audio("SDL_AUDIODRIVER", "disk");
        const ScopedVariable audioFile("SDL_DISKAUDIOFILE", file.string());
        const ScopedVariable video("SDL_VIDEODRIVER", "dummy");
        const ScopedVariable runtime("XDG_RUNTIME_DIR", work.string());
        int result = -1;
        {
            platform::sdl::DesktopPlatform desktop;
            platform::sdl::SdlWindow window;
            platform::sdl::SdlScreen screen(window);
            UserAtWindow user(window);
            platform::current().window = &user;
            platform::current().screen = &screen;
            result = WinMain();
            platform::current().screen = nullptr;
            platform::current().window = nullptr;

            EXPECT_EQ(result, 0);
            EXPECT_NE(user.m_handle, SOUND_NO_CHANNEL) << "the blip did not start";
            EXPECT_TRUE(user.m_playingAfterPlay);
            EXPECT_FALSE(user.m_gaveUp) << "the blip was never reaped";
            EXPECT_TRUE(user.m_reaped);
            EXPECT_FALSE(user.m_playingAfterReap);
            EXPECT_EQ(getGameApp(), nullptr);
            decoded = user.m_decoded;
        }
        // The device is closed with the platform: the file is whole now.
        played = readDiskAudioSamples(file);
    }
    std::filesystem::remove_all(work);

    ASSERT_FALSE(decoded.empty()) << "the blip did not decode";
    const std::optional<std::size_t> at = findScaled(played, decoded, kVolume);
    ASSERT_TRUE(at.has_value()) << "the blip's " << decoded.size() << " samples are not among the "
                                << played.size() << " played";
    EXPECT_TRUE(silentOutside(played, *at, *at + decoded.size())) << "something else was played too";
}

}  // namespace
