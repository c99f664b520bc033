/*
 * Builds the root list's rows the first time they are asked for and turns taps on them into pushes
 * on the navigation controller. The specifiers method hands rootRows two callbacks: openPage fills
 * a plain PSListController from a Page, openEntry instantiates a bundle's principal class, and
 * both end in push. The callbacks hold the list weakly, because the list keeps the rows and the
 * rows keep the callbacks.
 */
#include "hosts/preferences/PSUIPrefsListController.h"

#include "hosts/preferences/SettingsRows.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/containers/UINavigationController.h"

namespace {

using nv::hosts::settings::Page;

void push(const std::weak_ptr<PSListController>& weakList, const std::shared_ptr<UIViewController>& page)
{
    // A tap whose list is already gone is dropped here.
    if (auto list = weakList.lock())
        objc::send(list->navigationController(), sel::pushViewController_animated, page, true);
}

void openPage(const std::weak_ptr<PSListController>& list, const Page& content)
{
    auto page = UIViewController::create<PSListController>();
    page->setTitle(content.title);
    page->setSpecifiers(content.rows);
    push(list, page);
}

// Loads the entry's bundle and opens its principal class; a bundle that cannot be
// opened leaves the list as it is, with a log line.
void openEntry(const std::weak_ptr<PSListController>& list, const nv::device::PreferenceEntry& entry)
{
    auto loaded = nv::device::loadPreferenceBundle(entry.bundle);
    if (!loaded) {
        nv::syslog::write("cannot open " + entry.label + ": " + loaded.error().message);
        return;
    }
    objc::Class* principal = *loaded;
    // Checked before createAs, so that a bundle whose principal class is something else ends in a
    // log line and not in an object made as a controller.
    if (!principal->isSubclassOf(UIViewController::objcClass())) {
        nv::syslog::write("cannot open " + entry.label + ": its principal class " + principal->name() +
                          " is no view controller");
        return;
    }
    auto page = UIViewController::createAs(principal);
    // Other view controllers are pushed too, with a title but no bundle path.
    if (auto bundleList = std::dynamic_pointer_cast<PSListController>(page))
        bundleList->setBundlePath(nv::device::preferenceBundlePath(entry.bundle));
    page->setTitle(entry.label);
    push(list, page);
}

} // namespace

void PSUIPrefsListController::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::viewDidLoad, [](objc::Object* self, SEL) {
        objc::sendSuper(PSUIPrefsListController::objcClass(), self, sel::viewDidLoad);
    });
    cls->addMethod(sel::viewWillAppear, [](objc::Object* self, SEL, bool animated) {
        objc::sendSuper(PSUIPrefsListController::objcClass(), self, sel::viewWillAppear, animated);
    });
    cls->addMethod(sel::specifiers, [](objc::Object* self, SEL) {
        auto* list = static_cast<PSUIPrefsListController*>(self);
        // The stored rows are returned from then on, so the installed entries are read again only
        // when nothing is stored.
        if (!list->storedSpecifiers()) {
            std::weak_ptr<PSListController> weak = std::static_pointer_cast<PSListController>(list->shared_from_this());
            list->setSpecifiers(nv::hosts::settings::rootRows(
                nv::device::preferenceEntries(),
                {[weak](const Page& page) { openPage(weak, page); },
                 [weak](const nv::device::PreferenceEntry& entry) { openEntry(weak, entry); }}));
        }
        return *list->storedSpecifiers();
    });
}
