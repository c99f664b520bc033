#pragma once
// Paths of lines and circular arcs, in points, for shape layers. Angles are in
// radians from the positive x axis; with y growing downwards, "clockwise" is the
// direction of growing angles on the screen.

#include "platform/graphics/Geometry.h"

#include <cairo.h>

#include <variant>
#include <vector>

class UIBezierPath {
public:
    static UIBezierPath bezierPathWithArcCenter(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle,
                                                bool clockwise);
    static UIBezierPath bezierPathWithRect(const CGRect& rect);

    void moveToPoint(CGPoint point);
    void addLineToPoint(CGPoint point);
    void addArc(CGPoint center, CGFloat radius, CGFloat startAngle, CGFloat endAngle, bool clockwise);
    void closePath();
    bool isEmpty() const { return m_elements.empty(); }

    // Adds the path to cr's current path.
    void appendTo(cairo_t* cr) const;

private:
    struct Move { CGPoint point; };
    struct Line { CGPoint point; };
    struct Arc {
        CGPoint center;
        CGFloat radius;
        CGFloat start;
        CGFloat end;
        bool clockwise;
    };
    struct Close {};
    std::vector<std::variant<Move, Line, Arc, Close>> m_elements;
};
