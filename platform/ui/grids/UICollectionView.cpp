/*
 * Shows a data source's items as cells, placing cells just for the items in the visible part.
 * loadGeometry asks for the counts and sizes and has the layout place the items; layoutGrid then
 * compares those frames with the bounds, moves cells that left into a reuse pool and asks the
 * source for those that came in. The source can take them from that pool through
 * dequeueReusableCellWithReuseIdentifier. Geometry is loaded by reloadData, when flagged, or when
 * the width has changed. Taps go through handleTap, the one path here that tells the delegate of a
 * selection.
 */
#include "platform/ui/grids/UICollectionView.h"

#include <algorithm>
#include <stdexcept>

namespace {

UICollectionView* asGrid(objc::Object* self)
{
    return static_cast<UICollectionView*>(self);
}

template <typename Signature>
bool answers(const std::shared_ptr<objc::Object>& object, const objc::TypedSelector<Signature>& selector)
{
    // A null object answers no selector, so callers need no check of their own before sending.
    return object && objc::respondsToSelector(object.get(), selector.sel());
}

} // namespace

void UICollectionView::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        id result = objc::sendSuper(UICollectionView::objcClass(), self, sel::initWithFrame, frame);
        asGrid(self)->addGestureRecognizer(asGrid(self)->m_tap);
        return result;
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        objc::sendSuper(UICollectionView::objcClass(), self, sel::layoutSubviews);
        asGrid(self)->layoutGrid();
    });
}

std::shared_ptr<UICollectionView> UICollectionView::create(const CGRect& frame,
                                                           std::shared_ptr<UICollectionViewFlowLayout> layout)
{
    auto grid = objc::make<UICollectionView>();
    grid->m_layout = layout ? std::move(layout) : objc::make<UICollectionViewFlowLayout>();
    return std::dynamic_pointer_cast<UICollectionView>(grid->initWithFrame(frame));
}

UICollectionView::UICollectionView()
    : m_layout(objc::make<UICollectionViewFlowLayout>())
    , m_tap(objc::make<UITapGestureRecognizer>())
{
    setBackgroundColor(UIColor::blackColor());
    setAlwaysBounceVertical(true);
    m_tap->setCancelsTouchesInView(false);
    m_tap->addAction([this](UIGestureRecognizer& r) { handleTap(static_cast<UITapGestureRecognizer&>(r)); });
}

void UICollectionView::setDataSource(const std::shared_ptr<objc::Object>& dataSource)
{
    m_dataSource = dataSource;
    m_needsReload = true;
    setNeedsLayout();
}

void UICollectionView::setCollectionDelegate(const std::shared_ptr<objc::Object>& delegate)
{
    m_collectionDelegate = delegate;
    setDelegate(delegate);
    // Item sizes may come from the delegate, so a new one makes the placement out of date.
    m_needsReload = true;
    setNeedsLayout();
}

// Reuse --------------------------------------------------------------------------------

void UICollectionView::registerClass(objc::Class* cellClass, const std::string& reuseIdentifier)
{
    // Unregistering leaves pooled cells in place, and they can still be dequeued.
    if (cellClass)
        m_registeredClasses[reuseIdentifier] = cellClass;
    else
        m_registeredClasses.erase(reuseIdentifier);
}

