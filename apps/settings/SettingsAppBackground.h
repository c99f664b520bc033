#pragma once
// The Settings app's board behind its pages: built into the container of the current
// page, seen through transparent pages, tables and navigation bar, faded with each
// page as the person moves between pages, and paused while the app is in the
// background.
//
// Whether it is active is decided once, when the root list loads: the master switch
// on and the Settings-app slot holding a valid board. Changing either takes effect
// at the app's next start; a changed board is rebuilt through its needs-refresh flag.

#include <memory>

class UIView;
class UIViewController;
class UITableView;

namespace nivora::settingsapp {

struct SettingsAppState {
    bool masterSwitch = false;
    bool boardPresent = false;
    std::shared_ptr<UIView> wrapperView; // the page container laid out last

    bool active() const { return masterSwitch && boardPresent; }
};

SettingsAppState& settingsAppState();

// After the root list's own viewDidLoad.
void rootListDidLoad(UIViewController& rootList);
// The app became active / will resign active.
void applicationBecameActive();
void applicationWillResignActive();
// After the host's layout of a table, of any view, of a page container.
void tableDidLayout(UITableView& table);
void viewDidLayout(UIView& view);
void pageContainerDidLayout(UIView& wrapper);
// After a controller's own viewWillAppear: / viewWillDisappear:.
void controllerWillAppear(UIViewController& controller);
void controllerWillDisappear(UIViewController& controller);

} // namespace nivora::settingsapp
