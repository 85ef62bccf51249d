// The handset as the engine sees it: a few small interfaces, each as wide as its one caller needs.
// The desktop implementation lives in platform/sdl; tests install FakePlatform. This layer knows
// nothing of the engine: paths are UTF-16 with "\" separators, as the engine writes them, and the
// implementation translates them.
#pragma once

#include <cstdint>
#include <string>

namespace platform {

class Window;
class Screen;
class WaveOut;

// Millisecond tick count (frame timing) and wall-clock seconds since 1970 (random seed).
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::uint32_t tickCountMs() = 0;
    virtual std::uint32_t currentTimeSeconds() = 0;
};

// Host file calls behind the engine's FileSystem and File.
class Files {
public:
    using Handle = std::int64_t;
    static constexpr Handle kClosed = -1;

    enum class OpenMode : std::uint8_t {
        Read,       // the file must exist
        Write,      // created, or truncated when it exists
        WriteKeep,  // created when absent, contents kept, writing from the start
    };
    enum class Origin : std::uint8_t { Begin, Current, End };

    virtual ~Files() = default;
    // Full path of the running program, "\" separated. A path that does not start with "\" names
    // a file in the program's folder, whatever the working directory.
    virtual std::u16string modulePath() = 0;
    // kClosed when the file cannot be opened as asked; only plain files open, never folders, FIFOs
    // or devices, and an open never waits for one of those.
    virtual Handle open(const std::u16string& path, OpenMode mode) = 0;
    virtual void close(Handle file) = 0;
    virtual std::uint32_t read(Handle file, void* buffer, std::uint32_t n) = 0;
    virtual std::uint32_t write(Handle file, const void* bytes, std::uint32_t n) = 0;
    virtual bool seek(Handle file, std::int32_t offset, Origin origin) = 0;
    virtual bool tell(Handle file, std::uint32_t& position) = 0;
    virtual bool size(Handle file, std::uint32_t& bytes) = 0;
    virtual bool flush(Handle file) = 0;
    // Flushes the file's data to the storage, so that a later rename publishes complete bytes.
    virtual bool sync(Handle file) = 0;
    // Moves a file; fails when the target exists.
    virtual bool move(const std::u16string& from, const std::u16string& to) = 0;
    // Renames a file over an existing target in one atomic step.
    virtual bool replace(const std::u16string& from, const std::u16string& to) = 0;
    virtual bool remove(const std::u16string& path) = 0;
};

// The operating system's answers about itself, and the shell's open call.
class System {
public:
    struct Version {
        std::uint32_t major = 0;
        std::uint32_t minor = 0;
        std::uint32_t build = 0;
    };

    virtual ~System() = default;
    // Abbreviated language name of the user's locale ("ENU", "DEU", ...); false when unknown.
    virtual bool languageName(std::u16string& name) = 0;
    // Platform-type text ("SmartPhone", "PocketPC", ...).
    virtual std::u16string platformType() = 0;
    virtual Version osVersion() = 0;
    // Opens a document or address with the shell's "open" verb; true when the shell accepted it.
    virtual bool openUrl(const std::u16string& target) = 0;
};

// The set of interfaces the running program uses. Later interfaces (window, screen, wave
// output) join this record as their callers arrive.
struct Platform {
    Clock* clock = nullptr;
    Files* files = nullptr;
    System* system = nullptr;
    Window* window = nullptr;  // window, messages, timer (platform/window.h)
    Screen* screen = nullptr;  // the display the frames are shown on (platform/screen.h)
    // Wave output and the vibration motor (platform/wave_out.h).
    WaveOut* waveOut = nullptr;
};

// The platform the program runs on: installed once by main (or by a test) before the engine
// starts, and cleared after it ends.
Platform& current();
void install(Platform* platform);
bool installed();

}  // namespace platform
