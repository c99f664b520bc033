/*
 * Turns each operation on the device into one blocking method call over the bus and decodes the
 * reply. A public method gives call() the process to ask, the method's name and, where there are
 * arguments, a closure that appends them; call() builds the request, sends it over m_bus and
 * returns the reply or an error text. Operations on the device as a whole go to the supervisor,
 * while those that take an executable go straight to that process. The type strings here must
 * match what the other end sends and expects, as the compiler cannot check them.
 */
#include "sim/control/ControlClient.h"

#include "platform/device/control/ControlProtocol.h"
#include "platform/notify/NotificationBus.h"
#include "sim/device/DeviceRecords.h"

#include <cstring>

namespace nv::sim {
namespace {

namespace control = nv::device::control;

// Launching a process takes seconds on a loaded machine, and far longer under the
// sanitizers; a device that never answers still fails.
constexpr std::chrono::seconds kLaunchTimeout{120};

// The text of a negative error code of sd-bus.
std::string reason(int negativeErrno)
{
    // sd-bus returns errors as negated errno values and strerror wants the positive number: -2 is
    // looked up as 2, "No such file or directory".
    return std::strerror(-negativeErrno);
}

} // namespace

Result<ControlClient> ControlClient::connect()
{
    // Asked before the bus is opened, so that a device that is not booted gives the hint to boot
    // it and not a bare bus error.
    if (!runningSupervisor())
        return Error{"the device is not running (boot it with: nivoractl --root DIR device boot)"};
    return overBus();
}

// Makes the one connection that later calls share; the client takes ownership of the handle.
Result<ControlClient> ControlClient::overBus()
{
    auto bus = notify::openBusClient(notify::busAddress());
    if (!bus)
        return bus.error().within("the device's bus does not answer");
    return ControlClient(std::move(*bus));
}

Result<ControlClient::Message> ControlClient::call(const std::string& process, const char* method,
                                                   const Arguments& arguments, std::chrono::seconds timeout)
{
    // The supervisor and the host processes answer at the same object path but through different
    // interfaces, so the process name decides both the bus name and the interface.
    const bool supervisor = process == control::kSupervisorProcess;
    sd_bus_message* raw = nullptr;
    int r = sd_bus_message_new_method_call(m_bus.get(), &raw, control::busName(process).c_str(), control::kObjectPath,
                                           supervisor ? control::kSupervisorInterface : control::kProcessInterface,
                                           method);
    // Takes ownership before r is looked at, so that every return below releases the request. If
    // the creation failed, raw is still null and the deleter does not run.
    Message request(raw);
    // The closure runs only on a request that was made, and its negative code falls into the same
    // check as a failed creation, so nothing half built is sent.
    if (r >= 0 && arguments)
        r = arguments(request.get());
    if (r < 0)
        return Error{std::string("cannot ask ") + process + " for " + method + ": " + reason(r)};

    sd_bus_error error = SD_BUS_ERROR_NULL;
    sd_bus_message* reply = nullptr;
    // Blocks until the reply, an error or the timeout, which sd-bus counts in microseconds: the
    // default 30 seconds become 30,000,000.
    r = sd_bus_call(m_bus.get(), request.get(), std::chrono::microseconds(timeout).count(), &error, &reply);
    if (r < 0) {
        std::string text;
        // Failures are told apart by the error's name. A process's own control error passes on its
        // message unchanged; a bus name that nobody owns means the process is not running; the
        // rest, such as a timeout, name the process and the method, with the errno text when no
        // message came.
        if (sd_bus_error_has_name(&error, control::kControlError))
            text = error.message ? error.message : "";
        else if (sd_bus_error_has_name(&error, "org.freedesktop.DBus.Error.ServiceUnknown"))
            text = process + " is not running";
        else
            text = process + " did not answer " + method + ": " + (error.message ? error.message : reason(r));
        // Releases error.message, so the text must have been copied out before this.
        sd_bus_error_free(&error);
        return Error{text};
    }
    // The reply owns the strings read from it. Callers copy them into std::string while they still
    // hold the Message.
    return Message(reply);
}

Result<std::vector<ProcessStatus>> ControlClient::status()
{
    auto reply = call(std::string(control::kSupervisorProcess), "Status");
    if (!reply)
        return reply.error();
    std::vector<ProcessStatus> processes;
    // One struct for each process: executable, bundle identifier, pid, state and last end, in the
    // order of ProcessStatus.
    int r = sd_bus_message_enter_container(reply->get(), 'a', "(ssxss)");
    const char* executable = nullptr;
    const char* bundle = nullptr;
    // "x" writes 64 bits, so the pid is read into a variable of that width and narrowed to pid_t
    // afterwards; reading straight into a pid_t would write past it.
    std::int64_t pid = 0;
    const char* state = nullptr;
    const char* lastEnd = nullptr;
    // A read gives a positive number for an element, 0 at the end of the array and a negative one
    // on failure. The loop stops on the last two, and the check after it tells them apart, so an
    // empty array yields an empty list and a malformed one an error.
    while (r >= 0 && (r = sd_bus_message_read(reply->get(), "(ssxss)", &executable, &bundle, &pid, &state, &lastEnd)) > 0)
        processes.push_back({executable, bundle, static_cast<pid_t>(pid), state, lastEnd});
    if (r < 0)
        return Error{"the supervisor's status is malformed: " + reason(r)};
    return processes;
}

Result<void> ControlClient::open(const std::string& bundleIdentifier)
{
    // The answer comes after the launch, so this waits up to 120 seconds where most calls allow
    // 30.
    auto reply = call(std::string(control::kSupervisorProcess), "Open",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "s", bundleIdentifier.c_str()); },
                      kLaunchTimeout);
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::quit(const std::string& bundleIdentifier)
{
    auto reply = call(std::string(control::kSupervisorProcess), "Quit",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "s", bundleIdentifier.c_str()); });
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::screenshot(const std::string& path, double scale)
{
    auto reply = call(std::string(control::kSupervisorProcess), "Screenshot",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "sd", path.c_str(), scale); });
    if (!reply)
        return reply.error();
    return {};
}

