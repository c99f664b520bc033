/*
 * Reads each setting from the shared setting manager at the moment of the call and keeps no copy
 * here, and hands a scene to the shared model manager only when its host view exists.
 */
#include "shell/ShellSwitches.h"

#include "model/MMLocalSettingManager.h"
#include "platform/foundation/Text.h"
#include "scene/OrloModelManager.h"

namespace nivora::shell {

bool masterSwitchOn()
{
    return nv::text::toBool(MMLocalSettingManager::shared().getValueForKey(MMSettingKey::customType));
}

bool callFlagOn()
{
    return nv::text::toBool(MMLocalSettingManager::shared().getValueForKey(MMSettingKey::isCalling));
}

void attachScene(const std::shared_ptr<UIView>& hostView, const std::string& identifier)
{
    if (hostView)
        OrloModelManager::shared()->addModelViewToSuperView(hostView, identifier);
}

} // namespace nivora::shell
