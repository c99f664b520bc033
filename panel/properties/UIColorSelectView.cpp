/*
 * Runs the colour chooser overlay, whose state is four component texts. Setters and sliders both
 * end in setComponent, which updates the text, its label, its slider and the title's colour
 * together. Saving formats the texts into one string, starts the closing animation and then calls
 * the block; a backdrop tap only closes. The views are built during init from the frame given
 * there, so the setters may be called only after that.
 */
#include "panel/PanelColors.h"
#include "panel/properties/UIColorSelectView.h"

#include "platform/foundation/Text.h"
#include "platform/graphics/UIFont.h"
#include "platform/ui/UIGestureRecognizer.h"

#include <algorithm>
#include <cmath>

// Each component is a set of member pointers, so one setComponent and one sliderMoved serve all
// four. The matching slider action picks the component.
const UIColorSelectView::Component UIColorSelectView::kRed{&UIColorSelectView::m_R, "红:%.1lf",
                                                          &UIColorSelectView::m_rLabel, &UIColorSelectView::m_rSlider};
const UIColorSelectView::Component UIColorSelectView::kGreen{&UIColorSelectView::m_G, "绿:%.1lf",
                                                            &UIColorSelectView::m_gLabel, &UIColorSelectView::m_gSlider};
const UIColorSelectView::Component UIColorSelectView::kBlue{&UIColorSelectView::m_B, "蓝:%.1lf",
                                                           &UIColorSelectView::m_bLabel, &UIColorSelectView::m_bSlider};
const UIColorSelectView::Component UIColorSelectView::kAlpha{&UIColorSelectView::m_A, "透明度:%.1lf",
                                                            &UIColorSelectView::m_aLabel, &UIColorSelectView::m_aSlider};

namespace {

UIColorSelectView* asChooser(objc::Object* self)
{
    return static_cast<UIColorSelectView*>(self);
}

// A colour share for drawing: a typed "1e999" or "nan" must not reach the renderer as
// an infinite or undefined channel.
double drawable(double share)
{
    // NaN needs its own test because clamp's comparisons are all false for it and would let it
    // through. A red of 300 gives 300 / 255, about 1.18, which is drawn as 1.
    return std::isnan(share) ? 0 : std::clamp(share, 0.0, 1.0);
}

} // namespace

void UIColorSelectView::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(UIColorSelectView::objcClass(), self, sel::initWithFrame, frame);
        auto* chooser = asChooser(self);
        chooser->setBackgroundColor(UIColor::colorWithRed(51 / 255.0, 51 / 255.0, 51 / 255.0, 0.3));
        chooser->setUserInteractionEnabled(true);
        // The tap is recognised over the whole overlay, panel included; the delegate set below
        // narrows it to the backdrop, so that using a slider or the save button does not close the
        // chooser.
        auto tap = UIGestureRecognizer::createWithTarget<UITapGestureRecognizer>(chooser->shared_from_this(),
                                                                                 sel::hideSelfAction.sel());
        tap->setDelegate(chooser->shared_from_this());
        chooser->addGestureRecognizer(tap);
        // Runs after the superclass's init because the layout reads the bounds that init sets up.
        chooser->initSubviews();
        return result;
    });
    cls->addMethod(sel::gestureRecognizer_shouldReceiveTouch,
                   [](objc::Object* self, SEL, UIGestureRecognizer*, UITouch* touch) {
                       return touch && asChooser(self)->isOnBackdrop(*touch);
                   });
    cls->addMethod(sel::hideSelfAction, [](objc::Object* self, SEL) { asChooser(self)->hideSelfAction(); });
    cls->addMethod(sel::colorSaveAction, [](objc::Object* self, SEL, id) { asChooser(self)->saveAction(); });
    cls->addMethod(sel::rSliderAction, [](objc::Object* self, SEL, id) { asChooser(self)->sliderMoved(kRed); });
    cls->addMethod(sel::gSliderAction, [](objc::Object* self, SEL, id) { asChooser(self)->sliderMoved(kGreen); });
    cls->addMethod(sel::bSliderAction, [](objc::Object* self, SEL, id) { asChooser(self)->sliderMoved(kBlue); });
    cls->addMethod(sel::aSliderAction, [](objc::Object* self, SEL, id) { asChooser(self)->sliderMoved(kAlpha); });
}

