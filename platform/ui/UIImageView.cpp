#include "platform/ui/UIImageView.h"

#include "platform/graphics/ImageDrawing.h"

void UIImageView::registerMethods(objc::Class* cls)
{
    // Its own layout step, so a hook on this class's "layoutSubviews" reaches image
    // views and a hook on UIView's reaches them too.
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UIImageView::objcClass(), self, sel::layoutSubviews);
    });
}

UIImageView::UIImageView()
{
    setUserInteractionEnabled(false);
}

std::shared_ptr<UIImageView> UIImageView::createWithImage(std::shared_ptr<const UIImage> image)
{
    CGSize size = image ? image->size() : CGSizeZero;
    auto view = UIView::create<UIImageView>(CGRectMake(0, 0, size.width, size.height));
    if (view)
        view->setImage(std::move(image));
    return view;
}

void UIImageView::drawLayerContents(cairo_t* cr, const CGRect& bounds) const
{
    if (!m_image || m_image->isEmpty())
        return;
    nv::draw::drawImage(cr, m_image, nv::draw::contentRect(contentMode(), m_image->size(), bounds));
}

CGSize UIImageView::sizeThatFitsBody(CGSize) const
{
    return m_image ? m_image->size() : CGSizeZero;
}
