#pragma once
// The device's control interface on its notification bus. Every process of a device
// (the supervisor and each host) owns one well-known name and serves one object:
//
//   name       org.nivora.Device.<process>   ("org.nivora.Device.SpringBoard")
//   object     /org/nivora/Device
//   interface  org.nivora.Device.Process  (hosts)
//              org.nivora.Device.Supervisor (the supervisor)
//
// Errors come back as the D-Bus error kControlError with a one-line message.

#include <string>
#include <string_view>

namespace nv::device::control {

inline constexpr const char* kObjectPath = "/org/nivora/Device";
inline constexpr const char* kProcessInterface = "org.nivora.Device.Process";
inline constexpr const char* kSupervisorInterface = "org.nivora.Device.Supervisor";
inline constexpr const char* kControlError = "org.nivora.Device.Error";
inline constexpr std::string_view kSupervisorProcess = "Supervisor";

inline std::string busName(std::string_view process)
{
    return "org.nivora.Device." + std::string(process);
}

} // namespace nv::device::control