Result<std::string> ControlClient::stroke(const std::vector<StrokePoint>& path)
{
    // Sends the path as one array of (x, y, time) structs. After a failed append r stays negative,
    // the remaining points are skipped, and call() reports the first error without sending the
    // request.
    auto reply = call(std::string(control::kSupervisorProcess), "Stroke", [&](sd_bus_message* m) {
        int r = sd_bus_message_open_container(m, 'a', "(ddd)");
        for (const auto& point : path) {
            if (r >= 0)
                r = sd_bus_message_append(m, "(ddd)", point.x, point.y, point.time);
        }
        // Closed only when every point went in; closing after a failure would replace the code
        // that tells what went wrong.
        return r < 0 ? r : sd_bus_message_close_container(m);
    });
    if (!reply)
        return reply.error();
    const char* report = nullptr;
    if (int r = sd_bus_message_read(reply->get(), "s", &report); r < 0)
        return Error{"the supervisor's answer to a touch is malformed: " + reason(r)};
    // Copied because report points into the reply, which is released on return.
    return std::string(report);
}

Result<void> ControlClient::type(const std::string& text)
{
    auto reply = call(std::string(control::kSupervisorProcess), "Type",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "s", text.c_str()); });
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::wait(double seconds)
{
    // A long wait on the real clock takes that long.
    const auto timeout = std::chrono::seconds(30) + std::chrono::seconds(static_cast<long>(seconds));
    // The timeout is the usual 30 seconds plus the whole seconds of the wait. For 2.7 that is 32
    // seconds, the dropped fraction being covered by the margin.
    auto reply = call(std::string(control::kSupervisorProcess), "Wait",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "d", seconds); }, timeout);
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::tapText(const std::string& text)
{
    auto reply = call(std::string(control::kSupervisorProcess), "TapText",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "s", text.c_str()); });
    if (!reply)
        return reply.error();
    return {};
}

Result<std::vector<std::string>> ControlClient::texts()
{
    auto reply = call(std::string(control::kSupervisorProcess), "Texts");
    if (!reply)
        return reply.error();
    std::vector<std::string> texts;
    int r = sd_bus_message_enter_container(reply->get(), 'a', "s");
    const char* text = nullptr;
    // Ends as the loop in status() does: 0 after the last text, negative on failure.
    while (r >= 0 && (r = sd_bus_message_read(reply->get(), "s", &text)) > 0)
        texts.emplace_back(text);
    if (r < 0)
        return Error{"the supervisor's texts are malformed: " + reason(r)};
    return texts;
}

