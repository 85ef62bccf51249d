/*
 * Keeps a file system in memory: one map holds the bytes under each full path, another the open
 * handles with their path, position and direction. Names are resolved against the program's folder
 * before a look-up, so relative and full names reach the same file. Calls that can be made to fail
 * check the arranged failures, and successful changes made through the platform calls notify the
 * observer. The platform object at the end joins these files to the other fakes and installs them
 * for as long as it lives.
 */
#include "support/fake_platform.h"

#include <algorithm>
#include <cstring>

namespace fake {
namespace {

constexpr char16_t kSeparator = u'\\';

}  // namespace

std::u16string FakeFiles::programFolder() const {
    const std::size_t cut = m_modulePath.find_last_of(kSeparator);
    return cut == std::u16string::npos ? std::u16string() : m_modulePath.substr(0, cut);
}

// A name that starts with a separator is already full. With the module at \Games\tessak.exe,
// save.dat becomes \Games\save.dat; with no folder in the module path the name stays as it is.
std::u16string FakeFiles::resolve(const std::u16string& path) const {
    if (path.empty() || path.front() == kSeparator) return path;
    const std::u16string folder = programFolder();
    return folder.empty() ? path : folder + kSeparator + path;
}

// Expects a full path, since failures are stored resolved. A failure stored with an empty path
// matches every file for that operation.
bool FakeFiles::failing(FileOp op, const std::u16string& path) const {
    return std::any_of(m_failures.begin(), m_failures.end(), [&](const auto& failure) {
        return failure.first == op && (failure.second.empty() || failure.second == path);
    });
}

// The empty path is kept empty and not resolved, because it is the mark for any file.
void FakeFiles::failOn(FileOp op, const std::u16string& path) {
    m_failures.emplace_back(op, path.empty() ? path : resolve(path));
}

FakeFiles::OpenFile* FakeFiles::find(Handle file) {
    const auto found = m_handles.find(file);
    return found == m_handles.end() ? nullptr : &found->second;
}

void FakeFiles::changed() {
    if (m_observer) m_observer();
}

// Write empties an existing file at once, while WriteKeep leaves its bytes and only creates a
// missing one. Both start at position 0, so writing after WriteKeep overwrites from the front.
platform::Files::Handle FakeFiles::open(const std::u16string& path, OpenMode mode) {
    const std::u16string full = resolve(path);
    if (full.empty() || failing(FileOp::Open, full)) return kClosed;
    const bool exists = m_files.count(full) != 0;
    switch (mode) {
        case OpenMode::Read:
            if (!exists) return kClosed;
            break;
        case OpenMode::Write:
            m_files[full].clear();
            changed();
            break;
        case OpenMode::WriteKeep:
            if (!exists) {
                // The look-up alone creates the empty entry.
                m_files[full];
                changed();
            }
            break;
    }
    const Handle handle = m_nextHandle++;
    m_handles[handle] = OpenFile{full, 0, mode != OpenMode::Read};
    return handle;
}

void FakeFiles::close(Handle file) {
    m_handles.erase(file);
}

std::uint32_t FakeFiles::read(Handle file, void* buffer, std::uint32_t n) {
    ++m_reads;
    OpenFile* open = find(file);
    // A handle opened for writing cannot read, just as one opened for reading cannot write.
    if (open == nullptr || open->writable) return 0;
    const Bytes& bytes = m_files[open->path];
    if (open->position >= bytes.size()) return 0;
    const auto count = static_cast<std::uint32_t>(std::min<std::size_t>(n, bytes.size() - open->position));
    std::memcpy(buffer, bytes.data() + open->position, count);
    open->position += count;
    return count;
}

std::uint32_t FakeFiles::write(Handle file, const void* bytes, std::uint32_t n) {
    OpenFile* open = find(file);
    if (open == nullptr || !open->writable) return 0;
    // An arranged failure is a short write, not a refused one: of 5 bytes, 2 are stored and
    // reported, and the observer still hears of them.
    const std::uint32_t count = failing(FileOp::Write, open->path) ? n / 2 : n;
    Bytes& stored = m_files[open->path];
    // The file grows only when the write passes its end; after a seek beyond the end, the gap is
    // filled with zeros.
    if (stored.size() < open->position + count) stored.resize(open->position + count);
    std::memcpy(stored.data() + open->position, bytes, count);
    open->position += count;
    if (count != 0) changed();
    return count;
}

bool FakeFiles::seek(Handle file, std::int32_t offset, Origin origin) {
    ++m_positionCalls;
    OpenFile* open = find(file);
    if (open == nullptr) return false;
    std::int64_t base = 0;
    if (origin == Origin::Current) base = open->position;
    if (origin == Origin::End) base = static_cast<std::int64_t>(m_files[open->path].size());
    // Worked out in 64 bits, so a negative offset gives a negative target that can be refused. A
    // target past the end is accepted, and a read from there returns 0.
    const std::int64_t target = base + offset;
    if (target < 0) return false;
    open->position = static_cast<std::uint32_t>(target);
    return true;
}

bool FakeFiles::tell(Handle file, std::uint32_t& position) {
    ++m_positionCalls;
    const OpenFile* open = find(file);
    if (open == nullptr) return false;
    position = open->position;
    return true;
}

bool FakeFiles::size(Handle file, std::uint32_t& bytes) {
    const OpenFile* open = find(file);
    if (open == nullptr) return false;
    bytes = static_cast<std::uint32_t>(m_files[open->path].size());
    return true;
}

bool FakeFiles::flush(Handle file) {
    const OpenFile* open = find(file);
    return open != nullptr && !failing(FileOp::Flush, open->path);
}

bool FakeFiles::sync(Handle file) {
    const OpenFile* open = find(file);
    return open != nullptr && !failing(FileOp::Sync, open->path);
}

bool FakeFiles::move(const std::u16string& from, const std::u16string& to) {
    const std::u16string source = resolve(from);
    const std::u16string target = resolve(to);
    // A failure arranged for either name stops the move before anything has changed.
    if (failing(FileOp::Move, source) || failing(FileOp::Move, target)) return false;
    const auto found = m_files.find(source);
    // Unlike replace, a move refuses a target that already exists.
    if (found == m_files.end() || m_files.count(target) != 0) return false;
    Bytes bytes = std::move(found->second);
    m_files.erase(found);
    m_files[target] = std::move(bytes);
    changed();
    return true;
}

bool FakeFiles::replace(const std::u16string& from, const std::u16string& to) {
    const std::u16string source = resolve(from);
    const std::u16string target = resolve(to);
    if (failing(FileOp::Replace, source) || failing(FileOp::Replace, target)) return false;
    const auto found = m_files.find(source);
    if (found == m_files.end()) return false;
    Bytes bytes = std::move(found->second);
    m_files.erase(found);
    m_files[target] = std::move(bytes);
    changed();
    return true;
}

bool FakeFiles::remove(const std::u16string& path) {
    const std::u16string full = resolve(path);
    if (failing(FileOp::Remove, full) || m_files.erase(full) == 0) return false;
    changed();
    return true;
}

// Sets up a file without consulting the failures or calling the observer, so a test's preparation
// is not taken for a change by the program.
void FakeFiles::putFile(const std::u16string& path, Bytes content) {
    m_files[resolve(path)] = std::move(content);
}

void FakeFiles::putFile(const std::u16string& path, const std::string& content) {
    putFile(path, Bytes(content.begin(), content.end()));
}

std::optional<Bytes> FakeFiles::content(const std::u16string& path) const {
    const auto found = m_files.find(resolve(path));
    if (found == m_files.end()) return std::nullopt;
    return found->second;
}

std::vector<std::u16string> FakeFiles::paths() const {
    std::vector<std::u16string> all;
    for (const auto& entry : m_files) all.push_back(entry.first);
    return all;
}

bool FakeSystem::languageName(std::u16string& name) {
    if (!m_language) return false;
    name = *m_language;
    return true;
}

bool FakeSystem::openUrl(const std::u16string& target) {
    // The address is recorded even when the arranged result is a failure.
    m_openedUrls.push_back(target);
    return m_openUrlResult;
}

FakePlatform::FakePlatform() {
    m_platform.clock = &clock;
    m_platform.files = &files;
    m_platform.system = &system;
    m_platform.screen = &screen;
    m_platform.waveOut = &waveOut;
    // The earlier platform is remembered before this one takes its place, and the destructor puts
    // it back; nested platforms must therefore end in reverse order.
    if (platform::installed()) m_previous = &platform::current();
    platform::install(&m_platform);
}

FakePlatform::~FakePlatform() {
    platform::install(m_previous);
}

}  // namespace fake
