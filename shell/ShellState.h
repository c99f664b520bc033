#pragma once
// What the shell extension remembers between the shell's events: the host views the
// scenes are built into, what the shell last said is showing, and the wallpaper last
// kept as the panel's preview. Used on the main thread only.

#include <memory>

class UIImage;
class UIView;

namespace nivora::shell {

struct ShellState {
    // Replaced at each layout pass of their controllers, never cleared.
    std::shared_ptr<UIView> homeView;
    std::shared_ptr<UIView> lockView;
    std::shared_ptr<UIView> controlCenterView;

    bool screenOn = false;
    bool lockVisible = false;
    bool controlCenterShowing = false;
    bool homeVisible = false;

    std::shared_ptr<const UIImage> localWallpaperImage;
};

ShellState& shellState();

} // namespace nivora::shell
