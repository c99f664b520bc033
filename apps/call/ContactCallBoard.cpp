#include "apps/call/ContactCallBoard.h"

#include "apps/call/CallSceneManager.h"
#include "model/MMLocalSettingManager.h"
#include "model/UIToolManager.h"
#include "platform/ui/UIViewController.h"

namespace nivora::call {
namespace {

// The process's manager once a board was to be shown; null before. It lives as long
// as the process.
OrloModelManager* s_manager = nullptr;

} // namespace

bool showContactCallBoard(UIViewController& controller, bool isInComming)
{
    // A scene left from an earlier call has the same size, so the manager would keep it.
    removeContactCallBoard();
    const std::string contactKey = MMLocalSettingManager::shared().getValueForKey(MMSettingKey::phoneNumber);
    if (contactKey.empty() || !UIToolManager::hasModelForContact(contactKey, isInComming))
        return false;
    s_manager = OrloModelManager::shared().get();
    return s_manager->addModelViewToSuperView(controller.view(), contactKey, isInComming) == "success";
}

void playContactCallBoard()
{
    if (s_manager)
        s_manager->playCallVideo();
}

void pauseContactCallBoard()
{
    if (s_manager)
        s_manager->pauseCallVideo();
}

void removeContactCallBoard()
{
    if (s_manager)
        s_manager->removeCallElements();
}

} // namespace nivora::call
