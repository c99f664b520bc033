/*
 * Paints a path into the layer's Cairo context, first the fill and then the stroke, over whatever
 * the base layer draws. For a partial stroke, trimPath measures the context's current path and
 * rebuilds just the wanted stretch, so the stroke call itself needs no knowledge of the fractions.
 */
#include "platform/ui/CAShapeLayer.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

void setColor(cairo_t* cr, const UIColor& c)
{
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
}

// Replaces cr's current path by the part between the fractions `from` and `to` of
// its length (the path flattened to lines first).
void trimPath(cairo_t* cr, double from, double to)
{
    cairo_path_t* flat = cairo_copy_path_flat(cr);
    struct Segment {
        double x1, y1, x2, y2, length;
        bool startsSubpath;
    };
    std::vector<Segment> segments;
    double total = 0, cx = 0, cy = 0, sx = 0, sy = 0;
    bool newSubpath = true;
    // Each element's length counts its header too, so this steps from header to header, and d[1]
    // is the first point after one.
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t* d = &flat->data[i];
        switch (d->header.type) {
        case CAIRO_PATH_MOVE_TO:
            cx = sx = d[1].point.x;
            cy = sy = d[1].point.y;
            newSubpath = true;
            break;
        case CAIRO_PATH_LINE_TO:
        case CAIRO_PATH_CLOSE_PATH: {
            // Closing a subpath draws a line back to its start, so that edge counts towards the
            // length like the others.
            double x = d->header.type == CAIRO_PATH_LINE_TO ? d[1].point.x : sx;
            double y = d->header.type == CAIRO_PATH_LINE_TO ? d[1].point.y : sy;
            double length = std::hypot(x - cx, y - cy);
            segments.push_back({cx, cy, x, y, length, newSubpath});
            total += length;
            newSubpath = false;
            cx = x;
            cy = y;
            break;
        }
        default:
            break;
        }
    }
    cairo_path_destroy(flat);
    cairo_new_path(cr);
    // A square with sides of 10 has a total of 40; from 0.125 to 0.625 gives 5 to 25, which keeps
    // half of the first side, all of the second and half of the third.
    double begin = std::clamp(from, 0.0, 1.0) * total, end = std::clamp(to, 0.0, 1.0) * total;
    if (end <= begin)
        return;
    double walked = 0;
    bool drawing = false;
    for (const Segment& s : segments) {
        double segBegin = walked, segEnd = walked + s.length;
        walked = segEnd;
        if (segEnd < begin || segBegin > end)
            continue;
        auto at = [&](double distance) {
            // A segment of no length would otherwise divide by zero.
            double t = s.length > 0 ? (distance - segBegin) / s.length : 0;
            t = std::clamp(t, 0.0, 1.0);
            return std::pair{s.x1 + (s.x2 - s.x1) * t, s.y1 + (s.y2 - s.y1) * t};
        };
        auto [ax, ay] = at(std::max(begin, segBegin));
        auto [bx, by] = at(std::min(end, segEnd));
        // Kept segments follow on from each other, so a move is needed only for the first one and
        // wherever a new subpath begins.
        if (!drawing || s.startsSubpath)
            cairo_move_to(cr, ax, ay);
        cairo_line_to(cr, bx, by);
        drawing = true;
    }
}

cairo_line_cap_t capOf(const std::string& name)
{
    if (name == kCALineCapRound)
        return CAIRO_LINE_CAP_ROUND;
    if (name == kCALineCapSquare)
        return CAIRO_LINE_CAP_SQUARE;
    return CAIRO_LINE_CAP_BUTT;
}

} // namespace

std::shared_ptr<CAShapeLayer> CAShapeLayer::layer()
{
    return objc::make<CAShapeLayer>();
}

void CAShapeLayer::drawContents(cairo_t* cr, const CGRect& bounds) const
{
    CALayer::drawContents(cr, bounds);
    if (m_path.isEmpty())
        return;
    cairo_save(cr);
    if (m_fillColor && m_fillColor->alpha > 0) {
        cairo_new_path(cr);
        m_path.appendTo(cr);
        setColor(cr, *m_fillColor);
        cairo_fill(cr);
    }
    if (m_strokeColor && m_strokeColor->alpha > 0 && m_lineWidth > 0) {
        nv::TimePoint now = nv::now();
        double start = presentationStrokeStart(now), end = presentationStrokeEnd(now);
        // cairo_fill consumes the path, so the stroke has to append it again.
        cairo_new_path(cr);
        m_path.appendTo(cr);
        // A full stroke skips trimming, which keeps the curves unflattened and closed subpaths
        // properly joined at their start.
        if (start > 0 || end < 1)
            trimPath(cr, start, end);
        setColor(cr, *m_strokeColor);
        cairo_set_line_width(cr, m_lineWidth);
        cairo_set_line_cap(cr, capOf(m_lineCap));
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        cairo_stroke(cr);
    }
    cairo_restore(cr);
}
