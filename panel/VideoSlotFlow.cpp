/*
 * Chains a video picker and up to two alert questions into one or two createBoardModel calls.
 * startVideoSlotFlow pushes the picker, whose block runs askSound; that goes through askVideoSound
 * and, for UIBoardSlotCall, on to askDirection. No state is stored between steps, as each closure
 * carries the slot, video and volume chosen so far to the next. If the starting controller is gone
 * when a question is due, the chain ends there and no board is made.
 */
#include "panel/VideoSlotFlow.h"

#include "model/ScreenSlots.h"
#include "panel/OneStepManager.h"
#include "panel/SelectVideoVC.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/containers/UINavigationController.h"

namespace nivora::panel {

namespace {

using WeakController = std::weak_ptr<UIViewController>;

void ask(const WeakController& from, const char* title,
         std::vector<std::pair<const char*, std::function<void()>>> answers)
{
    auto presenter = from.lock();
    if (!presenter)
        return;
    auto prompt = UIAlertController::alertControllerWithTitle(title, "", UIAlertControllerStyle::Alert);
    // Each effect is copied into its handler, because answers is destroyed when this function
    // returns, before a button is tapped.
    for (auto& [label, effect] : answers)
        prompt->addAction(UIAlertAction::actionWithTitle(
            label, UIAlertActionStyle::Default, [effect](std::shared_ptr<UIAlertAction>) { effect(); }));
    presenter->presentViewController(prompt, true);
}

void askDirection(const WeakController& from, const std::string& video, const std::string& volume)
{
    auto create = [video, volume](bool incoming) {
        OneStepManager::shared().createBoardModel(video, volume, long(UIBoardSlotCall), incoming);
    };
    ask(from, "通话视频",
        {{"设置来电视频", [create] { create(true); }},
         {"设置去电视频", [create] { create(false); }},
         {"同时设置", [create] {
              // Makes two boards from the same video and volume, one for each direction.
              create(true);
              create(false);
          }}});
}

void askSound(const WeakController& from, long slot, const std::string& video)
{
    askVideoSound(from, [from, slot, video](const std::string& volume) {
        // Only the call slot has a direction to ask for; the other slots pass false as the
        // incoming argument.
        if (slot == UIBoardSlotCall)
            askDirection(from, video, volume);
        else
            OneStepManager::shared().createBoardModel(video, volume, slot, false);
    });
}

} // namespace

void askVideoSound(const WeakController& from, std::function<void(const std::string& volume)> answer)
{
    ask(from, "是否开启声音",
        {{"开启", [answer] { answer("1"); }}, {"关闭", [answer] { answer("0"); }}});
}

void startVideoSlotFlow(const std::shared_ptr<UIViewController>& from, long slot)
{
    if (!from)
        return;
    auto picker = UIViewController::create<SelectVideoVC>();
    WeakController weakFrom = from;
    // The block holds the controller weakly, so the picker doesn't keep it alive.
    picker->selectedVideoBlock = [weakFrom, slot](const std::string& video) { askSound(weakFrom, slot, video); };
    objc::send(from->navigationController(), sel::pushViewController_animated, picker, true);
}

} // namespace nivora::panel
