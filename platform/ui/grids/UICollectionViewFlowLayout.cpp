/*
 * Turns item counts and sizes into frames in a single downward pass: each section's sizes are
 * gathered, broken greedily into lines, and each line is placed before the next begins. The
 * running y carries over from section to section and ends as the content height. Nothing is stored
 * in the layout, so the result holds only for the width, counts and spacings it was computed with.
 */
#include "platform/ui/grids/UICollectionViewFlowLayout.h"

#include <algorithm>
#include <cmath>

namespace {

// A size the layout can place: finite and not negative.
CGSize usable(CGSize size)
{
    // NaN, infinite and negative lengths become 0, since one such value would otherwise spread
    // through x and y to the items after it.
    auto fix = [](CGFloat v) { return std::isfinite(v) && v > 0 ? v : 0.0; };
    return {fix(size.width), fix(size.height)};
}

} // namespace

UICollectionViewFlowLayout::Placement UICollectionViewFlowLayout::place(
    CGFloat width, const std::vector<long>& itemCounts, const std::function<CGSize(long, long)>& sizeOf) const
{
    Placement placement;
    const CGFloat left = m_sectionInset.left;
    const CGFloat available = std::max(0.0, width - m_sectionInset.left - m_sectionInset.right);
    CGFloat y = 0;
    for (long section = 0; section < static_cast<long>(itemCounts.size()); ++section) {
        const long count = std::max(0L, itemCounts[static_cast<size_t>(section)]);
        std::vector<CGRect> frames(static_cast<size_t>(count));
        std::vector<CGSize> sizes(static_cast<size_t>(count));
        for (long item = 0; item < count; ++item)
            sizes[static_cast<size_t>(item)] = usable(sizeOf(section, item));
        y += m_sectionInset.top;
        long first = 0;
        bool firstLine = true;
        while (first < count) {
            // As many items as fit, at least one.
            long end = first + 1;
            CGFloat used = sizes[static_cast<size_t>(first)].width;
            // The tiny tolerance keeps rounding from pushing out an item that fits exactly.
            while (end < count && used + m_interitemSpacing + sizes[static_cast<size_t>(end)].width <= available + 1e-9) {
                used += m_interitemSpacing + sizes[static_cast<size_t>(end)].width;
                ++end;
            }
            const long inLine = end - first;
            const bool lastLine = end == count;
            CGFloat lineHeight = 0;
            for (long i = first; i < end; ++i)
                lineHeight = std::max(lineHeight, sizes[static_cast<size_t>(i)].height);
            if (!firstLine)
                y += m_lineSpacing;
            // With width 320, no insets, 50-wide items and spacing 10, five items use 290; a full
            // line's gaps become 10 + 30 / 4 = 17.5.
            CGFloat gap = m_interitemSpacing;
            CGFloat x = left;
            // An item wider than the line makes the leftover negative and so overhangs equally on
            // both sides.
            if (inLine == 1)
                x = left + (available - used) / 2;
            else if (inLine > 1 && !lastLine)
                gap += (available - used) / static_cast<CGFloat>(inLine - 1);
            for (long i = first; i < end; ++i) {
                const CGSize size = sizes[static_cast<size_t>(i)];
                frames[static_cast<size_t>(i)] = CGRectMake(x, y + (lineHeight - size.height) / 2, size.width, size.height);
                x += size.width + gap;
            }
            y += lineHeight;
            first = end;
            firstLine = false;
        }
        // An empty section still takes both insets and adds an empty list, so indexes into frames
        // stay equal to section numbers.
        y += m_sectionInset.bottom;
        placement.frames.push_back(std::move(frames));
    }
    placement.contentHeight = y;
    return placement;
}
