// The platform that tests run the engine on: a clock the test advances, an in-memory file system
// whose calls fail on demand, a settable locale and platform type, and a record of the addresses
// the program asked the shell to open. It is the current platform for its lifetime.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "support/fake_screen.h"
#include "support/fake_wave_out.h"

namespace fake {

using Bytes = std::vector<std::uint8_t>;

class FakeClock final : public platform::Clock {
public:
    std::uint32_t tickCountMs() override { return m_ticks; }
    std::uint32_t currentTimeSeconds() override { return m_seconds; }

    // The tick count wraps through 32 bits, as the handset's does.
    void advance(std::uint32_t ms) { m_ticks += ms; }
    void setTickCount(std::uint32_t ms) { m_ticks = ms; }
    void setCurrentTime(std::uint32_t secondsSince1970) { m_seconds = secondsSince1970; }

private:
    std::uint32_t m_ticks = 0;
    std::uint32_t m_seconds = 0;
};

// The file calls that can be made to fail, each on its own.
enum class FileOp : std::uint8_t { Open, Write, Flush, Sync, Move, Replace, Remove };

// Paths are kept as the engine writes them ("\" separated); a path without a leading "\" names a
// file in the program's folder, as on the desktop.
class FakeFiles final : public platform::Files {
public:
    static constexpr char16_t kDefaultModulePath[] = u"\\Program Files\\Tessak\\tessak.exe";

    std::u16string modulePath() override { return m_modulePath; }
    Handle open(const std::u16string& path, OpenMode mode) override;
    void close(Handle file) override;
    std::uint32_t read(Handle file, void* buffer, std::uint32_t n) override;
    std::uint32_t write(Handle file, const void* bytes, std::uint32_t n) override;
    bool seek(Handle file, std::int32_t offset, Origin origin) override;
    bool tell(Handle file, std::uint32_t& position) override;
    bool size(Handle file, std::uint32_t& bytes) override;
    bool flush(Handle file) override;
    bool sync(Handle file) override;
    bool move(const std::u16string& from, const std::u16string& to) override;
    bool replace(const std::u16string& from, const std::u16string& to) override;
    bool remove(const std::u16string& path) override;

    void setModulePath(std::u16string path) { m_modulePath = std::move(path); }
    // The program's folder, as the engine would cut it from the module path.
    std::u16string programFolder() const;

    void putFile(const std::u16string& path, Bytes content);
    void putFile(const std::u16string& path, const std::string& content);
    std::optional<Bytes> content(const std::u16string& path) const;
    bool hasFile(const std::u16string& path) const { return content(path).has_value(); }
    std::vector<std::u16string> paths() const;
    int openHandles() const { return static_cast<int>(m_handles.size()); }
    // Calls made so far: reads, and the seeks and tells that move or ask a file's position.
    int reads() const { return m_reads; }
    int positionCalls() const { return m_positionCalls; }

    // The operation fails from now on, for every path or only where one of its paths is `path`
    // (open, sync, flush, write: the file's path; move, replace: either end). A failing write is a
    // short one: it stores the first half of what it was given.
    void failOn(FileOp op, const std::u16string& path = {});
    void clearFailures() { m_failures.clear(); }
    // Called after every change to the stored files (a write, a truncation, a move, a removal), so
    // that a test can check what a power cut at that instant would leave.
    void onChange(std::function<void()> observer) { m_observer = std::move(observer); }

private:
    struct OpenFile {
        std::u16string path;
        std::uint32_t position = 0;
        bool writable = false;
    };

    std::u16string resolve(const std::u16string& path) const;
    bool failing(FileOp op, const std::u16string& path) const;
    OpenFile* find(Handle file);
    void changed();

    std::u16string m_modulePath = kDefaultModulePath;
    std::map<std::u16string, Bytes> m_files;
    std::map<Handle, OpenFile> m_handles;
    Handle m_nextHandle = 1;
    std::vector<std::pair<FileOp, std::u16string>> m_failures;
    std::function<void()> m_observer;
    int m_reads = 0;
    int m_positionCalls = 0;
};

class FakeSystem final : public platform::System {
public:
    bool languageName(std::u16string& name) override;
    std::u16string platformType() override { return m_platformType; }
    Version osVersion() override { return m_version; }
    bool openUrl(const std::u16string& target) override;

    // No value makes the locale unreadable.
    void setLanguageName(std::optional<std::u16string> name) { m_language = std::move(name); }
    void setPlatformType(std::u16string type) { m_platformType = std::move(type); }
    void setOsVersion(Version version) { m_version = version; }
    void setOpenUrlResult(bool accepted) { m_openUrlResult = accepted; }
    const std::vector<std::u16string>& openedUrls() const { return m_openedUrls; }

private:
    std::optional<std::u16string> m_language = u"ENU";
    std::u16string m_platformType = u"SmartPhone";
    Version m_version{5, 2, 1};
    bool m_openUrlResult = true;
    std::vector<std::u16string> m_openedUrls;
};

class FakePlatform {
public:
    // Installs itself, and puts back whatever was installed before when destroyed.
    FakePlatform();
    ~FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    FakeClock clock;
    FakeFiles files;
    FakeSystem system;
    FakeScreen screen;
    FakeWaveOut waveOut;

private:
    platform::Platform m_platform;
    platform::Platform* m_previous = nullptr;
};

}  // namespace fake

using fake::FakePlatform;
