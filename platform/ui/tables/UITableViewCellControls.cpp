/*
 * Draws the delete control and the reorder handle of a cell, and passes a tap or a drag on to a
 * handler supplied from outside. The handler is looked up at each event, so it can be replaced at
 * any time.
 */
#include "platform/ui/tables/UITableViewCellControls.h"

#include <cmath>

namespace {

void setSource(cairo_t* cr, const UIColor& c)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

} // namespace

UITableViewCellEditControl::UITableViewCellEditControl()
{
    addAction([this](UIControl&) {
        if (auto handler = m_tapHandler)
            handler();
    }, UIControlEventTouchUpInside);
}

void UITableViewCellEditControl::drawLayerContents(cairo_t* cr, const CGRect& bounds) const
{
    constexpr CGFloat kRadius = 11;
    CGFloat cx = CGRectGetMinX(bounds) + 24, cy = CGRectGetMidY(bounds);
    cairo_new_path(cr);
    cairo_arc(cr, cx, cy, kRadius, 0, 2 * M_PI);
    setSource(cr, UIColor::systemRedColor());
    cairo_fill(cr);
    // The fill above has already cleared the arc from the path, so only the bar turns white.
    cairo_rectangle(cr, cx - 6, cy - 1, 12, 2);
    setSource(cr, UIColor::whiteColor());
    cairo_fill(cr);
}

void UITableViewCellReorderControl::setDragHandler(std::function<void(UIPanGestureRecognizer&)> handler)
{
    m_dragHandler = std::move(handler);
    // One recognizer serves for the control's lifetime; later calls only swap the handler, so a
    // drag is not reported twice.
    if (m_drag)
        return;
    m_drag = objc::make<UIPanGestureRecognizer>();
    m_drag->addAction([this](UIGestureRecognizer& recognizer) {
        if (auto handler = m_dragHandler)
            handler(static_cast<UIPanGestureRecognizer&>(recognizer));
    });
    addGestureRecognizer(m_drag);
}

void UITableViewCellReorderControl::drawLayerContents(cairo_t* cr, const CGRect& bounds) const
{
    // Three short grey bars, one above the other.
    CGFloat cx = CGRectGetMidX(bounds), cy = CGRectGetMidY(bounds);
    setSource(cr, UIColor::systemGray2Color());
    // The bars start at cy - 6, cy - 1 and cy + 4, leaving gaps of 3.
    for (int i = -1; i <= 1; ++i)
        cairo_rectangle(cr, cx - 9, cy + i * 5 - 1, 18, 2);
    cairo_fill(cr);
}
