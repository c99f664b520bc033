#pragma once
// System sounds. The device has no speaker: it records each sound played, one a
// line, oldest first, so that the simulator and tests can hear what was asked (as
// opened URLs are recorded), and writes it to the system log.

#include <cstdint>
#include <vector>

using SystemSoundID = std::uint32_t;

namespace nv::device {

inline constexpr const char* kPlayedSoundsPath = "/var/mobile/Library/Device/played-sounds";

// The sounds played on the device, oldest first.
std::vector<SystemSoundID> playedSystemSounds();

} // namespace nv::device

// Plays the sound (1519 is a short haptic tap); never fails the caller.
void AudioServicesPlaySystemSound(SystemSoundID sound);
