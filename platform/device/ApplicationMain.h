#pragma once
// The application entry a host's main calls: it names the process, makes the device
// folder the working directory (an application with a data container lives in it),
// registers the host's classes, loads the extensions meant for this process, makes
// the application object by class name, sends it its launch method, serves the
// device's control interface and runs the main run loop until the process is told
// to end (SIGTERM or SIGINT), then returns the exit status.

#include <functional>
#include <string>

namespace nv::device {

struct ApplicationDescription {
    std::string executableName;       // the process name: "SpringBoard"
    std::string bundleIdentifier;     // "com.apple.springboard"
    std::string applicationClassName; // a runtime class under UIApplication
    // Registers the host's classes with explicit calls, before extensions load.
    std::function<void()> registerClasses;
};

} // namespace nv::device

int UIApplicationMain(const nv::device::ApplicationDescription& application);
