/*
 * Exercises InstanceLock::acquire against a lock file and a Unix socket in a private runtime
 * folder, with both sides of the contest in one process. The fixture points XDG_RUNTIME_DIR at a
 * fresh folder before each case, and can play a holder that owns the lock but never accepts a
 * connection. The cases cover a holder that answers, one that lets go while the caller waits, and
 * one that outlasts the caller's time limit.
 */
#include "platform/sdl/window_instance.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

namespace {

using platform::InstanceCheck;
using platform::sdl::InstanceLock;
using namespace std::chrono_literals;
using Clock = std::chrono::steady_clock;

constexpr char kName[] = "Tessak";

// Each case has a runtime folder of its own, and puts the user's back afterwards.
class InstanceLockTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the six X's in place, so the pattern must be a writable string and
        // holds the real folder name only after the call.
        std::string pattern = (std::filesystem::temp_directory_path() / "tessak-run-XXXXXX").string();
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        m_folder = pattern;
        // Copied into a string because the setenv below may invalidate the pointer getenv
        // returned.
        if (const char* old = std::getenv("XDG_RUNTIME_DIR")) m_previous = old;
        ::setenv("XDG_RUNTIME_DIR", m_folder.c_str(), 1);
    }
    void TearDown() override {
        if (m_holder >= 0) ::close(m_holder);
        if (m_deafSocket >= 0) ::close(m_deafSocket);
        if (m_previous) {
            ::setenv("XDG_RUNTIME_DIR", m_previous->c_str(), 1);
        } else {
            ::unsetenv("XDG_RUNTIME_DIR");
        }
        std::filesystem::remove_all(m_folder);
    }

    // An instance that is going away: it still holds the lock, and its socket takes callers that
    // nobody answers.
    void holdAsADyingInstance() {
        m_holder = ::open((m_folder / "Tessak.lock").c_str(), O_RDWR | O_CREAT, 0600);
        ASSERT_GE(m_holder, 0);
        // flock belongs to the open file description, not to the process, so a separate open of
        // this file conflicts even inside this one program.
        ASSERT_EQ(::flock(m_holder, LOCK_EX | LOCK_NB), 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        const std::string path = (m_folder / "Tessak.sock").string();
        std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
        m_deafSocket = ::socket(AF_UNIX, SOCK_STREAM, 0);
        ASSERT_GE(m_deafSocket, 0);
        ASSERT_EQ(::bind(m_deafSocket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
        // With a backlog the kernel completes connections that nobody accepts, so a caller
        // connects and then hears nothing.
        ASSERT_EQ(::listen(m_deafSocket, 4), 0);
    }

    std::filesystem::path m_folder;
    std::optional<std::string> m_previous;
    int m_holder = -1;
    int m_deafSocket = -1;
};

TEST_F(InstanceLockTest, ASecondStartRaisesTheFirstWhichAnswers) {
    std::atomic<int> raised{0};
    // Each check variable starts at a value other than the expected one, so a pass proves that
    // acquire wrote it.
    InstanceCheck first = InstanceCheck::OtherSilent;
    const std::unique_ptr<InstanceLock> running = InstanceLock::acquire(
        kName, [&raised] { ++raised; }, first);
    ASSERT_NE(running, nullptr);
    EXPECT_EQ(first, InstanceCheck::Alone);

    InstanceCheck second = InstanceCheck::Alone;
    EXPECT_EQ(InstanceLock::acquire(
                  kName, [] {}, second),
              nullptr);
    EXPECT_EQ(second, InstanceCheck::OtherRaised);
    // Read without waiting: the first holder's callback must have run by the time the second
    // acquire returns.
    EXPECT_EQ(raised.load(), 1);
}

// A large instance that was killed holds its lock a while longer, and its socket answers nobody:
// the next start waits for it and then takes over.
TEST_F(InstanceLockTest, AHolderThatDoesNotAnswerIsWaitedForAndThenTakenOver) {
    holdAsADyingInstance();
    std::thread dying([this] {
        std::this_thread::sleep_for(300ms);
        ::close(m_holder);
        // Keeps TearDown from closing the same descriptor number twice.
        m_holder = -1;
    });
    const Clock::time_point start = Clock::now();
    InstanceCheck check = InstanceCheck::OtherSilent;
    const std::unique_ptr<InstanceLock> taken = InstanceLock::acquire(
        kName, [] {}, check, 5s);
    const auto waited = Clock::now() - start;
    // The join comes before the fixture is torn down, since the thread writes m_holder and
    // TearDown reads it.
    dying.join();
    EXPECT_NE(taken, nullptr);
    EXPECT_EQ(check, InstanceCheck::Alone);
    EXPECT_GE(waited, 300ms);

    // The taker answers the next start through a socket of its own.
    InstanceCheck next = InstanceCheck::Alone;
    EXPECT_EQ(InstanceLock::acquire(
                  kName, [] {}, next, 1s),
              nullptr);
    EXPECT_EQ(next, InstanceCheck::OtherRaised);
}

TEST_F(InstanceLockTest, AHolderThatNeitherAnswersNorLetsGoFailsTheStartInBoundedTime) {
    holdAsADyingInstance();
    const Clock::time_point start = Clock::now();
    InstanceCheck check = InstanceCheck::Alone;
    EXPECT_EQ(InstanceLock::acquire(
                  kName, [] {}, check, 400ms),
              nullptr);
    const auto waited = Clock::now() - start;
    EXPECT_EQ(check, InstanceCheck::OtherSilent);
    EXPECT_GE(waited, 400ms);
    // The slack above 400ms allows for a slow machine while still catching a wait that ignores its
    // limit.
    EXPECT_LT(waited, 3s);
}

}  // namespace
