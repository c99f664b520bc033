/*
 * Turns a stored setting into a flag on every call, keeping no copy here.
 */
#include "extras/ExtrasSwitches.h"

#include "model/MMLocalSettingManager.h"
#include "platform/foundation/Text.h"

namespace nivora::extras {

bool extrasSwitch(std::string_view key)
{
    return nv::text::toBool(MMLocalSettingManager::shared().getValueForKey(key));
}

} // namespace nivora::extras
