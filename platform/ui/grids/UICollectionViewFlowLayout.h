#pragma once
// The grid's flow layout: items of one size (or of the sizes the delegate gives)
// flow from left to right in lines, lines from top to bottom, section after section,
// within the section insets. A line takes as many items as fit with at least the
// inter-item spacing between them; a full line spreads its leftover width evenly
// over its gaps, so its first item touches the left inset and its last the right one.
// A section's last line keeps the minimum spacing from the left; an item alone on its
// line is centred. Items in a line are centred on the
// line's height; lines are at least the line spacing apart. Vertical scrolling only.

#include "platform/graphics/Geometry.h"
#include "platform/objc/NSObject.h"
#include "platform/ui/UIGeometry.h"

#include <functional>
#include <vector>

class UICollectionViewFlowLayout : public NSObject {
    NV_OBJC_CLASS(UICollectionViewFlowLayout, NSObject)
public:
    static constexpr CGFloat kDefaultSpacing = 10;

    UICollectionViewFlowLayout() = default;

    CGSize itemSize() const { return m_itemSize; }
    void setItemSize(CGSize size) { m_itemSize = size; }
    CGFloat minimumInteritemSpacing() const { return m_interitemSpacing; }
    void setMinimumInteritemSpacing(CGFloat spacing) { m_interitemSpacing = spacing; }
    CGFloat minimumLineSpacing() const { return m_lineSpacing; }
    void setMinimumLineSpacing(CGFloat spacing) { m_lineSpacing = spacing; }
    UIEdgeInsets sectionInset() const { return m_sectionInset; }
    void setSectionInset(UIEdgeInsets insets) { m_sectionInset = insets; }

    struct Placement {
        std::vector<std::vector<CGRect>> frames; // by section, then item, in content coordinates
        CGFloat contentHeight = 0;
    };
    // The frames of every item in a grid `width` wide with these item counts;
    // `sizeOf(section, item)` gives each item's size.
    Placement place(CGFloat width, const std::vector<long>& itemCounts,
                    const std::function<CGSize(long section, long item)>& sizeOf) const;

private:
    CGSize m_itemSize{50, 50};
    CGFloat m_interitemSpacing = kDefaultSpacing;
    CGFloat m_lineSpacing = kDefaultSpacing;
    UIEdgeInsets m_sectionInset{0, 0, 0, 0};
};
