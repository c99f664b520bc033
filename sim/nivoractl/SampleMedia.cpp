/*
 * Makes the sample files by running ffmpeg as a child process and blocking until it ends. Each
 * maker gives the source and the encoding and resolves the device path; runFFmpeg adds the common
 * options and the output and turns a failure into an Error.
 */
#include "sim/nivoractl/SampleMedia.h"

#include "platform/system/DeviceFileSystem.h"

#include <spawn.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <vector>

extern char** environ;

namespace nv::sim {
namespace {

// Runs ffmpeg with the arguments (no shell), quietly, and waits for it.
Result<void> runFFmpeg(std::vector<std::string> arguments, const std::filesystem::path& output)
{
    // A failure here is not reported by itself: ffmpeg then cannot write its output, and its exit
    // status tells.
    std::error_code ignored;
    std::filesystem::create_directories(output.parent_path(), ignored);
    arguments.insert(arguments.begin(), {"ffmpeg", "-nostdin", "-loglevel", "error", "-y"});
    arguments.push_back(output.string());

    std::vector<char*> argv;
    // The pointers lead into the strings of arguments, which must not change until the spawn; the
    // list ends with a null, as exec requires.
    for (auto& argument : arguments)
        argv.push_back(argument.data());
    argv.push_back(nullptr);

    pid_t pid = 0;
    // posix_spawnp returns the error number instead of setting errno.
    if (int error = posix_spawnp(&pid, "ffmpeg", nullptr, nullptr, argv.data(), environ); error != 0)
        return Error{"cannot start ffmpeg: " + std::string(std::strerror(error))};
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return Error{"cannot wait for ffmpeg: " + std::string(std::strerror(errno))};
    }
    // The exit status means something only after a normal exit; an ffmpeg ended by a signal counts
    // as failed.
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return Error{"ffmpeg failed to make " + output.string()};
    return {};
}

} // namespace

Result<void> makeSampleVideo(const std::string& devicePath, int seconds)
{
    const std::string duration = std::to_string(seconds);
    // The hue makes one full turn over the video, half of it at 5 of 10 seconds, so the colours
    // meet again where it loops.
    return runFFmpeg({"-f", "lavfi", "-i", "testsrc2=size=360x780:rate=30:duration=" + duration,
                      "-vf", "hue=H=2*PI*t/" + duration, "-c:v", "libx264", "-preset", "veryfast",
                      "-pix_fmt", "yuv420p", "-movflags", "+faststart"},
                     devicefs::resolve(devicePath));
}

Result<void> makeSamplePicture(const std::string& devicePath)
{
    return runFFmpeg({"-f", "lavfi", "-i", "mandelbrot=size=600x400", "-frames:v", "1", "-q:v", "3"},
                     devicefs::resolve(devicePath));
}

} // namespace nv::sim
