#pragma once
// A headless X server for the tests and benchmarks of the device's live window:
// Xvfb started through xvfb-run, and the window found and read with xdotool and
// ImageMagick's import. While it runs, DISPLAY and XAUTHORITY name it in this
// process's environment, so every program the test starts draws on it.

#include <sys/types.h>

#include <cairo.h>

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace nv::test {

class XDisplay {
public:
    // Whether xvfb-run is on the PATH (a test skips without it).
    static bool available();

    XDisplay();
    ~XDisplay();
    XDisplay(const XDisplay&) = delete;
    XDisplay& operator=(const XDisplay&) = delete;

    // False when the server did not come up; the reason is in error().
    bool ready() const { return !m_display.empty(); }
    const std::string& error() const { return m_error; }

    // The id of the first window whose title contains `title`, waiting up to `limit`.
    std::optional<std::string> findWindow(const std::string& title, std::chrono::seconds limit) const;
    // The window's size in pixels, "390x844".
    std::string windowSize(const std::string& window) const;
    // The window's pixels, read back from the server.
    struct SurfaceDeleter {
        void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
    };
    using Image = std::unique_ptr<cairo_surface_t, SurfaceDeleter>;
    Image capture(const std::string& window) const;

private:
    pid_t m_server = 0;
    std::string m_folder;
    std::string m_display;
    std::string m_error;
};

// A program started in the background with the test's environment, ended with
// SIGTERM (as a person closing it) when asked or at the end.
class BackgroundProcess {
public:
    // Standard error goes to `errorFile`.
    BackgroundProcess(const std::vector<std::string>& argv, const std::string& errorFile);
    ~BackgroundProcess();
    BackgroundProcess(const BackgroundProcess&) = delete;
    BackgroundProcess& operator=(const BackgroundProcess&) = delete;

    pid_t pid() const { return m_pid; }
    // Sends SIGTERM and waits; the exit status, or 128 + signal.
    int stop();

private:
    pid_t m_pid = 0;
    std::optional<int> m_status;
};

} // namespace nv::test