std::shared_ptr<UICollectionViewCell> UICollectionView::dequeueReusableCellWithReuseIdentifier(
    const std::string& reuseIdentifier, const IndexPathRef& indexPath)
{
    // A pooled cell wins over a new one; the class is needed just when the pool is empty, and a
    // missing registration then throws.
    auto pool = m_reusePool.find(reuseIdentifier);
    if (pool != m_reusePool.end() && !pool->second.empty()) {
        auto cell = std::move(pool->second.back());
        pool->second.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto registered = m_registeredClasses.find(reuseIdentifier);
    if (registered == m_registeredClasses.end())
        throw std::logic_error("UICollectionView: no cell class is registered for the reuse identifier \""
                               + reuseIdentifier + "\"");
    auto cell = objc::createInstanceOf<UICollectionViewCell>(registered->second);
    // Looking up the frame can itself load the geometry. Without an index path the cell starts at
    // zero size until layoutGrid places it.
    cell->initWithFrame(indexPath ? frameForItemAtIndexPath(*indexPath) : CGRectZero);
    cell->setReuseIdentifier(reuseIdentifier);
    return cell;
}

void UICollectionView::enqueue(const std::shared_ptr<UICollectionViewCell>& cell)
{
    cell->removeFromSuperview();
    // A cell without an identifier could not be found again, so the pool does not keep it.
    if (cell->reuseIdentifier())
        m_reusePool[*cell->reuseIdentifier()].push_back(cell);
}

void UICollectionView::discardVisibleCells()
{
    for (const auto& [item, cell] : m_visibleCells)
        enqueue(cell);
    m_visibleCells.clear();
}

size_t UICollectionView::numberOfCellsAlive() const
{
    size_t alive = m_visibleCells.size();
    for (const auto& [identifier, cells] : m_reusePool)
        alive += cells.size();
    return alive;
}

// Data and geometry ----------------------------------------------------------------------

void UICollectionView::reloadData()
{
    loadGeometry();
    // The same section and item may now mean other data, so no old cell may stay under its key.
    discardVisibleCells();
    m_selectedItem.reset();
    setNeedsLayout();
}

void UICollectionView::loadGeometry()
{
    m_needsReload = false;
    auto source = dataSource();
    auto delegate = collectionDelegate();
    UICollectionView* self = this;
    long sections = 0;
    if (source)
        sections = answers(source, sel::numberOfSectionsInCollectionView)
            ? objc::send(source, sel::numberOfSectionsInCollectionView, self)
            : 1;
    // A negative number counts as none. Sections for which the source gives no item count stay at
    // 0.
    std::vector<long> counts(static_cast<size_t>(std::max(0L, sections)), 0);
    for (long s = 0; s < sections; ++s) {
        if (answers(source, sel::collectionView_numberOfItemsInSection))
            counts[static_cast<size_t>(s)] = objc::send(source, sel::collectionView_numberOfItemsInSection, self, s);
    }
    const bool sized = answers(delegate, sel::collectionView_layout_sizeForItemAtIndexPath);
    UICollectionViewFlowLayout* layout = m_layout.get();
    // Recorded before the layout runs: with the flag already cleared and the width matching, a
    // size delegate that asks the grid for counts or frames reads the previous placement instead
    // of starting another load.
    m_placedWidth = bounds().size.width;
    m_placement = m_layout->place(m_placedWidth, counts, [&](long section, long item) {
        if (!sized)
            return layout->itemSize();
        return objc::send(delegate, sel::collectionView_layout_sizeForItemAtIndexPath, self, layout,
                          NSIndexPath::indexPathForItem(item, section));
    });
}

void UICollectionView::ensureGeometry() const
{
    // The width counts too, because the items were placed for it; a change of height needs no new
    // placement.
    if (m_needsReload || m_placedWidth != bounds().size.width)
        const_cast<UICollectionView*>(this)->loadGeometry();
}

long UICollectionView::numberOfSections() const
{
    ensureGeometry();
    return static_cast<long>(m_placement.frames.size());
}

long UICollectionView::numberOfItemsInSection(long section) const
{
    ensureGeometry();
    if (section < 0 || section >= static_cast<long>(m_placement.frames.size()))
        return 0;
    return static_cast<long>(m_placement.frames[static_cast<size_t>(section)].size());
}

CGRect UICollectionView::frameForItemAtIndexPath(const NSIndexPath& indexPath) const
{
    // Also brings the placement up to date, and turns down a bad section, which has 0 items.
    if (indexPath.item() < 0 || indexPath.item() >= numberOfItemsInSection(indexPath.section()))
        return CGRectZero;
    return m_placement.frames[static_cast<size_t>(indexPath.section())][static_cast<size_t>(indexPath.item())];
}

// Looks at each item in turn and reads the placement as it stands, so callers refresh it first.
// Keys come out by section, then item.
std::vector<UICollectionView::ItemKey> UICollectionView::itemsIn(const CGRect& rect) const
{
    std::vector<ItemKey> items;
    for (size_t s = 0; s < m_placement.frames.size(); ++s) {
        const auto& frames = m_placement.frames[s];
        for (size_t i = 0; i < frames.size(); ++i) {
            if (CGRectIntersectsRect(frames[i], rect) && frames[i].size.width > 0 && frames[i].size.height > 0)
                items.emplace_back(static_cast<long>(s), static_cast<long>(i));
        }
    }
    return items;
}

IndexPathRef UICollectionView::indexPathForItemAtPoint(CGPoint point) const
{
    ensureGeometry();
    // A tiny rectangle stands in for the point, and the exact test follows: 99.9995 touches a
    // frame that starts at 100 but is not inside it.
    for (const ItemKey& item : itemsIn(CGRectMake(point.x, point.y, 0.001, 0.001))) {
        const CGRect frame = m_placement.frames[static_cast<size_t>(item.first)][static_cast<size_t>(item.second)];
        if (CGRectContainsPoint(frame, point))
            return NSIndexPath::indexPathForItem(item.second, item.first);
    }
    return nullptr;
}

IndexPathRef UICollectionView::indexPathForCell(const UICollectionViewCell* cell) const
{
    for (const auto& [item, visible] : m_visibleCells)
        if (visible.get() == cell)
            return NSIndexPath::indexPathForItem(item.second, item.first);
    return nullptr;
}

std::shared_ptr<UICollectionViewCell> UICollectionView::cellForItemAtIndexPath(const NSIndexPath& indexPath) const
{
    auto it = m_visibleCells.find({indexPath.section(), indexPath.item()});
    return it == m_visibleCells.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UICollectionViewCell>> UICollectionView::visibleCells() const
{
    std::vector<std::shared_ptr<UICollectionViewCell>> cells;
    for (const auto& [item, cell] : m_visibleCells)
        cells.push_back(cell);
    return cells;
}

// Layout ------------------------------------------------------------------------------------

void UICollectionView::layoutGrid()
{
    if (m_needsReload || m_placedWidth != bounds().size.width) {
        loadGeometry();
        // The selection is kept, and its cell is marked again if it is placed below.
        discardVisibleCells();
    }
    setContentSize({bounds().size.width, m_placement.contentHeight});
    // A scroll view's bounds start at its offset, so a grid 600 high scrolled to 400 asks for
    // items between 400 and 1000.
    auto wanted = itemsIn(bounds());
    std::sort(wanted.begin(), wanted.end());
    // Cells leave before new ones are asked for, so the source can reuse them in this same pass.
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        enqueue(it->second);
        it = m_visibleCells.erase(it);
    }
    auto source = dataSource();
    if (!answers(source, sel::collectionView_cellForItemAtIndexPath))
        return;
    UICollectionView* self = this;
    for (const ItemKey& item : wanted) {
        // Looking up a missing key adds an empty entry, which is filled below or erased when the
        // source gives no cell, so no null cell stays in the map.
        auto cell = m_visibleCells[item];
        if (!cell) {
            cell = objc::send(source, sel::collectionView_cellForItemAtIndexPath, self,
                              NSIndexPath::indexPathForItem(item.second, item.first));
            if (!cell) {
                m_visibleCells.erase(item);
                continue;
            }
            m_visibleCells[item] = cell;
            // At the back, so cells stay behind the grid's other subviews.
            insertSubviewAtIndex(cell, 0);
            // A recycled cell may still carry the state of its former item.
            if (cell->isSelected() != (m_selectedItem == item))
                cell->setSelected(m_selectedItem == item);
        }
        cell->setFrame(m_placement.frames[static_cast<size_t>(item.first)][static_cast<size_t>(item.second)]);
    }
}

// Selection -----------------------------------------------------------------------------------

std::vector<IndexPathRef> UICollectionView::indexPathsForSelectedItems() const
{
    if (!m_selectedItem)
        return {};
    return {NSIndexPath::indexPathForItem(m_selectedItem->second, m_selectedItem->first)};
}

void UICollectionView::selectItemAtIndexPath(const IndexPathRef& indexPath, bool)
{
    // The old selection goes before the new path is checked, so a null or out-of-range path just
    // clears it.
    if (m_selectedItem) {
        if (auto cell = cellForItemAtIndexPath(*NSIndexPath::indexPathForItem(m_selectedItem->second, m_selectedItem->first)))
            cell->setSelected(false);
        m_selectedItem.reset();
    }
    if (!indexPath || indexPath->item() >= numberOfItemsInSection(indexPath->section()) || indexPath->item() < 0)
        return;
    m_selectedItem = ItemKey{indexPath->section(), indexPath->item()};
    // An item out of sight is merely recorded; layoutGrid marks its cell when it comes in.
    if (auto cell = cellForItemAtIndexPath(*indexPath))
        cell->setSelected(true);
}

void UICollectionView::deselectItemAtIndexPath(const IndexPathRef& indexPath, bool)
{
    if (!indexPath || m_selectedItem != ItemKey{indexPath->section(), indexPath->item()})
        return;
    m_selectedItem.reset();
    if (auto cell = cellForItemAtIndexPath(*indexPath))
        cell->setSelected(false);
}

void UICollectionView::handleTap(UITapGestureRecognizer& tap)
{
    if (tap.state() != UIGestureRecognizerState::Recognized || !m_allowsSelection)
        return;
    auto path = indexPathForItemAtPoint(tap.locationInView(this));
    if (!path)
        return;
    auto delegate = collectionDelegate();
    if (answers(delegate, sel::collectionView_shouldSelectItemAtIndexPath)
        && !objc::send(delegate, sel::collectionView_shouldSelectItemAtIndexPath, this, path))
        return;
    // Saved now, because the next call overwrites it. Going from item 2 to item 5 sends
    // didDeselect for 2 and then didSelect for 5; a tap on 5 again sends didSelect alone.
    auto previous = indexPathsForSelectedItems();
    selectItemAtIndexPath(path, false);
    if (!previous.empty() && !previous.front()->isEqual(*path) && answers(delegate, sel::collectionView_didDeselectItemAtIndexPath))
        objc::send(delegate, sel::collectionView_didDeselectItemAtIndexPath, this, previous.front());
    if (answers(delegate, sel::collectionView_didSelectItemAtIndexPath))
        objc::send(delegate, sel::collectionView_didSelectItemAtIndexPath, this, path);
}
