/*
 * Checks the device object against a fake platform and a recording host: orientation rules,
 * smartphone detection, version and language answers, and requests passed on to the host. Tests
 * set up the fake system or the device's own fields, call the device, then read its return values,
 * the events queued in the host, or the host's tick period and quit count. The fixture's platform
 * and host exist before a test creates its device. The closing clock test uses no fixture, because
 * it first reads the tick count before building a fake platform.
 */
#include "core/runtime/device.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/base/string.h"
#include "core/runtime/application.h"
#include "core/runtime/event_codes.h"
#include "support/fake_platform.h"

namespace {

struct QueuedEvent {
    std::uint32_t code;
    std::int32_t a;
    std::int32_t b;
    // Lets a test compare the whole queue with an expected vector, so a missing, extra or
    // reordered event fails.
    bool operator==(const QueuedEvent&) const = default;
};

// The host as the device sees it: a queue, a timer period and a quit request.
class RecordingApplication final : public Application, public EventQueue {
public:
    int run() override { return 0; }
    void quit() override { ++m_quits; }
    void setTickPeriod(std::int32_t ms) override { m_tickPeriodMs = ms; }
    bool isForeground() const override { return true; }
    // The host is its own queue, so whatever the device pushes through events() lands in m_queued.
    EventQueue& events() override { return *this; }
    void push(std::uint32_t code, std::int32_t a, std::int32_t b) override {
        m_queued.push_back({code, a, b});
    }

    std::vector<QueuedEvent> m_queued;
    int m_quits = 0;
    std::int32_t m_tickPeriodMs = 0;
};

// Each character is cut down to a char, so the result is faithful only for ASCII text such as
// version numbers and platform names.
std::string narrow(const String& text) {
    std::string out;
    for (std::int32_t i = 0; i < text.length(); ++i) out += static_cast<char>(text.chars()[i]);
    return out;
}

// Members are built in declaration order and destroyed in reverse, so the platform is there before
// the host and outlives it. A device local to a test body is gone before either.
class DeviceTest : public testing::Test {
protected:
    FakePlatform m_platform;
    RecordingApplication m_host;
};

}  // namespace

TEST_F(DeviceTest, OrientationStaysNormalUntilARotationIsAccepted) {
    std::unique_ptr<Device> device = createDevice();
    EXPECT_EQ(getDevice(), device.get());
    // Written straight to the field, bypassing setOrientation: while m_rotationActive is false the
    // stored half turn is not reported.
    device->m_orientation = ORIENTATION_HALF;
    EXPECT_EQ(device->getOrientation(), ORIENTATION_NORMAL);

    // Only the normal orientation is supported out of the box; the settings' default is refused.
    device->setOrientation(ORIENTATION_DEFAULT);
    device->setOrientation(ORIENTATION_QUARTER);
    EXPECT_FALSE(device->m_rotationActive);
    EXPECT_TRUE(m_host.m_queued.empty());

    // An accepted call queues its three events even though the reported orientation was already
    // normal.
    device->setOrientation(ORIENTATION_NORMAL);
    EXPECT_TRUE(device->m_rotationActive);
    EXPECT_EQ(device->getOrientation(), ORIENTATION_NORMAL);
    EXPECT_EQ(m_host.m_queued,
              (std::vector<QueuedEvent>{
                  {EVENT_DISPLAY_CHANGED, 0, 0}, {EVENT_SCREEN_RESIZED, 0, 0}, {EVENT_REDRAW, 0, 0}}));

    // Destroying the device must also clear the global pointer, or getDevice() would hand out a
    // dangling one.
    device.reset();
    EXPECT_EQ(getDevice(), nullptr);
}

