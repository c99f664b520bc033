#pragma once
// An index path: a row (or a grid's item) within a section. Index paths are
// immutable objects, compared by value; tables and grids hand them to their data
// sources and delegates.

#include "platform/objc/NSObject.h"

#include <compare>
#include <memory>

class NSIndexPath : public NSObject {
    NV_OBJC_CLASS(NSIndexPath, NSObject)
public:
    static std::shared_ptr<NSIndexPath> indexPathForRow(long row, long section);
    static std::shared_ptr<NSIndexPath> indexPathForItem(long item, long section) { return indexPathForRow(item, section); }

    NSIndexPath(long section, long row) : m_section(section), m_row(row) {}

    long section() const { return m_section; }
    long row() const { return m_row; }
    long item() const { return m_row; }

    // Section first, then row.
    std::strong_ordering compare(const NSIndexPath& other) const
    {
        if (auto bySection = m_section <=> other.m_section; bySection != 0)
            return bySection;
        return m_row <=> other.m_row;
    }
    bool isEqual(const NSIndexPath& other) const { return compare(other) == 0; }

private:
    long m_section;
    long m_row;
};

using IndexPathRef = std::shared_ptr<NSIndexPath>;
