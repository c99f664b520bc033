/*
 * Shows the device's screen in an SDL window and turns mouse, wheel and keyboard input into
 * touches, typing and viewer actions on the device. The run loop asks for frames at the display's
 * rate while the screen may be moving, and otherwise sleeps until input, a deadline or a BusWakeup
 * event. Frames arrive through a mapped pixel file that askFrame opens once and show copies to the
 * window. The mouse button and the wheel share one finger, so each is ignored while the other
 * holds it.
 */
#include "sim/viewer/LiveWindow.h"

#include "platform/device/control/SharedPixels.h"
#include "platform/system/DeviceFileSystem.h"
#include "sim/control/ControlClient.h"
#include "sim/device/DeviceRecords.h"
#include "sim/viewer/BusWakeup.h"
#include "sim/viewer/ViewerKeys.h"

#include <SDL.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <ostream>

namespace nv::sim {
namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// One notch of the wheel drags the finger this far; the finger is lifted once the
// wheel has rested this long, still, so the content stops where it was brought.
constexpr double kWheelStepPoints = 40;
constexpr auto kWheelRest = std::chrono::milliseconds(150);
// Frames per second when SDL reports no refresh rate for the window's display.
constexpr int kFallbackRefreshRate = 60;
constexpr const char* kNoDisplayHint = " (without a display, run it under xvfb-run)";

struct WindowDeleter {
    void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};

// SDL's video for as long as the window is open.
struct VideoSession {
    bool ready = SDL_InitSubSystem(SDL_INIT_VIDEO) == 0;
    ~VideoSession()
    {
        if (ready)
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

// A position on the device's screen in points, that is, window pixels divided by the scale.
struct Point {
    double x = 0;
    double y = 0;
};

class LiveWindow {
public:
    LiveWindow(ControlClient& device, const LiveWindowOptions& options, std::ostream& messages)
        : m_device(device), m_options(options), m_messages(messages)
    {
    }
    // The view's file is named for this process, so it is removed with the window; a failure to do
    // so is ignored.
    ~LiveWindow()
    {
        std::error_code ec;
        if (!m_path.empty())
            fs::remove(m_path, ec);
    }

    Result<LiveWindowCounts> run();

private:
    Result<void> openWindow();
    Result<bool> askFrame(); // true when the screen is still
    void show();
    Result<void> handle(const SDL_Event& event);
    void report(const Result<void>& done, std::string_view what);
    Point screenPoint(double windowX, double windowY) const;
    void wheel(double notchesX, double notchesY);
    Result<void> liftWheelFinger();

    ControlClient& m_device;
    LiveWindowOptions m_options;
    std::ostream& m_messages;
    std::string m_path;
    device::control::SharedPixels m_pixels;
    std::optional<VideoSession> m_video; // outlives the window
    std::unique_ptr<SDL_Window, WindowDeleter> m_window;
    std::uint32_t m_wakeEvent = 0;
    LiveWindowCounts m_counts;
    ViewerToggles m_toggles;
    bool m_closed = false;
    // True while the loop should keep asking for frames. It is cleared when the screen comes to
    // rest, and set again by input or a wake event.
    bool m_ticking = true;
    std::optional<Point> m_buttonFinger; // where the mouse button's finger is
    std::optional<Point> m_wheelFinger;
    Clock::time_point m_wheelRestsAt;
};

// Clamps to the screen's edges, so a drag that leaves the window stays on the screen. With a scale
// of 2 and a picture 750 pixels wide, a window x of 300 gives 150, -10 gives 0 and 900 gives 375.
Point LiveWindow::screenPoint(double windowX, double windowY) const
{
    const double width = m_pixels.width() / m_options.scale;
    const double height = m_pixels.height() / m_options.scale;
    return {std::clamp(windowX / m_options.scale, 0.0, width), std::clamp(windowY / m_options.scale, 0.0, height)};
}

Result<bool> LiveWindow::askFrame()
{
    const ViewFrame frame = NV_TRY(m_device.frame(m_options.scale, m_path));
    ++m_counts.framesAsked;
    // The first call maps and shows the file even if the device reports no change, because there
    // is nothing in the window's hands yet. Later frames appear through the same mapping.
    if (frame.changed || !m_pixels.pixels()) {
        if (!m_pixels.pixels())
            m_pixels = NV_TRY(device::control::SharedPixels::open(m_path));
        ++m_counts.framesShown;
        show();
    }
    return frame.still;
}

void LiveWindow::show()
{
    // The first frame is asked before the window exists; run() calls show() again once it is open.
    if (!m_window)
        return;
    // Fetched on each call, because SDL may replace a window's surface when the window changes.
    SDL_Surface* surface = SDL_GetWindowSurface(m_window.get());
    if (!surface)
        return;
    // The smaller of the two sizes bounds the copy, so neither buffer is overrun if they differ.
    const int width = std::min(surface->w, m_pixels.width());
    const int height = std::min(surface->h, m_pixels.height());
    SDL_LockSurface(surface);
    // The screen is opaque: a window of 32-bit pixels in the same order takes the rows as they are.
    const Uint32 format = surface->format->format;
    if (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888) {
        const auto rowBytes = static_cast<std::size_t>(width) * 4;
        // Row by row, since the two buffers may pad their rows differently.
        for (int y = 0; y < height; ++y)
            std::memcpy(static_cast<unsigned char*>(surface->pixels) + static_cast<std::ptrdiff_t>(y) * surface->pitch,
                        m_pixels.pixels() + static_cast<std::ptrdiff_t>(y) * m_pixels.stride(), rowBytes);
    } else {
        SDL_ConvertPixels(width, height, SDL_PIXELFORMAT_ARGB8888, m_pixels.pixels(), m_pixels.stride(), format,
                          surface->pixels, surface->pitch);
    }
    SDL_UnlockSurface(surface);
    SDL_UpdateWindowSurface(m_window.get());
}

Result<void> LiveWindow::openWindow()
{
    // The window's pixels go to the display as they are (shared memory on X11), not
    // through a GL context that a machine without a GPU emulates on its processors.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const std::string title = "Nivora device — " + viewerKeyMap(" · ");
    m_window.reset(SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, m_pixels.width(),
                                    m_pixels.height(), SDL_WINDOW_SHOWN));
    if (!m_window)
        return Error{std::string("cannot open a window: ") + SDL_GetError()};
    m_wakeEvent = SDL_RegisterEvents(1);
    // Typed characters then arrive as SDL_TEXTINPUT with the keyboard layout applied; key-down
    // events serve the viewer's own keys.
    SDL_StartTextInput();
    return {};
}

void LiveWindow::report(const Result<void>& done, std::string_view what)
{
    if (!done)
        m_messages << "device view: " << what << ": " << done.error().message << "\n";
}

// Call only with a wheel finger down. It is forgotten before the request, so a failed lift is not
// tried again on every pass of the loop.
Result<void> LiveWindow::liftWheelFinger()
{
    const Point at = *m_wheelFinger;
    m_wheelFinger.reset();
    return m_device.fingerUp(at.x, at.y);
}

void LiveWindow::wheel(double notchesX, double notchesY)
{
    if (m_buttonFinger)
        return;
    // The first notch puts the finger down under the mouse pointer; later notches drag that same
    // finger until the wheel rests.
    if (!m_wheelFinger) {
        int x = 0;
        int y = 0;
        SDL_GetMouseState(&x, &y);
        const Point start = screenPoint(x, y);
        auto down = m_device.fingerDown(start.x, start.y);
        if (!down) {
            report(down.error(), "scroll");
            return;
        }
        m_wheelFinger = start;
    }
    // The wheel turned away from the person shows what is above: the finger moves down.
    const Point to = screenPoint((m_wheelFinger->x - notchesX * kWheelStepPoints) * m_options.scale,
                                 (m_wheelFinger->y + notchesY * kWheelStepPoints) * m_options.scale);
    m_wheelFinger = to;
    // Each notch pushes the lift back, so a steady turn of the wheel is one long drag.
    m_wheelRestsAt = Clock::now() + kWheelRest;
    report(m_device.fingerMove(to.x, to.y), "scroll");
}

// Failed touches, typing and actions are reported and the window stays open; an error from
// screenChanged is returned and ends run(). Cases that leave the switch by break set the loop
// ticking, while those that return leave it as it was, apart from the wake event.
Result<void> LiveWindow::handle(const SDL_Event& event)
{
    if (event.type == m_wakeEvent) {
        NV_TRY(m_device.screenChanged());
        m_ticking = true;
        return {};
    }
    switch (event.type) {
    case SDL_QUIT:
        m_closed = true;
        return {};
    case SDL_WINDOWEVENT:
        // The pixels are still mapped, so uncovering the window repaints them without asking the
        // device for a frame.
        if (event.window.event == SDL_WINDOWEVENT_EXPOSED)
            show();
        return {};
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !m_wheelFinger) {
            const Point at = screenPoint(event.button.x, event.button.y);
            auto down = m_device.fingerDown(at.x, at.y);
            if (!down)
                report(down.error(), "touch");
            else if (!down->empty())
                m_messages << "device view: " << *down << "\n";
            // Remembered only if the touch landed, so moves and the release are not sent for a
            // finger that never went down.
            if (down.ok())
                m_buttonFinger = at;
        }
        break;
    case SDL_MOUSEMOTION:
        // Without a finger down the motion is mere hovering, which is not passed on.
        if (m_buttonFinger) {
            m_buttonFinger = screenPoint(event.motion.x, event.motion.y);
            report(m_device.fingerMove(m_buttonFinger->x, m_buttonFinger->y), "touch");
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT && m_buttonFinger) {
            m_buttonFinger.reset();
            const Point at = screenPoint(event.button.x, event.button.y);
            report(m_device.fingerUp(at.x, at.y), "touch");
        }
        break;
    case SDL_MOUSEWHEEL: {
        // SDL marks a reversed scroll direction as flipped; undoing it gives wheel() one meaning
        // for the sign.
        const double flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1 : 1;
        wheel(event.wheel.preciseX * flip, event.wheel.preciseY * flip);
        break;
    }
    case SDL_TEXTINPUT:
        report(m_device.type(event.text.text), "typing");
        break;
    case SDL_KEYDOWN: {
        // Holding a key must not repeat a viewer action. Held characters still repeat, through
        // SDL_TEXTINPUT.
        if (event.key.repeat)
            return {};
        // Named by the key's place on the keyboard, so the viewer's keys do not move with the
        // layout.
        const std::string_view name = SDL_GetScancodeName(event.key.keysym.scancode);
        for (const ViewerKey& key : kViewerKeys) {
            if (key.key == name)
                report(performViewerAction(m_device, key.action, m_toggles), key.what);
        }
        for (const ViewerTypingKey& key : kViewerTypingKeys) {
            if (key.key == name)
                report(m_device.type(std::string(key.typed)), "typing");
        }
        break;
    }
    default:
        return {};
    }
    m_ticking = true; // what the person did may move the screen
    return {};
}

Result<LiveWindowCounts> LiveWindow::run()
{
    const fs::path folder = devicefs::resolve(std::string(kRunFolder) + "/screens");
    std::error_code ec;
    fs::create_directories(folder, ec);
    // The process id lets several windows watch one device without writing to the same file.
    m_path = (folder / ("view-" + std::to_string(::getpid()) + ".px")).string();
    // Watching starts before the first frame, so a change made just after that frame is not
    // missed.
    NV_TRY(m_device.watchScreenChanges());
    NV_TRY(askFrame()); // a device that cannot be watched says so before a window opens

    if (!m_video.emplace().ready)
        return Error{std::string("cannot open a window: ") + SDL_GetError() + kNoDisplayHint};
    // Without a display SDL falls back to drivers that show nothing to anyone.
    const std::string_view driver = SDL_GetCurrentVideoDriver();
    // A driver named in the environment is a deliberate choice and is accepted, even one that
    // shows nothing.
    if (!std::getenv("SDL_VIDEODRIVER") && driver != "x11" && driver != "wayland")
        return Error{std::string("there is no display to open a window on") + kNoDisplayHint};
    NV_TRY(openWindow());
    show();
    // Needs the event type that openWindow registers. Being local to run(), it joins its thread
    // before the members close the window and SDL's video.
    BusWakeup wakeup(m_device.busDescriptor(), m_wakeEvent);

    SDL_DisplayMode mode{};
    const int rate = SDL_GetWindowDisplayMode(m_window.get(), &mode) == 0 && mode.refresh_rate > 0 ? mode.refresh_rate
                                                                                                 : kFallbackRefreshRate;
    // At 60 Hz this is about 16.7 ms.
    const auto period = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
    const auto started = Clock::now();
    auto nextFrame = started;
    while (!m_closed) {
        auto now = Clock::now();
        if (m_options.closeAfter && now - started >= *m_options.closeAfter)
            break;
        // Lifted before the frame is asked, so that frame already follows the release.
        if (m_wheelFinger && now >= m_wheelRestsAt)
            report(liftWheelFinger(), "scroll");
        if (m_ticking && now >= nextFrame) {
            auto asked = askFrame();
            // Closing the window (or SIGTERM) interrupts a request under way: not a fault.
            if (!asked && SDL_QuitRequested())
                break;
            const bool still = NV_TRY(std::move(asked));
            // Keeps an even beat without a burst of frames after a delay. With a period of 16 ms
            // and a frame due at 100, asking at 105 sets the next for 116, but asking at 150 sets
            // it for 150 rather than 116.
            nextFrame = std::max(nextFrame + period, now);
            // A change told while the frame was made keeps the window looking.
            if (still && !NV_TRY(m_device.screenChanged()) && !m_wheelFinger && !m_buttonFinger)
                m_ticking = false;
        }

        // Sleep until the next frame, the wheel's rest, the end, or anything that happens.
        std::optional<Clock::time_point> wake;
        // The earliest of the deadlines that apply; left empty when nothing is due, so the loop
        // can wait without a limit.
        if (m_ticking)
            wake = nextFrame;
        if (m_wheelFinger)
            wake = wake ? std::min(*wake, m_wheelRestsAt) : m_wheelRestsAt;
        if (m_options.closeAfter)
            wake = wake ? std::min(*wake, started + *m_options.closeAfter) : started + *m_options.closeAfter;
        // Needed only at rest, as a ticking loop asks for frames anyway. Each arming yields one
        // event, so it is renewed on every pass, and arming twice changes nothing.
        if (!m_ticking)
            wakeup.arm();
        SDL_Event event;
        int got = 0;
        if (!wake) {
            got = SDL_WaitEvent(&event);
        } else {
            // Rounded up: 0.3 ms left becomes 1 ms, where rounding down would give 0 and spin
            // through the loop until the deadline.
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(*wake - Clock::now()).count();
            got = left > 0 ? SDL_WaitEventTimeout(&event, static_cast<int>(left)) : SDL_PollEvent(&event);
        }
        // Empties the queue before the next frame, so a run of mouse moves costs one frame rather
        // than one each.
        while (got) {
            NV_TRY(handle(event));
            got = SDL_PollEvent(&event);
        }
    }
    if (m_buttonFinger) // closed with the button down: the finger leaves where it is
        (void)m_device.fingerUp(m_buttonFinger->x, m_buttonFinger->y);
    // The device would otherwise be left with a finger down; the result is dropped because the
    // window is closing anyway.
    if (m_wheelFinger)
        (void)liftWheelFinger();
    return m_counts;
}

} // namespace

Result<LiveWindowCounts> runLiveWindow(ControlClient& device, const LiveWindowOptions& options, std::ostream& messages)
{
    LiveWindow window(device, options, messages);
    return window.run();
}

} // namespace nv::sim
