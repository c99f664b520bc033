#pragma once
// The panel's first page, opened by the Settings app. It shows none of the list's own
// rows: on every appearance it throws its content away and, 10 ms later, builds a
// fresh main menu, so returning from any page shows the stored values afresh. Its
// navigation bar carries "注销", which restarts the home-screen shell. The first
// appearance after an install or update shows the release notes.

#include "panel/WallpaperBundleMainView.h"
#include "platform/preferences/PSListController.h"

#include <memory>

namespace sel {
inline constinit objc::TypedSelector<void(id)> didChangeRotate{"didChangeRotate:"};
inline constinit objc::TypedSelector<void(id)> respingAction{"respingAction:"};
inline constinit objc::TypedSelector<void()> initSubviews{"initSubviews"};
inline constinit objc::TypedSelector<void()> reloadData{"reloadData"};
} // namespace sel

class MRootListController : public PSListController {
    NV_OBJC_CLASS(MRootListController, PSListController)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr const char* kVersion = "1.4.3";
    static constexpr double kRebuildDelay = 0.01;
    static constexpr const char* kRestartCommand = "killall -9 SpringBoard";

    const std::shared_ptr<WallpaperBundleMainView>& bundleMainView() const { return m_bundleMainView; }

private:
    void didChangeRotate();
    void initSubviews();
    void respingAction();
    void checkReleaseNotes();
    std::shared_ptr<WallpaperBundleMainView> m_bundleMainView;
};
