#pragma once
// An image view: shows its image fitted into its bounds by its content mode.

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIView.h"

#include <memory>

class UIImageView : public UIView {
    NV_OBJC_CLASS(UIImageView, UIView)
public:
    static void registerMethods(objc::Class* cls);

    UIImageView();

    // initWithImage: a view the size of the image (in points), at the origin.
    static std::shared_ptr<UIImageView> createWithImage(std::shared_ptr<const UIImage> image);

    const std::shared_ptr<const UIImage>& image() const { return m_image; }
    void setImage(std::shared_ptr<const UIImage> image) { m_image = std::move(image); }

    void drawLayerContents(cairo_t* cr, const CGRect& bounds) const override;

protected:
    CGSize sizeThatFitsBody(CGSize size) const override;

private:
    std::shared_ptr<const UIImage> m_image;
};
