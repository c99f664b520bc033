#pragma once
// The editing controls a table puts into its cells: the red round delete control
// at the left edge (a tap asks for the delete confirmation) and the grip at the
// right edge by which a row is dragged to another place.

#include "platform/ui/UIControl.h"
#include "platform/ui/UIGestureRecognizer.h"

#include <functional>
#include <memory>

class UITableViewCellEditControl : public UIControl {
    NV_OBJC_CLASS(UITableViewCellEditControl, UIControl)
public:
    UITableViewCellEditControl();
    // What a tap does; set by the table, replacing the previous handler.
    void setTapHandler(std::function<void()> handler) { m_tapHandler = std::move(handler); }

    void drawLayerContents(cairo_t* cr, const CGRect& bounds) const override;

private:
    std::function<void()> m_tapHandler;
};

class UITableViewCellReorderControl : public UIView {
    NV_OBJC_CLASS(UITableViewCellReorderControl, UIView)
public:
    // What the drag of the row does at each step; set by the table, replacing the
    // previous handler.
    void setDragHandler(std::function<void(UIPanGestureRecognizer&)> handler);

    void drawLayerContents(cairo_t* cr, const CGRect& bounds) const override;

private:
    std::shared_ptr<UIPanGestureRecognizer> m_drag;
    std::function<void(UIPanGestureRecognizer&)> m_dragHandler;
};
