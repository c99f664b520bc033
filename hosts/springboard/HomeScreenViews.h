#pragma once
// The views of the home screen: icon views, the icon pages that lay them out, the
// dock and the page dots. Each is a runtime class under its platform name, and its
// layout runs through dispatch so that hooks on it (or on UIView) see every pass.

#include "hosts/springboard/HomeIcons.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIView.h"
#include "platform/ui/scrolling/UIScrollView.h"

#include <memory>
#include <span>
#include <string>

class SBIconListPageControl;

// One application's icon with its name below; a tap on it opens the application.
// Its own tap recognizer takes its taps, so recognizers of the views around it
// (a double tap on the page) never recognize them.
class SBIconView : public UIView {
    NV_OBJC_CLASS(SBIconView, UIView)
public:
    static constexpr CGFloat kIconSide = 60;
    static constexpr CGFloat kLabelHeight = 16;

    void configure(const nv::shell::HomeApplication& application, bool labelHidden);
    const std::string& bundleIdentifier() const { return m_bundleIdentifier; }
    const std::shared_ptr<UILabel>& label() const { return m_label; }

private:
    std::string m_bundleIdentifier;
    std::shared_ptr<UIImageView> m_image;
    std::shared_ptr<UILabel> m_label;
};

// A page of icons in a grid of four columns; its empty space takes touches (a double
// tap there is for extensions to use).
class SBIconListView : public UIView {
    NV_OBJC_CLASS(SBIconListView, UIView)
public:
    static void registerMethods(objc::Class* cls);

    // Makes the icon views, asking the list's icon configuration options through
    // dispatch (bit 2 hides the names).
    void setApplications(std::span<const nv::shell::HomeApplication> applications);
    const std::vector<std::shared_ptr<SBIconView>>& iconViews() const { return m_icons; }
    // Where the icon at `index` goes in a list `width` wide.
    static CGRect iconFrame(size_t index, CGFloat width);

private:
    void placeIcons();
    std::vector<std::shared_ptr<SBIconView>> m_icons;
};

// The dock: a blurred rounded background (instance variable "_backgroundView") under
// one row of icons.
class SBDockView : public UIView {
    NV_OBJC_CLASS(SBDockView, UIView)
public:
    static void registerMethods(objc::Class* cls);

    void setApplications(std::span<const nv::shell::HomeApplication> applications);
    const std::shared_ptr<UIView>& backgroundView() const { return m_backgroundView; }

private:
    std::shared_ptr<UIView> m_backgroundView;
    std::vector<std::shared_ptr<SBIconView>> m_icons;
};

// The icon pages side by side: a drag that ends settles on the nearest page, and the
// page dots follow.
class SBIconScrollView : public UIScrollView {
    NV_OBJC_CLASS(SBIconScrollView, UIScrollView)
public:
    static void registerMethods(objc::Class* cls);

    void setPageControl(std::shared_ptr<SBIconListPageControl> control) { m_pageControl = control; }
    long currentPage() const;

private:
    void settleOnPage();
    std::weak_ptr<SBIconListPageControl> m_pageControl;
};

// The page dots: one dot a page, the current one brighter. It has no layout of its
// own (it inherits UIView's).
class SBIconListPageControl : public UIView {
    NV_OBJC_CLASS(SBIconListPageControl, UIView)
public:
    void setNumberOfPages(long pages) { m_pages = pages; }
    long numberOfPages() const { return m_pages; }
    void setCurrentPage(long page) { m_current = page; }
    long currentPage() const { return m_current; }

    void drawLayerContents(cairo_t* cr, const CGRect& bounds) const override;

private:
    long m_pages = 1;
    long m_current = 0;
};