// Goes through the supervisor even when one process is named; processViews() asks a process
// itself, for one layer.
Result<std::string> ControlClient::views(const std::string& process)
{
    auto reply = call(std::string(control::kSupervisorProcess), "Views",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "s", process.c_str()); });
    if (!reply)
        return reply.error();
    const char* text = nullptr;
    if (int r = sd_bus_message_read(reply->get(), "s", &text); r < 0)
        return Error{"the supervisor's views are malformed: " + reason(r)};
    return std::string(text);
}

Result<void> ControlClient::press(const std::string& button)
{
    auto reply = call(std::string(control::kSupervisorProcess), "Press",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "s", button.c_str()); });
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::unlock()
{
    auto reply = call(std::string(control::kSupervisorProcess), "Unlock");
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::controlCenter(bool open)
{
    // A "b" argument is passed to sd-bus as an int, here 1 or 0.
    auto reply = call(std::string(control::kSupervisorProcess), "ControlCenter",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "b", open ? 1 : 0); });
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::event(const std::string& executable, const std::string& name,
                                  const std::vector<std::string>& arguments)
{
    // The array is opened and closed even when there are no arguments, so the receiver finds the
    // same signature, "sas", each time.
    auto reply = call(executable, "Event", [&](sd_bus_message* m) {
        int r = sd_bus_message_append(m, "s", name.c_str());
        if (r >= 0)
            r = sd_bus_message_open_container(m, 'a', "s");
        for (const auto& argument : arguments) {
            if (r >= 0)
                r = sd_bus_message_append(m, "s", argument.c_str());
        }
        return r < 0 ? r : sd_bus_message_close_container(m);
    });
    if (!reply)
        return reply.error();
    return {};
}

Result<bool> ControlClient::render(const std::string& executable, int layer, double scale, const std::string& path)
{
    auto reply = call(executable, "Render", [&](sd_bus_message* m) {
        return sd_bus_message_append(m, "ids", layer, scale, path.c_str());
    });
    if (!reply)
        return reply.error();
    // sd-bus stores a "b" as a whole int. Reading it into a bool would overwrite the bytes beside
    // it.
    int drew = 0;
    if (int r = sd_bus_message_read(reply->get(), "b", &drew); r < 0)
        return Error{executable + "'s answer is malformed: " + reason(r)};
    // False is a successful answer and not an error, so callers check the Result first and its
    // value after.
    return drew != 0;
}

// The id returned here names the touch in later calls to touchMove(), touchUp() and
// touchReachesNoView(), which must go to the same executable.
Result<std::optional<std::int64_t>> ControlClient::touchDown(const std::string& executable, int layer, double x,
                                                             double y)
{
    auto reply = call(executable, "TouchDown",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "idd", layer, x, y); });
    if (!reply)
        return reply.error();
    int taken = 0;
    std::int64_t touch = 0;
    if (int r = sd_bus_message_read(reply->get(), "bx", &taken, &touch); r < 0)
        return Error{executable + "'s answer is malformed: " + reason(r)};
    // The reply carries both values even when no view took the touch, and the flag decides whether
    // the id counts: (1, 7) gives 7, (0, 0) gives nullopt. An id of 0 with the flag set would
    // still be a touch.
    return taken ? std::optional<std::int64_t>(touch) : std::nullopt;
}

Result<void> ControlClient::touchMove(const std::string& executable, std::int64_t touch, double x, double y)
{
    // Varargs are not converted to the signature's types: "x" needs a 64-bit integer and "d" a
    // double, which the parameters' types provide.
    auto reply = call(executable, "TouchMove",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "xdd", touch, x, y); });
    if (!reply)
        return reply.error();
    return {};
}

Result<void> ControlClient::touchUp(const std::string& executable, std::int64_t touch, double x, double y)
{
    auto reply = call(executable, "TouchUp",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "xdd", touch, x, y); });
    if (!reply)
        return reply.error();
    return {};
}