void UIColorSelectView::initSubviews()
{
    const CGSize size = bounds().size;
    const CGFloat W = size.width;
    const UIColor textGray = nivora::panel::rgb(51, 51, 51);
    auto self = shared_from_this();

    // The panel sits on the bottom edge: in an overlay 667 points high it starts at 407. Positions
    // are computed once here and do not follow a later change of size.
    m_contentV = UIView::create(CGRectMake(0, size.height - kPanelHeight, W, kPanelHeight));
    m_contentV->setBackgroundColor(nivora::panel::rgb(240, 240, 240));
    m_contentV->setUserInteractionEnabled(true);
    addSubview(m_contentV);

    m_titleLabel = UIView::create<UILabel>(CGRectMake(50, 0, W - 100, 40));
    m_titleLabel->setTextAlignment(NSTextAlignment::Center);
    m_titleLabel->setTextColor(textGray);
    m_contentV->addSubview(m_titleLabel);

    m_saveBtn = UIButton::buttonWithType(UIButtonType::Custom);
    m_saveBtn->setFrame(CGRectMake(W - 50, 0, 40, 40));
    m_saveBtn->setTitle("保存", UIControlStateNormal);
    m_saveBtn->setTitleColor(UIColor::systemBlueColor(), UIControlStateNormal);
    m_saveBtn->addTarget(self, sel::colorSaveAction.sel(), UIControlEventTouchUpInside);
    m_contentV->addSubview(m_saveBtn);

    struct Row {
        const Component& component;
        CGFloat labelY;
        CGFloat sliderY;
        float maximum;
        SEL action;
    };
    const Row rows[] = {
        {kRed, 50, 50, 255, sel::rSliderAction.sel()},
        {kGreen, 100, 90, 255, sel::gSliderAction.sel()},
        {kBlue, 150, 140, 255, sel::bSliderAction.sel()},
        {kAlpha, 200, 190, 1, sel::aSliderAction.sel()},
    };
    // The rows differ only in position, range and action. Opacity runs to 1 rather than 255, which
    // is why refreshValue does not divide it.
    for (const Row& row : rows) {
        auto label = UIView::create<UILabel>(CGRectMake(10, row.labelY, 80, 40));
        label->setTextAlignment(NSTextAlignment::Center);
        label->setTextColor(textGray);
        m_contentV->addSubview(label);
        auto slider = UIView::create<UISlider>(CGRectMake(100, row.sliderY, W - 110, 40));
        slider->setMinimumValue(0);
        slider->setMaximumValue(row.maximum);
        slider->addTarget(self, row.action, UIControlEventValueChanged);
        m_contentV->addSubview(slider);
        // Stored through the member pointers; setComponent dereferences both, so every component
        // needs its row in the table above.
        this->*row.component.label = std::move(label);
        this->*row.component.slider = std::move(slider);
    }
    // The opacity label's text is longer than the colours' and has to shrink to fit the same 80
    // points.
    m_aLabel->setAdjustsFontSizeToFitWidth(true);
}

void UIColorSelectView::setTitle(std::string title)
{
    m_title = std::move(title);
    m_titleLabel->setText(m_title);
    refreshValue();
}

void UIColorSelectView::setR(std::string value) { setComponent(kRed, std::move(value)); }
void UIColorSelectView::setG(std::string value) { setComponent(kGreen, std::move(value)); }
void UIColorSelectView::setB(std::string value) { setComponent(kBlue, std::move(value)); }
void UIColorSelectView::setA(std::string value) { setComponent(kAlpha, std::move(value)); }

void UIColorSelectView::setComponent(const Component& component, std::string value)
{
    // Parsed before the text is moved away. The text is kept as given while the slider is held to
    // its range: a typed "300" for red stays "300", its label reads 300.0 and its slider stands at
    // 255.
    const double number = nv::text::toDouble(value);
    this->*component.text = std::move(value);
    (this->*component.label)->setText(nv::text::format(component.pattern, number));
    // Within the slider's range before narrowing: a typed 1e300 has no float.
    auto& slider = *(this->*component.slider);
    const double onSlider
        = std::isnan(number) ? number : std::clamp(number, double(slider.minimumValue()), double(slider.maximumValue()));
    slider.setValue(static_cast<float>(onSlider), false);
    refreshValue();
}

void UIColorSelectView::sliderMoved(const Component& component)
{
    // Going through text rounds to one decimal, and setComponent then puts the slider on the
    // rounded value: 127.53 becomes "127.5" and the knob moves to 127.5. Opacity therefore moves
    // in steps of a tenth.
    setComponent(component, nv::text::format("%.1lf", double((this->*component.slider)->value())));
}

void UIColorSelectView::refreshValue()
{
    using nv::text::toDouble;
    // Opacity applies to the title too, so it fades as the opacity slider goes down and vanishes
    // at 0.
    m_titleLabel->setTextColor(UIColor::colorWithRed(drawable(toDouble(m_R) / 255), drawable(toDouble(m_G) / 255),
                                                     drawable(toDouble(m_B) / 255), drawable(toDouble(m_A))));
}

void UIColorSelectView::saveAction()
{
    // Only the first save counts: the overlay is already on its way out.
    if (m_closing)
        return;
    using nv::text::toDouble;
    // The components are parsed and formatted again so that typed and slid values come out alike:
    // "255", "0", "0" and "1" give "255.0,0.0,0.0,1.0".
    const std::string colorStr
        = nv::text::format("%.1lf,%.1lf,%.1lf,%.1lf", toDouble(m_R), toDouble(m_G), toDouble(m_B), toDouble(m_A));
    // Closing comes first because it sets m_closing, so a save made again from within the block is
    // ignored. The block runs at once, not after the animation.
    hideSelfAction();
    if (selectedColorBlock)
        selectedColorBlock(colorStr);
}

void UIColorSelectView::hideSelfAction()
{
    // A backdrop tap sets this as well, so pressing save while the overlay is fading out reports
    // nothing.
    m_closing = true;
    // Both closures hold the chooser, which keeps it and its panel alive until the animation has
    // ended and it has left its superview.
    auto self = std::static_pointer_cast<UIColorSelectView>(shared_from_this());
    UIView::animateWithDuration(
        kCloseDuration,
        [self] {
            CGRect frame = self->m_contentV->frame();
            frame.origin.y = 10000;
            self->m_contentV->setFrame(frame);
            self->setBackgroundColor(UIColor::clearColor());
        },
        [self](bool) { self->removeFromSuperview(); });
}

bool UIColorSelectView::isOnBackdrop(const UITouch& touch) const
{
    // The touch is converted to the panel's own coordinates, so it is tested against bounds, not
    // frame: a point 5 above the panel has y = -5 and counts as backdrop.
    return !CGRectContainsPoint(m_contentV->bounds(), touch.locationInView(m_contentV.get()));
}