TEST_F(DeviceTest, RotationsAskAboutTheirNeighbourInTheCycle) {
    Device device;
    struct Case {
        std::int32_t from;
        std::int32_t supported;  // the one orientation besides none that is supported
        bool forward, backward, halfTurn;
    };
    // The cycle wraps: forward from three-quarter is normal, and backward from normal is
    // three-quarter. A half turn from quarter skips half and lands on three-quarter, so in each
    // row one supported target makes just one of the three answers true.
    const Case cases[] = {
        {ORIENTATION_THREE_QUARTER, ORIENTATION_NORMAL, true, false, false},
        {ORIENTATION_NORMAL, ORIENTATION_THREE_QUARTER, false, true, false},
        {ORIENTATION_QUARTER, ORIENTATION_THREE_QUARTER, false, false, true},
        {ORIENTATION_HALF, ORIENTATION_THREE_QUARTER, true, false, false},
    };
    for (const Case& c : cases) {
        device.m_orientationSupport = {};
        // The starting orientation needs its own flag first, since setOrientation refuses an
        // unsupported one and the device would stay at the previous case's orientation.
        device.m_orientationSupport[static_cast<std::size_t>(c.from)] = true;
        device.setOrientation(c.from);
        device.m_orientationSupport[static_cast<std::size_t>(c.supported)] = true;
        EXPECT_EQ(device.canRotateForward(), c.forward) << c.from;
        EXPECT_EQ(device.canRotateBackward(), c.backward) << c.from;
        EXPECT_EQ(device.canRotateHalfTurn(), c.halfTurn) << c.from;
    }

    // The rotation itself moves on and queues the display events again.
    device.m_orientationSupport = {false, true, true, true, true};
    device.setOrientation(ORIENTATION_THREE_QUARTER);
    device.rotateForward();
    EXPECT_EQ(device.getOrientation(), ORIENTATION_NORMAL);
    device.rotateBackward();
    EXPECT_EQ(device.getOrientation(), ORIENTATION_THREE_QUARTER);
    device.rotateHalfTurn();
    EXPECT_EQ(device.getOrientation(), ORIENTATION_QUARTER);

    EXPECT_FALSE(device.canUseDefaultOrientation());
    device.m_orientationSupport[0] = true;
    EXPECT_TRUE(device.canUseDefaultOrientation());
    device.useDefaultOrientation();
    // Outside the four orientations: rotation is active, but there is no orientation to report,
    // and every rotation asks about the default orientation's flag.
    EXPECT_EQ(device.getOrientation(), 0);
    EXPECT_TRUE(device.canRotateForward());
    // The four real orientations are still supported here, so a false answer can only come from
    // slot 0.
    device.m_orientationSupport[0] = false;
    EXPECT_FALSE(device.canRotateBackward());
}

TEST_F(DeviceTest, SmartphoneIsAPlatformTypeThatSortsFromSmartPhoneOn) {
    const struct {
        const char16_t* type;
        bool smartphone;
    } cases[] = {
        {u"SmartPhone", true}, {u"PocketPC", false}, {u"Smartphone", true}, {u"SmartPhone2", true},
        {u"Smart", false},     {u"", false},         {u"\u00e9", true},
    };
    for (const auto& c : cases) {
        m_platform.system.setPlatformType(c.type);
        // A new device is built for each case, after the type is set, because the flag is read
        // straight from a freshly constructed object.
        EXPECT_EQ(Device().m_isSmartphone, c.smartphone);
    }
}

TEST_F(DeviceTest, AnswersThePlatformsQuestions) {
    Device device;
    m_platform.system.setOsVersion({5, 1, 1700});
    EXPECT_EQ(narrow(device.getOsVersion()), "5.1.1700");
    EXPECT_EQ(narrow(device.getPlatformName()), "winm");
    EXPECT_EQ(narrow(device.getPlatformId()), "winm");
    EXPECT_EQ(device.getDeviceName().length(), 0);
    EXPECT_EQ(device.getSoftkeyPlacement(GAME_KEY_SOFTKEY_LEFT), SOFTKEY_PLACEMENT_LEFT);
    EXPECT_EQ(device.getSoftkeyPlacement(GAME_KEY_SOFTKEY_RIGHT), SOFTKEY_PLACEMENT_RIGHT);

    NarrowString language;
    m_platform.system.setLanguageName(u"ENU");
    EXPECT_TRUE(device.getSystemLanguage(language));
    EXPECT_EQ(std::string(language.chars(), static_cast<std::size_t>(language.length())), "en");
    // With no language name the call fails and also empties the output, so the "en" from the
    // previous call does not linger.
    m_platform.system.setLanguageName(std::nullopt);
    EXPECT_FALSE(device.getSystemLanguage(language));
    EXPECT_EQ(language.length(), 0);
}

TEST_F(DeviceTest, RequestsGoBackToTheHost) {
    Device device;
    device.setTickPeriod(40);
    EXPECT_EQ(m_host.m_tickPeriodMs, 40);

    EXPECT_FALSE(device.openUrl(nullptr));
    EXPECT_FALSE(device.openUrl(u""));
    // A platform that fails to open the address must not make the host quit; only the later
    // successful call raises the count to 1.
    m_platform.system.setOpenUrlResult(false);
    EXPECT_FALSE(device.openUrl(u"http://example.org/"));
    EXPECT_EQ(m_host.m_quits, 0);
    m_platform.system.setOpenUrlResult(true);
    EXPECT_TRUE(device.openUrl(u"http://example.org/"));
    EXPECT_EQ(m_host.m_quits, 1);
    // Both the failed and the successful attempt reached the system, while the null and empty
    // addresses were turned away before it.
    EXPECT_EQ(m_platform.system.openedUrls().size(), 2u);
}

TEST(TimeFunctions, ReadThePlatformClock) {
    EXPECT_EQ(getTickCountMs(), 0u);
    FakePlatform fake;
    // A value with the top bit set shows that the tick count comes through as unsigned.
    fake.clock.setTickCount(0xfffffff0);
    fake.clock.setCurrentTime(86400);
    EXPECT_EQ(getTickCountMs(), 0xfffffff0u);
    EXPECT_EQ(getCurrentTimeSeconds(), 86400u);
}
