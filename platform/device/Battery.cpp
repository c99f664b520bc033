/*
 * Keeps the device's battery state in a text file of key and value lines and answers battery
 * queries from it. Writing and reading share one table of state names, so a status written here
 * reads back the same way. Every query reads the file afresh and nothing is cached. The monitoring
 * flag gates only batteryState and batteryLevel; readBatteryStatus and batteryInformation ignore
 * it.
 */
#include "platform/device/Battery.h"

#include "platform/device/DeviceTextFile.h"
#include "platform/foundation/Text.h"

#include <atomic>
#include <map>

namespace nv::device {
namespace {

// Belongs to this process and is not stored in the file; atomic so threads may switch and read it
// without a lock.
std::atomic<bool> g_monitoring{false};

const std::map<std::string, UIDeviceBatteryState>& stateNames()
{
    static const std::map<std::string, UIDeviceBatteryState> names = {
        {"unknown", UIDeviceBatteryStateUnknown},
        {"unplugged", UIDeviceBatteryStateUnplugged},
        {"charging", UIDeviceBatteryStateCharging},
        {"full", UIDeviceBatteryStateFull},
    };
    return names;
}

} // namespace

BatteryStatus readBatteryStatus()
{
    BatteryStatus status;
    std::map<std::string, std::string> fields;
    // A file that cannot be read counts as having no lines, which leaves the status at its
    // defaults.
    for (const auto& line : readLines(kBatteryPath).value_or(std::vector<std::string>{})) {
        auto parts = splitFields(line);
        // Lines without exactly two fields are skipped, and the last line wins when a key is
        // repeated.
        if (parts.size() == 2)
            fields[parts[0]] = parts[1];
    }
    // An absent or unknown state name is not found in the table and leaves the default state.
    if (auto state = stateNames().find(fields["state"]); state != stateNames().end())
        status.state = state->second;
    // Numbers and flags are read by the same lenient rules as every stored text.
    if (fields.count("level"))
        status.level = text::toInt(fields["level"]);
    // This key alone decides whether an adapter is present; the other adapter keys are ignored
    // without it.
    if (fields.count("adapter.current")) {
        PowerAdapter adapter;
        adapter.current = text::toInteger(fields["adapter.current"]);
        adapter.description = fields["adapter.description"];
        adapter.isWireless = text::toBool(fields["adapter.wireless"]);
        adapter.watts = text::toInteger(fields["adapter.watts"]);
        status.adapter = adapter;
    }
    return status;
}

Result<void> writeBatteryStatus(const BatteryStatus& status)
{
    // Checked before anything is written, so a level of 101 leaves the stored file as it was.
    if (status.level < 0 || status.level > 100)
        return Error{"a battery level is a percentage from 0 to 100, not " + std::to_string(status.level)};
    std::string stateName;
    // The table is keyed by name, so the way back from state to name is a search through its few
    // entries.
    for (const auto& [name, state] : stateNames())
        if (state == status.state)
            stateName = name;
    std::vector<std::string> lines = {
        joinFields({"state", stateName}),
        joinFields({"level", std::to_string(status.level)}),
    };
    if (status.adapter) {
        // The description is the only free text in the file, so it is the one field checked before
        // it is joined into a line.
        if (auto checked = checkField("an adapter description", status.adapter->description); !checked)
            return checked;
        lines.push_back(joinFields({"adapter.current", std::to_string(status.adapter->current)}));
        lines.push_back(joinFields({"adapter.description", status.adapter->description}));
        lines.push_back(joinFields({"adapter.wireless", status.adapter->isWireless ? "1" : "0"}));
        lines.push_back(joinFields({"adapter.watts", std::to_string(status.adapter->watts)}));
    }
    return writeLines(kBatteryPath, lines);
}

PowerAdapter cableAdapter()
{
    return {2100, "pd charger", false, 20};
}

PowerAdapter wirelessAdapter()
{
    return {1100, "baseline magnetic charger", true, 15};
}

plist::Dictionary batteryInformation(const BatteryStatus& status)
{
    plist::Dictionary information;
    information.set(kBatteryCurrentCapacityKey, status.level);
    // Without an adapter the details key is left out altogether rather than set to an empty
    // dictionary.
    if (status.adapter) {
        plist::Dictionary adapter;
        adapter.set(kAdapterCurrentKey, status.adapter->current);
        adapter.set(kAdapterDescriptionKey, status.adapter->description);
        adapter.set(kAdapterIsWirelessKey, status.adapter->isWireless);
        adapter.set(kAdapterWattsKey, status.adapter->watts);
        information.set(kBatteryAdapterDetailsKey, std::move(adapter));
    }
    return information;
}

void setBatteryMonitoringEnabled(bool enabled)
{
    g_monitoring = enabled;
}

bool batteryMonitoringEnabled()
{
    return g_monitoring;
}

UIDeviceBatteryState batteryState()
{
    return g_monitoring ? readBatteryStatus().state : UIDeviceBatteryStateUnknown;
}

float batteryLevel()
{
    // A stored 80 is returned as 0.8; -1 means monitoring is off and is no real level.
    return g_monitoring ? static_cast<float>(readBatteryStatus().level) / 100.0f : -1.0f;
}

} // namespace nv::device
