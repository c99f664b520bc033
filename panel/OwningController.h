#pragma once
// The view controller that owns a view: the first controller met as next responder
// walking up from the view's superview; null when the view is in no controller's tree.
// Panels present their prompts and push their pages from it.

#include <memory>

class UIView;
class UIViewController;

namespace nivora::panel {

std::shared_ptr<UIViewController> owningViewController(const UIView& view);

} // namespace nivora::panel
