/*
 * Appends each played sound to a text file as a decimal number and reads that file back as a list.
 */
#include "platform/device/SystemSounds.h"

#include "platform/device/DeviceTextFile.h"
#include "platform/system/SystemLog.h"

#include <cstdlib>
#include <string>

namespace nv::device {

std::vector<SystemSoundID> playedSystemSounds()
{
    std::vector<SystemSoundID> sounds;
    // An unreadable file gives an empty list, and a line that does not start with a number reads
    // as 0.
    for (const auto& line : readLines(kPlayedSoundsPath).value_or(std::vector<std::string>{}))
        sounds.push_back(static_cast<SystemSoundID>(std::strtoul(line.c_str(), nullptr, 10)));
    return sounds;
}

} // namespace nv::device

void AudioServicesPlaySystemSound(SystemSoundID sound)
{
    // Logged before recording, so the request shows in the log even when the file cannot be
    // written.
    nv::syslog::write("system sound " + std::to_string(sound));
    if (auto recorded = nv::device::appendLine(nv::device::kPlayedSoundsPath, std::to_string(sound)); !recorded)
        nv::syslog::write("system sound " + std::to_string(sound) + " not recorded: " + recorded.error().message);
}