Result<bool> ControlClient::touchReachesNoView(const std::string& executable, std::int64_t touch)
{
    auto reply = call(executable, "TouchReachesNoView",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "x", touch); });
    if (!reply)
        return reply.error();
    int none = 0;
    if (int r = sd_bus_message_read(reply->get(), "b", &none); r < 0)
        return Error{executable + "'s answer to TouchReachesNoView is malformed: " + reason(r)};
    return none != 0;
}

Result<void> ControlClient::typeText(const std::string& executable, const std::string& text)
{
    auto reply = call(executable, "TypeText", [&](sd_bus_message* m) { return sd_bus_message_append(m, "s", text.c_str()); });
    if (!reply)
        return reply.error();
    return {};
}

Result<std::optional<std::int64_t>> ControlClient::clockNextDue(const std::string& executable)
{
    auto reply = call(executable, "ClockNextDue");
    if (!reply)
        return reply.error();
    int has = 0;
    std::int64_t due = 0;
    if (int r = sd_bus_message_read(reply->get(), "bx", &has, &due); r < 0)
        return Error{executable + "'s answer is malformed: " + reason(r)};
    // The flag keeps "nothing is due" apart from a due time of 0.
    return has ? std::optional<std::int64_t>(due) : std::nullopt;
}

Result<void> ControlClient::clockAdvance(const std::string& executable, std::int64_t deviceTime)
{
    // Advancing runs everything due on the way: a long step takes its time.
    auto reply = call(executable, "ClockAdvance",
                      [&](sd_bus_message* m) { return sd_bus_message_append(m, "x", deviceTime); }, kLaunchTimeout);
    if (!reply)
        return reply.error();
    return {};
}

Result<bool> ControlClient::clockRunUntilIdle(const std::string& executable)
{
    // The null stands for no arguments and is there to reach the timeout parameter; call() tests
    // the closure before using it. The longer timeout leaves room for the work that runs before
    // the answer.
    auto reply = call(executable, "ClockRunUntilIdle", nullptr, kLaunchTimeout);
    if (!reply)
        return reply.error();
    int ran = 0;
    if (int r = sd_bus_message_read(reply->get(), "b", &ran); r < 0)
        return Error{executable + "'s answer to ClockRunUntilIdle is malformed: " + reason(r)};
    return ran != 0;
}

Result<std::string> ControlClient::processViews(const std::string& executable, int layer)
{
    auto reply = call(executable, "Views", [&](sd_bus_message* m) { return sd_bus_message_append(m, "i", layer); });
    if (!reply)
        return reply.error();
    const char* text = nullptr;
    if (int r = sd_bus_message_read(reply->get(), "s", &text); r < 0)
        return Error{executable + "'s answer is malformed: " + reason(r)};
    return std::string(text);
}

// Gives each text with its frame, for one layer of one process, where texts() returns bare strings
// for the screen.
Result<std::vector<ShownText>> ControlClient::processTexts(const std::string& executable, int layer)
{
    auto reply = call(executable, "Texts", [&](sd_bus_message* m) { return sd_bus_message_append(m, "i", layer); });
    if (!reply)
        return reply.error();
    std::vector<ShownText> texts;
    int r = sd_bus_message_enter_container(reply->get(), 'a', "(dddds)");
    // One element is reused for each read. The four numbers land in it directly, the text goes
    // through a pointer into the reply, and push_back copies the whole before the next read
    // overwrites it.
    ShownText shown;
    const char* text = nullptr;
    while (r >= 0
           && (r = sd_bus_message_read(reply->get(), "(dddds)", &shown.x, &shown.y, &shown.width, &shown.height, &text)) > 0) {
        shown.text = text;
        texts.push_back(shown);
    }
    if (r < 0)
        return Error{executable + "'s texts are malformed: " + reason(r)};
    return texts;
}

Result<HostPing> ControlClient::ping(const std::string& executable)
{
    auto reply = call(executable, "Ping");
    if (!reply)
        return reply.error();
    const char* name = nullptr;
    const char* bundle = nullptr;
    std::int64_t pid = 0;
    if (int r = sd_bus_message_read(reply->get(), "ssx", &name, &bundle, &pid); r < 0)
        return Error{executable + "'s answer is malformed: " + reason(r)};
    // The strings are copied and the 64-bit pid narrowed while the reply is still held.
    return HostPing{name, bundle, static_cast<pid_t>(pid)};
}

} // namespace nv::sim
