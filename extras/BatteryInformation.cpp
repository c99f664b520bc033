/*
 * Turns the shell's loosely typed battery dictionary into a plain struct. The numbers go through
 * integerOf, which takes an integer, a real or a string, so the reader itself guards only the
 * nested adapter dictionary and the type of the description.
 */
#include "extras/BatteryInformation.h"

#include "platform/device/Battery.h"
#include "platform/foundation/Text.h"

namespace nivora::extras {
namespace {

std::int64_t integerOf(const nv::plist::Value* value)
{
    if (!value)
        return 0;
    if (const auto* integer = value->integer())
        return *integer;
    if (const auto* real = value->real())
        return nv::text::truncatedInteger(*real);
    if (const auto* text = value->string())
        return nv::text::toInteger(*text);
    return 0;
}

} // namespace

BatteryInformation readBatteryInformation(const nv::plist::Dictionary& information)
{
    BatteryInformation read;
    if (const auto* details = information.find(nv::device::kBatteryAdapterDetailsKey); details && details->dictionary()) {
        const nv::plist::Dictionary& adapter = *details->dictionary();
        read.current = integerOf(adapter.find(nv::device::kAdapterCurrentKey));
        if (const auto* description = adapter.find(nv::device::kAdapterDescriptionKey); description && description->string())
            read.adapterDescription = *description->string();
    }
    // Read outside the adapter block, so an update without adapter details still gives the
    // capacity, with the current at 0.
    read.capacity = integerOf(information.find(nv::device::kBatteryCurrentCapacityKey));
    return read;
}

} // namespace nivora::extras
