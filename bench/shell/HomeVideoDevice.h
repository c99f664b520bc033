#pragma once
// A booted device on the real clock for benchmarks of what a playing board costs,
// unlocked on the home screen (setup 0: without the shell extension; 1: with it and
// its master switch off; 2: with a full-screen 1080p video board playing on the home
// screen), and the CPU time of a process from its own accounting. Needs
// NIVORACTL_PATH and NIVORA_EXTENSION_PATH.

#include "model/MMLocalSettingManager.h"
#include "model/NewBoards.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/system/DeviceFileSystem.h"

#include <stdlib.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>

namespace nv::bench {

namespace fs = std::filesystem;

inline void nivoractl(const fs::path& root, const std::string& arguments)
{
    const std::string command = std::string(NIVORACTL_PATH) + " --root " + root.string() + " " + arguments + " >/dev/null";
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("nivoractl " + arguments + " failed");
}

inline pid_t pidIn(const fs::path& file)
{
    std::ifstream in(file);
    pid_t pid = 0;
    in >> pid;
    return pid;
}

// User and system time of a process, in clock ticks.
inline long cpuTicks(pid_t pid)
{
    std::ifstream stat("/proc/" + std::to_string(pid) + "/stat");
    std::string text;
    std::getline(stat, text);
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    long utime = 0, stime = 0;
    for (int index = 3; fields >> field; ++index) {
        if (index == 14)
            utime = std::stol(field);
        if (index == 15) {
            stime = std::stol(field);
            break;
        }
    }
    return utime + stime;
}

// A full-screen video of 1080 by 1920 pixels, made once per run.
inline const fs::path& video1080p()
{
    static const fs::path path = [] {
        const fs::path file = fs::temp_directory_path() / "nivora-bench-1080p.mp4";
        if (!fs::exists(file)) {
            const std::string encode = "ffmpeg -hide_banner -loglevel error -y -f lavfi -i testsrc2=size=1080x1920:rate=30:duration=4 "
                                       "-c:v libx264 -preset veryfast -pix_fmt yuv420p '" + file.string() + "'";
            if (std::system(encode.c_str()) != 0)
                throw std::runtime_error("ffmpeg could not make the 1080p clip");
        }
        return file;
    }();
    return path;
}

class HomeVideoDevice {
public:
    explicit HomeVideoDevice(int setup)
    {
        std::string pattern = (fs::temp_directory_path() / "nivora-bench-XXXXXX").string();
        m_root = ::mkdtemp(pattern.data());
        if (setup > 0) {
            const fs::path extensions = m_root / "Library/Extensions";
            fs::create_directories(extensions);
            const fs::path library = NIVORA_EXTENSION_PATH;
            fs::copy_file(library, extensions / library.filename());
            fs::copy_file(fs::path(library).replace_extension(".plist"), extensions / "libnivora.plist");
        }
        if (setup > 1) {
            fs::create_directories(m_root / "var/mobile/Media/DCIM");
            fs::copy_file(video1080p(), m_root / "var/mobile/Media/DCIM/1080p.mp4");
            nv::devicefs::setRoot(m_root);
            NivoraSetDeliverable(NivoraDeliverable::panel);
            auto video = nivora::newItem(kUIBoardItemKindVideo, 0, 0, 390, 844);
            video->videoUrl = "file:///var/mobile/Media/DCIM/1080p.mp4";
            video->haveVolume = "0";
            UIToolManager::applyUIBoardModel(*nivora::newBoard("1080p", {video}), UIBoardSlotHome);
            MMLocalSettingManager::shared().saveValue("1", std::string(MMSettingKey::customType));
        }
        nivoractl(m_root, "device boot --clock real");
        nivoractl(m_root, "device unlock");
        m_shell = pidIn(m_root / "var/run/nivora/processes/SpringBoard.pid");
        if (m_shell <= 0)
            throw std::runtime_error("no shell process");
        std::this_thread::sleep_for(std::chrono::seconds(1)); // past the unlock and the first frames
    }
    ~HomeVideoDevice()
    {
        nivoractl(m_root, "device stop");
        std::error_code ec;
        fs::remove_all(m_root, ec);
    }

    pid_t shell() const { return m_shell; }
    const fs::path& root() const { return m_root; }

private:
    fs::path m_root;
    pid_t m_shell = 0;
};

} // namespace nv::bench
