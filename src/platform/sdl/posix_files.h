// The engine's file calls over POSIX. Paths arrive as the engine writes them and are translated
// here; a relative path names a file in the program's folder, so the game finds its data and keeps
// its saves beside the executable whatever the working directory.
#pragma once

#include <string>

#include "platform/platform.h"

namespace platform::sdl {

class PosixFiles final : public Files {
public:
    // The running program as found in /proc/self/exe.
    PosixFiles();
    // A program at the given host path: for a test that plays the program in a folder of its own.
    explicit PosixFiles(std::string programPath);

    std::u16string modulePath() override;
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

private:
    std::string hostPath(const std::u16string& enginePath) const;

    std::string m_programPath;
    std::string m_programFolder;
};

}  // namespace platform::sdl
