#include "host/mobile_application.h"

int WinMain() {
    platform::Window* window = platform::current().window;
    if (window == nullptr) return 1;
    // One instance at a time: a second start brings the first to the front and ends. It says it did
    // only when the first answered; one that neither answers nor goes away leaves nothing to raise.
    switch (window->raiseRunningInstance(kWindowName)) {
        case platform::InstanceCheck::Alone:
            break;
        case platform::InstanceCheck::OtherRaised:
            return 0;
        case platform::InstanceCheck::OtherSilent:
            window->showError(kWindowName, u"Another instance is running but does not answer");
            return 1;
    }
    if (!window->registerClass(kWindowName)) {
        window->showError(kWindowName, u"Error Registering wndClass");
        return 1;
    }
    int result = 1;
    if (std::unique_ptr<MobileApplication> application = createApplication()) result = application->run();
    window->unregisterClass();
    return result;
}
