/*
 * Records the steps of a path as a list and replays them in order on a cairo context. Adding a
 * step neither checks nor draws anything; cairo gives the steps their meaning when appendTo runs.
 */
#include "platform/ui/UIBezierPath.h"

UIBezierPath UIBezierPath::bezierPathWithArcCenter(CGPoint center, CGFloat radius, CGFloat startAngle,
                                                   CGFloat endAngle, bool clockwise)
{
    UIBezierPath path;
    path.addArc(center, radius, startAngle, endAngle, clockwise);
    return path;
}

// Origin (10, 20) and size 30 by 40 give (10, 20), (40, 20), (40, 60), (10, 60); closing adds the
// fourth side.
UIBezierPath UIBezierPath::bezierPathWithRect(const CGRect& rect)
{
    UIBezierPath path;
    path.moveToPoint(rect.origin);
    path.addLineToPoint({CGRectGetMaxX(rect), CGRectGetMinY(rect)});
    path.addLineToPoint({CGRectGetMaxX(rect), CGRectGetMaxY(rect)});
    path.addLineToPoint({CGRectGetMinX(rect), CGRectGetMaxY(rect)});
    path.closePath();
    return path;
}

void UIBezierPath::moveToPoint(CGPoint point)
{
    m_elements.push_back(Move{point});
}

void UIBezierPath::addLineToPoint(CGPoint point)
{
    m_elements.push_back(Line{point});
}

void UIBezierPath::addArc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise)
{
    m_elements.push_back(Arc{center, radius, startAngle, endAngle, clockwise});
}

void UIBezierPath::closePath()
{
    m_elements.push_back(Close{});
}

void UIBezierPath::appendTo(cairo_t* cr) const
{
    for (const auto& element : m_elements) {
        if (const auto* move = std::get_if<Move>(&element)) {
            cairo_move_to(cr, move->point.x, move->point.y);
        } else if (const auto* line = std::get_if<Line>(&element)) {
            cairo_line_to(cr, line->point.x, line->point.y);
        } else if (const auto* arc = std::get_if<Arc>(&element)) {
            // From 0 to π/2, cairo_arc covers a quarter turn and cairo_arc_negative the other
            // three quarters. Both first draw a line from the current point, if there is one, to
            // the arc's start.
            if (arc->clockwise)
                cairo_arc(cr, arc->center.x, arc->center.y, arc->radius, arc->start, arc->end);
            else
                cairo_arc_negative(cr, arc->center.x, arc->center.y, arc->radius, arc->start, arc->end);
        } else {
            // Close is the one kind left here, so a new kind of element needs its own branch
            // above.
            cairo_close_path(cr);
        }
    }
}
