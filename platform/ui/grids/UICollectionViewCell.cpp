/*
 * Registers the cell's behaviour as runtime methods, while the C++ setSelected and prepareForReuse
 * only send the matching selectors, so a runtime subclass's override runs for C++ callers too. One
 * selected flag drives whether the selected background is hidden, whether the flag or the view is
 * set first.
 */
#include "platform/ui/grids/UICollectionViewCell.h"

namespace {

UICollectionViewCell* asCell(objc::Object* self)
{
    return static_cast<UICollectionViewCell*>(self);
}

} // namespace

void UICollectionViewCell::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(UICollectionViewCell::objcClass(), self, sel::initWithFrame, frame);
        // The content view exists from the constructor on but joins the cell only here, once
        // super's initialiser has run.
        asCell(self)->addSubview(asCell(self)->m_contentView);
        return result;
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UICollectionViewCell::objcClass(), self, sel::layoutSubviews);
        auto* cell = asCell(self);
        cell->m_contentView->setFrame(cell->bounds());
        if (cell->m_selectedBackgroundView)
            cell->m_selectedBackgroundView->setFrame(cell->bounds());
    });
    // Resets through the C++ setter, so an overridden "setSelected:" sees the change as well.
    cls->addMethod(sel::prepareForReuse, [](objc::Object* self, SEL) { asCell(self)->setSelected(false); });
    cls->addMethod(sel::setSelected, [](objc::Object* self, SEL, bool selected) {
        auto* cell = asCell(self);
        cell->m_selected = selected;
        if (cell->m_selectedBackgroundView)
            cell->m_selectedBackgroundView->setHidden(!selected);
    });
}

UICollectionViewCell::UICollectionViewCell() : m_contentView(UIView::create()) {}

void UICollectionViewCell::setSelectedBackgroundView(std::shared_ptr<UIView> view)
{
    if (m_selectedBackgroundView)
        m_selectedBackgroundView->removeFromSuperview();
    m_selectedBackgroundView = std::move(view);
    if (m_selectedBackgroundView) {
        // A background given to an already selected cell shows at once.
        m_selectedBackgroundView->setHidden(!m_selected);
        insertSubviewAtIndex(m_selectedBackgroundView, 0);
        // Only "layoutSubviews" sizes the background, so a pass is requested.
        setNeedsLayout();
    }
}

void UICollectionViewCell::setSelected(bool selected)
{
    objc::send(this, sel::setSelected, selected);
}

void UICollectionViewCell::prepareForReuse()
{
    objc::send(this, sel::prepareForReuse);
}
