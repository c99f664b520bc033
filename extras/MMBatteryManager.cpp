/*
 * Owns the charging window and passes progress and show on to it. The single instance sits in a
 * slot that shared() fills and releaseManager() empties, so a reference from shared() holds only
 * until the next release.
 */
#include "extras/MMBatteryManager.h"

#include "extras/MMWirelessBatteryWindow.h"
#include "platform/system/SystemLog.h"
#include "platform/ui/UIScreen.h"

namespace {

std::unique_ptr<MMBatteryManager>& instance()
{
    // Never destroyed at exit: the window must not outlive the platform's window
    // registry, which static destruction may already have taken down.
    static auto* manager = new std::unique_ptr<MMBatteryManager>;
    return *manager;
}

} // namespace

MMBatteryManager& MMBatteryManager::shared()
{
    auto& manager = instance();
    // The constructor is private, which rules out make_unique here.
    if (!manager)
        manager.reset(new MMBatteryManager);
    return *manager;
}

void MMBatteryManager::releaseManager()
{
    instance().reset();
}

bool MMBatteryManager::exists()
{
    return instance() != nullptr;
}

MMBatteryManager::MMBatteryManager()
{
    const CGRect screen = UIScreen::mainScreen()->bounds();
    m_batteryWindow = MMWirelessBatteryWindow::create(CGRectMake(0, 0, screen.size.width, screen.size.height));
    m_batteryWindow->setWindowLevel(UIWindowLevelAlert);
    m_batteryWindow->setHidden(false);
    m_batteryWindow->setAlpha(1.0);
    // The key window is looked up before this one becomes key, so the window remembered is the one
    // to return to.
    m_batteryWindow->makeKeyAndVisibleAbove(UIWindow::keyWindow());
}

MMBatteryManager::~MMBatteryManager()
{
    nv::syslog::write("单利释放");
}

void MMBatteryManager::setProgress(double progress, bool animated, bool afterhide)
{
    m_batteryWindow->setProgress(progress, animated, afterhide);
}

void MMBatteryManager::show()
{
    m_batteryWindow->show();
}

void MMBatteryManager::hide()
{
    m_batteryWindow->setHidden(true);
    // Must stay last: it destroys this object, and no member may be touched afterwards.
    releaseManager();
}
