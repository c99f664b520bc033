/*
 * Starts an X server through xvfb-run, learns its display from a small file the server's command
 * writes, and publishes it in the environment. Window searches, sizes and captures then go through
 * command-line tools that inherit those variables. Programs get the environment as it is when they
 * are spawned, so the display must be up before a background process that draws on it is started.
 */
#include "tests/support/XDisplay.h"

#include "tests/support/RunProcess.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace nv::test {
namespace {

namespace fs = std::filesystem;

constexpr auto kPollStep = std::chrono::milliseconds(100);

// Returns 0 when the program could not be started, which callers test for. With ownGroup the child
// leads a new process group whose id is its own pid, so one signal can reach its descendants too.
pid_t spawn(const std::vector<std::string>& argv, const std::string& errorFile, bool ownGroup)
{
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 2, errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    if (ownGroup) {
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETPGROUP);
        posix_spawnattr_setpgroup(&attributes, 0);
    }
    pid_t pid = 0;
    // posix_spawnp returns an error number and may leave pid unspecified on failure, hence the
    // reset.
    if (::posix_spawnp(&pid, args[0], &actions, &attributes, args.data(), environ) != 0)
        pid = 0;
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
    return pid;
}

std::string firstLine(const std::string& text)
{
    return text.substr(0, text.find('\n'));
}

} // namespace

bool XDisplay::available()
{
    // "command -v" is built into the shell, so it needs sh rather than a direct run.
    return runProcess({"sh", "-c", "command -v xvfb-run"}).exitCode == 0;
}

XDisplay::XDisplay()
{
    // mkdtemp replaces the X characters in place, so it needs a writable string.
    std::string pattern = (fs::temp_directory_path() / "nivora-x-XXXXXX").string();
    m_folder = ::mkdtemp(pattern.data());
    // Written under another name and then moved, so the polling loop below finds either no file or
    // both complete lines.
    const std::string file = m_folder + "/display";
    // The command xvfb-run runs tells where the server is, then keeps it up.
    const std::string script = "printf '%s\\n%s\\n' \"$DISPLAY\" \"$XAUTHORITY\" > " + file + ".new && mv " + file
        + ".new " + file + " && exec sleep 3600";
    // The option -a picks a free server number, letting several displays run side by side.
    m_server = spawn({"xvfb-run", "-a", "-s", "-screen 0 1280x1024x24", "sh", "-c", script}, m_folder + "/server.log", true);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    std::string display;
    std::string authority;
    // Ends at once when the spawn gave 0; otherwise looks every 100 ms for up to 30 s.
    while (m_server && std::chrono::steady_clock::now() < deadline) {
        std::ifstream in(file);
        if (std::getline(in, display) && std::getline(in, authority))
            break;
        std::this_thread::sleep_for(kPollStep);
    }
    // m_display stays empty on this path, which is what ready() reports, and the environment is
    // left as it was.
    if (display.empty()) {
        std::ifstream log(m_folder + "/server.log");
        std::stringstream text;
        text << log.rdbuf();
        m_error = "the X server did not start: " + text.str();
        return;
    }
    m_display = display;
    ::setenv("DISPLAY", display.c_str(), 1);
    ::setenv("XAUTHORITY", authority.c_str(), 1);
}

XDisplay::~XDisplay()
{
    // The negative pid signals the whole group, so the processes under xvfb-run are told to end as
    // well as the script itself.
    if (m_server > 0) {
        ::kill(-m_server, SIGTERM);
        int status = 0;
        ::waitpid(m_server, &status, 0);
    }
    ::unsetenv("DISPLAY");
    ::unsetenv("XAUTHORITY");
    std::error_code ec;
    fs::remove_all(m_folder, ec);
}

std::optional<std::string> XDisplay::findWindow(const std::string& title, std::chrono::seconds limit) const
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    // The search comes before the deadline test, so even a zero limit looks once.
    do {
        auto found = runProcess({"xdotool", "search", "--name", title});
        // xdotool prints one id per line; the first is taken.
        if (found.exitCode == 0 && !found.output.empty())
            return firstLine(found.output);
        std::this_thread::sleep_for(kPollStep);
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::string XDisplay::windowSize(const std::string& window) const
{
    const std::string text = runProcess({"xdotool", "getwindowgeometry", window}).output;
    const auto at = text.find("Geometry: ");
    // The label is 10 characters long, so "Geometry: 390x844" yields "390x844". Without the label
    // the whole output is returned, which lets a failed comparison show it.
    return at == std::string::npos ? text : firstLine(text.substr(at + 10));
}

XDisplay::Image XDisplay::capture(const std::string& window) const
{
    // Each capture overwrites this file; earlier images are unaffected, being already decoded into
    // memory.
    const std::string file = m_folder + "/capture.png";
    if (runProcess({"import", "-window", window, "png:" + file}).exitCode != 0)
        return nullptr;
    Image image(cairo_image_surface_create_from_png(file.c_str()));
    // cairo reports a failed load through the surface's status, not a null pointer.
    if (cairo_surface_status(image.get()) != CAIRO_STATUS_SUCCESS)
        return nullptr;
    return image;
}

// Stays in the caller's process group, so stop() signals this one process only.
BackgroundProcess::BackgroundProcess(const std::vector<std::string>& argv, const std::string& errorFile)
    : m_pid(spawn(argv, errorFile, false))
{
}

BackgroundProcess::~BackgroundProcess()
{
    stop();
}

int BackgroundProcess::stop()
{
    // After the first stop the pid is reaped and may be reused, so later calls, the destructor's
    // included, return the kept status. A program that never started gives 127, as in runProcess.
    if (m_status || m_pid <= 0)
        return m_status.value_or(127);
    ::kill(m_pid, SIGTERM);
    int status = 0;
    ::waitpid(m_pid, &status, 0);
    // A program that does not handle SIGTERM (15) ends with 143.
    m_status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return *m_status;
}

} // namespace nv::test
