#include "host/mobile_application.h"

int WinMain() {
    platform::Window* window = platform::current().window;
    if (window == nullptr) return 1;
    // One instance at a time: a second start brings the first to the front and ends.
    if (window->raiseRunningInstance(kWindowName)) return 0;
    if (!window->registerClass(kWindowName)) {
        window->showError(kWindowName, u"Error Registering wndClass");
        return 1;
    }
    int result = 1;
    if (std::unique_ptr<MobileApplication> application = createApplication()) result = application->run();
    window->unregisterClass();
    return result;
}
