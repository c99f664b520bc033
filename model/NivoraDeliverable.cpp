/*
 * Holds the deliverable's identity in one atomic integer, where -1 means not yet named. The setter
 * overwrites it and the getter returns it or aborts, so naming has to come first.
 */
#include "model/NivoraDeliverable.h"

#include "platform/system/SystemLog.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>

namespace {

// No deliverable until the start-up routine names one.
constexpr int kUnnamed = -1;
std::atomic<int> g_deliverable{kUnnamed};

[[noreturn]] void abortUnnamed()
{
    constexpr const char* kLine = "nivora: the model was used before its deliverable was named; "
                                  "call NivoraSetDeliverable() first thing in the start-up routine";
    nv::syslog::write(kLine);
    std::fprintf(stderr, "%s\n", kLine);
    std::abort();
}

} // namespace

void NivoraSetDeliverable(NivoraDeliverable deliverable) { g_deliverable = static_cast<int>(deliverable); }

NivoraDeliverable NivoraCurrentDeliverable()
{
    // Read once, so the value checked is the value returned even if another thread sets it in
    // between.
    const int deliverable = g_deliverable;
    if (deliverable == kUnnamed)
        abortUnnamed();
    return static_cast<NivoraDeliverable>(deliverable);
}
