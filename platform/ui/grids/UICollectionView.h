#pragma once
// A grid: items in sections, placed by a flow layout (UICollectionViewFlowLayout.h)
// and scrolled vertically. The data source gives the counts and the cells, the
// delegate item sizes and what a tap means; both are held weakly and asked only for
// the optional methods they answer (UICollectionViewProtocols.h).
//
// Counts and frames are read at reloadData (and at the first layout); cells are
// asked for only for the items that come into view, dequeued from the pool of their
// reuse identifier or made from the class registered for it, and go back to the pool
// when they leave the view. The grid's own "layoutSubviews" places them.
//
// A tap on an item selects it (one at a time) and tells the delegate; selecting it
// through selectItemAtIndexPath tells no one.

#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/grids/UICollectionViewCell.h"
#include "platform/ui/grids/UICollectionViewFlowLayout.h"
#include "platform/ui/grids/UICollectionViewProtocols.h"
#include "platform/ui/scrolling/UIScrollView.h"
#include "platform/ui/tables/NSIndexPath.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class UICollectionView : public UIScrollView {
    NV_OBJC_CLASS(UICollectionView, UIScrollView)
public:
    static void registerMethods(objc::Class* cls);

    // initWithFrame:collectionViewLayout:
    static std::shared_ptr<UICollectionView> create(const CGRect& frame,
                                                    std::shared_ptr<UICollectionViewFlowLayout> layout);

    UICollectionView();

    const std::shared_ptr<UICollectionViewFlowLayout>& collectionViewLayout() const { return m_layout; }

    std::shared_ptr<objc::Object> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<objc::Object>& dataSource);
    std::shared_ptr<objc::Object> collectionDelegate() const { return m_collectionDelegate.lock(); }
    // The delegate is also the scroll view's delegate.
    void setCollectionDelegate(const std::shared_ptr<objc::Object>& delegate);

    // registerClass:forCellWithReuseIdentifier: cells are made of the class's C++
    // type (or of the cell class for a runtime subclass without one).
    void registerClass(objc::Class* cellClass, const std::string& reuseIdentifier);
    // A cell from the identifier's pool, or a new one of its registered class (an
    // identifier without a registered class throws std::logic_error).
    std::shared_ptr<UICollectionViewCell> dequeueReusableCellWithReuseIdentifier(const std::string& reuseIdentifier,
                                                                                 const IndexPathRef& indexPath);

    void reloadData();
    long numberOfSections() const;
    long numberOfItemsInSection(long section) const;
    // The item's frame in content coordinates; zero for an item that does not exist.
    CGRect frameForItemAtIndexPath(const NSIndexPath& indexPath) const;
    IndexPathRef indexPathForItemAtPoint(CGPoint point) const;
    IndexPathRef indexPathForCell(const UICollectionViewCell* cell) const;
    // The cell of a visible item, or null.
    std::shared_ptr<UICollectionViewCell> cellForItemAtIndexPath(const NSIndexPath& indexPath) const;
    std::vector<std::shared_ptr<UICollectionViewCell>> visibleCells() const;
    // The cells made so far and alive: visible ones and those waiting for reuse.
    size_t numberOfCellsAlive() const;

    std::vector<IndexPathRef> indexPathsForSelectedItems() const;
    void selectItemAtIndexPath(const IndexPathRef& indexPath, bool animated);
    void deselectItemAtIndexPath(const IndexPathRef& indexPath, bool animated);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

private:
    using ItemKey = std::pair<long, long>; // section, item

    void loadGeometry();
    void ensureGeometry() const;
    void layoutGrid();
    void enqueue(const std::shared_ptr<UICollectionViewCell>& cell);
    void discardVisibleCells();
    std::vector<ItemKey> itemsIn(const CGRect& rect) const;
    void handleTap(UITapGestureRecognizer& tap);

    std::shared_ptr<UICollectionViewFlowLayout> m_layout;
    std::weak_ptr<objc::Object> m_dataSource;
    std::weak_ptr<objc::Object> m_collectionDelegate;

    bool m_needsReload = true;
    UICollectionViewFlowLayout::Placement m_placement;
    CGFloat m_placedWidth = -1;

    std::map<std::string, objc::Class*> m_registeredClasses;
    std::map<std::string, std::vector<std::shared_ptr<UICollectionViewCell>>> m_reusePool;
    std::map<ItemKey, std::shared_ptr<UICollectionViewCell>> m_visibleCells;
    std::optional<ItemKey> m_selectedItem;
    bool m_allowsSelection = true;
    std::shared_ptr<UITapGestureRecognizer> m_tap;
};
