/*
 * Replaces a preferences list's content with a custom menu view and rebuilds it each time the page
 * is about to appear. Appearing clears the page, queues the rebuild on the main queue and then
 * checks whether the notes for the stored version were seen. The version is written to the shared
 * settings when the specifiers are requested, and the notes check reads it back from there. The
 * restart button goes through a confirmation before any command runs.
 */
#include "panel/PanelColors.h"
#include "panel/MRootListController.h"

#include "model/MMLocalSettingManager.h"
#include "panel/MMHistoryUpdateVC.h"
#include "panel/RunCommand.h"
#include "platform/dispatch/DispatchQueue.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/alerts/UIAlertController.h"
#include "platform/ui/containers/UIBarButtonItem.h"

namespace {

// An unchecked cast, valid because the handlers that call it are registered on this class.
MRootListController* asRoot(objc::Object* self)
{
    return static_cast<MRootListController*>(self);
}

} // namespace

void MRootListController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::specifiers, [](objc::Object* self, SEL) {
        PSSpecifierList list = objc::sendSuper(MRootListController::objcClass(), self, sel::specifiers);
        // Stores the running version under the key that checkReleaseNotes reads, so an update
        // changes which "seen" mark is looked up.
        MMLocalSettingManager::shared().saveValue(std::string(kVersion), std::string(MMSettingKey::version));
        asRoot(self)->setTitle("Nivora");
        return list;
    });
    cls->addMethod(sel::viewWillAppear, [](objc::Object* self, SEL, bool animated) {
        objc::sendSuper(MRootListController::objcClass(), self, sel::viewWillAppear, animated);
        auto* root = asRoot(self);
        root->setTitle("Nivora");
        // Sent as a message with a null argument, so it passes through the same handler as any
        // other sender of didChangeRotate.
        objc::send(self, sel::didChangeRotate, id());
        root->checkReleaseNotes();
    });
    cls->addMethod(sel::didChangeRotate, [](objc::Object* self, SEL, id) { asRoot(self)->didChangeRotate(); });
    cls->addMethod(sel::initSubviews, [](objc::Object* self, SEL) { asRoot(self)->initSubviews(); });
    // Does nothing; it gives the reloadData message sent after each rebuild a handler.
    cls->addMethod(sel::reloadData, [](objc::Object*, SEL) {});
    cls->addMethod(sel::respingAction, [](objc::Object* self, SEL, id) { asRoot(self)->respingAction(); });
}

void MRootListController::didChangeRotate()
{
    auto page = view();
    // Iterates over a copy because removing a subview alters the page's list.
    for (const auto& subview : std::vector(page->subviews()))
        subview->removeFromSuperview();
    // The queued block holds the controller weakly, so closing the page within the delay cancels
    // the rebuild instead of prolonging the controller's life.
    std::weak_ptr<objc::Object> weak = shared_from_this();
    dispatch_after(dispatch_time(DISPATCH_TIME_NOW, std::int64_t(kRebuildDelay * 1e9)), dispatch_get_main_queue(), [weak] {
        if (auto self = weak.lock()) {
            // The menu is created before reloadData is sent. The delay of 0.01 seconds is passed
            // as 10,000,000 nanoseconds.
            objc::send(self, sel::initSubviews);
            objc::send(self, sel::reloadData);
        }
    });
}

void MRootListController::initSubviews()
{
    // Takes the page's bounds at this moment, after the delay, and replaces the reference to the
    // menu view removed earlier.
    m_bundleMainView = UIView::create<WallpaperBundleMainView>(view()->bounds());
    view()->addSubview(m_bundleMainView);

    auto restart = UIButton::buttonWithType(UIButtonType::Custom);
    restart->setFrame(CGRectMake(0, 0, 50, 40));
    restart->titleLabel()->setFont(UIFont::systemFontOfSize(16));
    restart->setTitle("注销", UIControlStateNormal);
    restart->setTitleColor(nivora::panel::rgb(16, 126, 251), UIControlStateNormal);
    restart->addTarget(shared_from_this(), sel::respingAction.sel(), UIControlEventTouchUpInside);
    // Sets the single right-hand item, so repeated rebuilds replace the button and do not add
    // more.
    navigationItem()->setRightBarButtonItem(UIBarButtonItem::createWithCustomView(restart));
}

void MRootListController::respingAction()
{
    auto dialog = UIAlertController::alertControllerWithTitle("注销设备", "", UIAlertControllerStyle::Alert);
    // Only this choice runs the command; the cancel action has no handler and leaves everything as
    // it is.
    dialog->addAction(UIAlertAction::actionWithTitle("确定", UIAlertActionStyle::Default,
                                                     [](std::shared_ptr<UIAlertAction>) { run_cmd(kRestartCommand); }));
    dialog->addAction(UIAlertAction::actionWithTitle("取消", UIAlertActionStyle::Cancel));
    presentViewController(dialog, true);
}

void MRootListController::checkReleaseNotes()
{
    auto& settings = MMLocalSettingManager::shared();
    const std::string version = settings.getValueForKey(MMSettingKey::version);
    // The version text is itself a settings key. With "1.4.3" stored as the version, the mark is
    // "1" under the key "1.4.3"; a later version has a different key without that mark, so its
    // notes are shown.
    if (settings.getValueForKey(version) == "1")
        return;
    // Marked as seen once the notes are on screen, not when they were merely asked
    // for: a presentation that does not happen leaves them for the next appearance.
    presentViewController(UIViewController::create<MMHistoryUpdateVC>(), true, [version] {
        // The version is captured by value because this completion runs after checkReleaseNotes
        // has returned.
        MMLocalSettingManager::shared().saveValue(std::string("1"), version);
    });
}
