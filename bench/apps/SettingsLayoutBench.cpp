// One layout pass of the Settings app's root page (every view of its window marked and
// laid out, as after a rotation), by the host alone and with the Settings-app
// extension's hooks on every view, table and page container, its background active.
// The host-only pass runs first: hooks stay for the process once installed.

#include "apps/settings/SettingsAppHooks.h"
#include "hosts/preferences/PreferencesApplication.h"
#include "model/MMLocalSettingManager.h"
#include "model/NewBoards.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/ui/ApplicationLifecycle.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIWindow.h"
#include "tests/support/DeviceFolder.h"
#include "tests/support/VirtualTime.h"

#include <benchmark/benchmark.h>

#include <functional>

namespace {

namespace settings = nv::hosts::settings;

bool s_extensionInstalled = false;

void forEachView(const std::shared_ptr<UIView>& view, const std::function<void(UIView&)>& visit)
{
    visit(*view);
    for (const auto& subview : view->subviews())
        forEachView(subview, visit);
}

// Launches the Settings app in this process, with an active board when the extension
// is installed (the master switch on and a valid board with a label).
void launchSettings(nv::test::VirtualTime& time)
{
    settings::registerClasses();
    MMLocalSettingManager::shared().saveValue("1", std::string(MMSettingKey::customType));
    UIToolManager::applyUIBoardModel(*nivora::newBoard("设置", {nivora::newItem(kUIBoardItemKindText, 20, 200, 300, 60)}),
                                     UIBoardSlotSettings);
    auto application = objc::makeAs<UIApplication>(objc_getClass(settings::kApplicationClassName));
    UIApplication::setSharedApplication(application);
    objc::send(application, sel::applicationDidFinishLaunching, id(application));
    nv::app::finishLaunching(application);
    nv::app::becomeActive();
    time.runFor(std::chrono::seconds(1));
}

void layoutPasses(benchmark::State& state)
{
    const auto window = settings::screen().window;
    size_t views = 0;
    forEachView(window, [&](UIView&) { ++views; });
    for (auto _ : state) {
        forEachView(window, [](UIView& view) { view.setNeedsLayout(); });
        window->layoutIfNeeded();
    }
    state.counters["views"] = static_cast<double>(views);
    settings::reset();
}

void BM_SettingsRootLayoutHostOnly(benchmark::State& state)
{
    if (s_extensionInstalled) {
        state.SkipWithError("the extension's hooks are already installed in this process");
        return;
    }
    nv::test::DeviceFolder device;
    nv::test::VirtualTime time;
    NivoraSetDeliverable(NivoraDeliverable::settingsApp);
    launchSettings(time);
    layoutPasses(state);
}
BENCHMARK(BM_SettingsRootLayoutHostOnly);

void BM_SettingsRootLayoutWithExtension(benchmark::State& state)
{
    nv::test::DeviceFolder device;
    nv::test::VirtualTime time;
    nivora::settingsapp::startSettingsAppExtension();
    s_extensionInstalled = true;
    launchSettings(time);
    layoutPasses(state);
}
BENCHMARK(BM_SettingsRootLayoutWithExtension);

} // namespace
