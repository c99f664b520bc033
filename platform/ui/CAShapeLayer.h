#pragma once
// A layer that draws a path: filled with fillColor (opaque black unless set, none
// when cleared), then stroked with strokeColor at lineWidth with the line cap, from
// strokeStart to strokeEnd (fractions of the path's length, which "strokeStart" and
// "strokeEnd" animations move).

#include "platform/ui/CALayer.h"
#include "platform/ui/UIBezierPath.h"

#include <optional>
#include <string>

class CAShapeLayer : public CALayer {
    NV_OBJC_CLASS(CAShapeLayer, CALayer)
public:
    static std::shared_ptr<CAShapeLayer> layer();

    const UIBezierPath& path() const { return m_path; }
    void setPath(UIBezierPath path) { m_path = std::move(path); }
    const std::optional<UIColor>& fillColor() const { return m_fillColor; }
    void setFillColor(std::optional<UIColor> color) { m_fillColor = std::move(color); }
    const std::optional<UIColor>& strokeColor() const { return m_strokeColor; }
    void setStrokeColor(std::optional<UIColor> color) { m_strokeColor = std::move(color); }
    CGFloat lineWidth() const { return m_lineWidth; }
    void setLineWidth(CGFloat width) { m_lineWidth = width; }
    // "butt" (the default), "round" or "square".
    const std::string& lineCap() const { return m_lineCap; }
    void setLineCap(std::string cap) { m_lineCap = std::move(cap); }
    CGFloat strokeStart() const { return m_strokeStart; }
    void setStrokeStart(CGFloat start) { m_strokeStart = start; }
    CGFloat strokeEnd() const { return m_strokeEnd; }
    void setStrokeEnd(CGFloat end) { m_strokeEnd = end; }

    CGFloat presentationStrokeStart(nv::TimePoint now) const { return presentedScalar("strokeStart", m_strokeStart, now); }
    CGFloat presentationStrokeEnd(nv::TimePoint now) const { return presentedScalar("strokeEnd", m_strokeEnd, now); }

    void drawContents(cairo_t* cr, const CGRect& bounds) const override;

private:
    UIBezierPath m_path;
    std::optional<UIColor> m_fillColor = UIColor::blackColor();
    std::optional<UIColor> m_strokeColor;
    CGFloat m_lineWidth = 1;
    std::string m_lineCap = "butt";
    CGFloat m_strokeStart = 0;
    CGFloat m_strokeEnd = 1;
};

inline constexpr const char* kCALineCapButt = "butt";
inline constexpr const char* kCALineCapRound = "round";
inline constexpr const char* kCALineCapSquare = "square";
