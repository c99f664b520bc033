#pragma once
// The methods of a host's control interface, one file per concern; ControlServer.cpp
// lists them in its table. Each is an sd-bus method handler; a layer argument is a
// WindowLayer (0 at or below normal, 1 above normal, 2 all).

#include "platform/device/control/WindowLayers.h"

#include <systemd/sd-bus.h>

#include <optional>

namespace nv::device::control::handlers {

// Ping() -> (s executable, s bundle identifier, x pid)
int ping(sd_bus_message* message, void* process, sd_bus_error* error);

// Render(i layer, d scale, s path) -> (b drew): the layer's visible windows, over
// transparency, into a pixel file; nothing is written when the layer shows nothing.
int render(sd_bus_message* message, void* process, sd_bus_error* error);

// Draw(i layer, d scale, s path) -> (i outcome): the layer's visible windows, over
// transparency, into a mapped pixel file (SharedPixels.h) kept from call to call,
// for a live view of the screen. The outcome says what the file holds now.
enum class DrawOutcome : int {
    Nothing = 0, // the layer shows nothing (the file is left alone)
    Changed = 1, // drawn, and different from the last drawing
    Same = 2,    // drawn, the same as the last drawing
    Kept = 3,    // not drawn: nothing can have changed since the last drawing
};
int draw(sd_bus_message* message, void* process, sd_bus_error* error);

// TouchDown(i layer, d x, d y) -> (b taken, x touch); TouchMove(x touch, d x, d y);
// TouchUp(x touch, d x, d y). Points are screen points.
int touchDown(sd_bus_message* message, void* process, sd_bus_error* error);
int touchMove(sd_bus_message* message, void* process, sd_bus_error* error);
int touchUp(sd_bus_message* message, void* process, sd_bus_error* error);
// TouchReachesNoView(x touch) -> (b): only the window's background is under the
// touch that is down, and nothing watches it.
int touchReachesNoView(sd_bus_message* message, void* process, sd_bus_error* error);

// TypeText(s text): typed into the first responder; an error when the keyboard is down.
int typeText(sd_bus_message* message, void* process, sd_bus_error* error);

// Views(i layer) -> (s description); Texts(i layer) -> a(dddds) (screen frame, text).
int views(sd_bus_message* message, void* process, sd_bus_error* error);
int texts(sd_bus_message* message, void* process, sd_bus_error* error);

// Event(s name, as arguments): DeviceEvents.h.
int event(sd_bus_message* message, void* process, sd_bus_error* error);

// The virtual clock, in device time (ProcessClock.h): ClockNow() -> (x);
// ClockNextDue() -> (b has, x time); ClockAdvance(x time); ClockRunUntilIdle() -> (b ran anything).
int clockNow(sd_bus_message* message, void* process, sd_bus_error* error);
int clockNextDue(sd_bus_message* message, void* process, sd_bus_error* error);
int clockAdvance(sd_bus_message* message, void* process, sd_bus_error* error);
int clockRunUntilIdle(sd_bus_message* message, void* process, sd_bus_error* error);

// Reads a layer argument; nullopt (with `error` set) for a number that names none.
std::optional<WindowLayer> readLayer(sd_bus_message* message, sd_bus_error* error);

// What Render and Draw are asked: a layer, a scale above 0 and at most 8, and the file
// to write; the screen's size in pixels at that scale.
struct DrawRequest {
    WindowLayer layer;
    double scale = 0;
    const char* path = nullptr;
    int width = 0;
    int height = 0;
};
// Reads the request's arguments: 0, or a negative error number with `error` set.
int readDrawRequest(sd_bus_message* message, sd_bus_error* error, DrawRequest& request);

} // namespace nv::device::control::handlers
