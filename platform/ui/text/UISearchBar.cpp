/*
 * Assembles a search bar from a background, a text field and the field's own background, and
 * passes typing on to a delegate. The constructors create and colour the parts, the initWithFrame
 * handlers attach them as subviews, and the layoutSubviews handlers size them, each after calling
 * the superclass. Edits reach the bar as the field's EditingChanged event, which it turns into
 * searchBar:textDidChange:.
 */
#include "platform/ui/text/UISearchBar.h"

#include <cmath>

namespace {

constexpr UIColor kBarColor{201 / 255.0, 201 / 255.0, 206 / 255.0, 1};
constexpr UIColor kFieldColor{142 / 255.0, 142 / 255.0, 147 / 255.0, 0.12};
constexpr CGFloat kFieldInset = 8;
constexpr CGFloat kFieldHeight = 36;
constexpr CGFloat kMagnifierWidth = 28;

} // namespace

void UISearchBarTextField::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(UISearchBarTextField::objcClass(), self, sel::initWithFrame, frame);
        auto* field = static_cast<UISearchBarTextField*>(self);
        // Index 0 puts the background behind any other subview of the field.
        field->insertSubviewAtIndex(field->m_background, 0);
        return result;
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UISearchBarTextField::objcClass(), self, sel::layoutSubviews);
        auto* field = static_cast<UISearchBarTextField*>(self);
        field->m_background->setFrame(field->bounds());
    });
}

UISearchBarTextField::UISearchBarTextField()
    : m_background(UIView::create<UITextFieldImageBackgroundView>())
{
    m_background->setBackgroundColor(kFieldColor);
    m_background->layer()->setCornerRadius(10);
    setPlaceholder("搜索");
}

// Leaves the left strip to the magnifier: a field 304 wide gets 304 - 28 - 8 = 268 for text. A
// field narrower than the two margins gets zero, not a negative width.
CGRect UISearchBarTextField::textRect() const
{
    CGRect b = bounds();
    return CGRectMake(kMagnifierWidth, 0, std::max(0.0, b.size.width - kMagnifierWidth - kFieldInset), b.size.height);
}

void UISearchBarTextField::drawLayerContents(cairo_t* cr, const CGRect& bounds) const
{
    // The magnifier: a ring and its handle.
    UIColor c = UIColor::systemGrayColor();
    cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
    cairo_set_line_width(cr, 1.8);
    CGFloat cy = CGRectGetMidY(bounds) - 1;
    // Drops any path left in the context, since cairo_arc would otherwise join its current point
    // to the ring with a line.
    cairo_new_path(cr);
    cairo_arc(cr, 15, cy, 5.5, 0, 2 * M_PI);
    cairo_stroke(cr);
    cairo_move_to(cr, 19, cy + 4);
    cairo_line_to(cr, 23, cy + 8);
    cairo_stroke(cr);
    // The base class draws text and caret, and finds their place through the textRect override
    // above.
    UITextField::drawLayerContents(cr, bounds);
}

void UISearchBar::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(UISearchBar::objcClass(), self, sel::initWithFrame, frame);
        auto* bar = static_cast<UISearchBar*>(self);
        bar->addSubview(bar->m_background);
        bar->addSubview(bar->m_field);
        return result;
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UISearchBar::objcClass(), self, sel::layoutSubviews);
        auto* bar = static_cast<UISearchBar*>(self);
        CGRect b = bar->bounds();
        bar->m_background->setFrame(b);
        // In a bar 56 high the field starts at (56 - 36) / 2 = 10; rounding keeps it on a whole
        // coordinate for odd heights.
        bar->m_field->setFrame(CGRectMake(kFieldInset, std::round((b.size.height - kFieldHeight) / 2),
                                          std::max(0.0, b.size.width - 2 * kFieldInset), kFieldHeight));
    });
}

UISearchBar::UISearchBar()
    : m_background(UIView::create<UISearchBarBackground>())
    , m_field(UIView::create<UISearchBarTextField>())
{
    m_background->setBackgroundColor(kBarColor);
    // The delegate is held weakly, so it is locked for the call, and one that is gone or doesn't
    // answer is skipped.
    m_field->addAction([this](UIControl&) {
        auto delegate = m_delegate.lock();
        if (delegate && objc::respondsToSelector(delegate.get(), sel::searchBar_textDidChange.sel()))
            objc::send(delegate, sel::searchBar_textDidChange, this, m_field->text());
    }, UIControlEventEditingChanged);
}
