#include "sim/supervisor/DeviceTime.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <thread>

namespace nv::sim {
namespace {

// Rounds of "run until idle" at one moment go on while a round gave any process
// work: a notification one process posts in a round is handled by another in the
// next, an answer to it in the one after. Processes that keep giving each other work
// at one moment for this many rounds never settle: a fault, reported.
constexpr int kRoundsAtOneMoment = 100;
// A process that still has work due after this many steps at one moment never goes
// idle: that is a fault of the process, reported instead of waited on for ever.
constexpr int kStepsAtOneMoment = 1000;

} // namespace

Result<void> DeviceTime::settle(ControlClient& hosts, const std::vector<std::string>& processes)
{
    for (int round = 0; round < kRoundsAtOneMoment; ++round) {
        bool ranAnything = false;
        for (const std::string& process : processes)
            ranAnything = NV_TRY(hosts.clockRunUntilIdle(process)) || ranAnything;
        if (!ranAnything)
            return {};
    }
    return Error{"the processes of the device keep giving each other work at " + std::to_string(m_now / 1e9) + " s"};
}

Result<void> DeviceTime::pass(double seconds, ControlClient& hosts, const std::vector<std::string>& processes)
{
    if (m_clock == DeviceClock::Real) {
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        return {};
    }
    const std::int64_t end = m_now + static_cast<std::int64_t>(std::llround(seconds * 1e9));
    NV_TRY(settle(hosts, processes));
    int stepsHere = 0;
    for (;;) {
        std::optional<std::int64_t> next;
        for (const std::string& process : processes) {
            auto due = NV_TRY(hosts.clockNextDue(process));
            if (due && (!next || *due < *next))
                next = due;
        }
        if (!next || *next > end)
            break;
        stepsHere = *next <= m_now ? stepsHere + 1 : 0;
        if (stepsHere > kStepsAtOneMoment)
            return Error{"a process of the device never goes idle at " + std::to_string(m_now / 1e9) + " s"};
        m_now = std::max(m_now, *next);
        for (const std::string& process : processes)
            NV_TRY(hosts.clockAdvance(process, m_now));
        NV_TRY(settle(hosts, processes));
    }
    m_now = end;
    for (const std::string& process : processes)
        NV_TRY(hosts.clockAdvance(process, m_now));
    return settle(hosts, processes);
}

} // namespace nv::sim
