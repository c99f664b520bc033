/*
 * Plays one slot's board in a window of its own on a virtual clock and writes a PNG for each
 * moment asked for. The window and its host view get their size before the board is added, and the
 * clock's start is read only after the idle run. The first failure ends the work.
 */
#include "sim/nivoractl/SlotRender.h"

#include "platform/dispatch/VirtualTimeDriver.h"
#include "platform/ui/Renderer.h"
#include "platform/ui/UIScreen.h"
#include "platform/ui/UIViewController.h"
#include "platform/ui/UIWindow.h"
#include "scene/OrloModelManager.h"

namespace nv::sim {

Result<void> renderSlot(const std::string& identifier, bool landscape, double scale,
                        const std::vector<std::pair<double, std::filesystem::path>>& moments)
{
    // Made first, so that the window and scene are built with virtual time already in place.
    VirtualTimeDriver time;
    CGSize size = UIScreen::mainScreen()->bounds().size;
    if (landscape)
        std::swap(size.width, size.height);

    auto window = UIView::create<UIWindow>(CGRectMake(0, 0, size.width, size.height));
    window->setBackgroundColor(UIColor::blackColor());
    auto controller = objc::make<UIViewController>();
    window->setRootViewController(controller);
    window->makeKeyAndVisible();
    const auto host = controller->view();
    host->setFrame(window->bounds());

    auto manager = OrloModelManager::create();
    const std::string status = manager->addModelViewToSuperView(host, identifier);
    if (status != "success")
        return Error{"slot " + identifier + " shows no board (" + status + ")"};

    // The players' items are probed in the background; let them become ready at the
    // start so the scene's time begins when its videos can play.
    time.runUntilIdle();
    const auto start = nv::now();
    // Seconds count from start, not from the previous picture: 1 and 3 are drawn at start+1 and
    // start+3. The scene is built once and not rewound, so moments belong in rising order.
    for (const auto& [seconds, path] : moments) {
        time.advanceTo(start + nv::seconds(seconds));
        UIWindow::layoutAllWindows();
        const auto surface = nv::render::renderWindow(*window, scale, nv::now());
        // Pictures written before a failure stay on disk.
        if (auto written = nv::render::writePNG(surface.get(), path.string()); !written)
            return written.error();
    }
    return {};
}

} // namespace nv::sim
