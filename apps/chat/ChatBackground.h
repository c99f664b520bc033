#pragma once
// The messaging app's board behind the whole app: built once into the app's window,
// behind everything the app draws, and seen through the app's views made transparent
// (backgrounds cleared, blur and search-bar backgrounds hidden, navigation bars
// transparent). Its videos pause while the app is in the background.
//
// Active once the first controller has loaded and the slot holds a valid board; the
// master switch is not consulted here. The board is read again at every controller
// load, so a board that became invalid turns the transparency off for later layout
// passes, while a board already built stays in the window until the app restarts.

#include <memory>

class UIImageView;
class UIView;
class UIViewController;
class UIWindow;

namespace nivora::chat {

struct ChatState {
    bool ready = false;                // a controller has loaded its view
    bool boardPresent = false;         // the slot's board was valid at the last load
    std::shared_ptr<UIWindow> window;  // the window the board was built into

    bool active() const { return ready && boardPresent; }
};

ChatState& chatState();

// After the host's implementations.
void controllerDidLoad(UIViewController& controller);
void mainFrameDidLoad(UIViewController& mainFrame);
void viewDidLayout(UIView& view);
void imageViewDidLayout(UIImageView& imageView);
void windowDidLayout(UIWindow& window);
// Clears a background while active (tables, buttons, controllers' views).
void clearBackgroundIfActive(UIView& view);

} // namespace nivora::chat
