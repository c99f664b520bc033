// The table's data, geometry, reuse and layout. Editing, swipes and reordering are
// in UITableViewEditing.cpp, batch updates in UITableViewUpdates.cpp.

#include "platform/ui/tables/UITableView.h"

#include "platform/ui/tables/UITableViewCellControls.h"

#include <algorithm>
#include <stdexcept>

namespace {

// The cast is unchecked, so it is only for the self of methods registered on this class.
UITableView* asTable(objc::Object* self)
{
    return static_cast<UITableView*>(self);
}

// A null object answers false, so a send guarded by this needs no null check of its own.
template <typename Signature>
bool answers(const std::shared_ptr<objc::Object>& object, const objc::TypedSelector<Signature>& selector)
{
    return object && objc::respondsToSelector(object.get(), selector.sel());
}

} // namespace

void UITableView::registerMethods(objc::Class* cls)
{
    cls->addMethod(sel::initWithFrame, [](objc::Object* self, SEL, CGRect frame) {
        // The scroll view's initializer runs first and attaches its pan recognizer; the table's
        // own two come after it.
        id result = objc::sendSuper(UITableView::objcClass(), self, sel::initWithFrame, frame);
        auto* table = asTable(self);
        table->addGestureRecognizer(table->m_swipe);
        table->addGestureRecognizer(table->m_tap);
        return result;
    });
    cls->addMethod(sel::layoutSubviews, [](objc::Object* self, SEL) {
        // The scroll view's part may move the offset to follow an inset change, so it has to run
        // before layoutTable reads the bounds.
        objc::sendSuper(UITableView::objcClass(), self, sel::layoutSubviews);
        asTable(self)->layoutTable();
    });
    cls->addMethod(sel::setEditing_animated, [](objc::Object* self, SEL, bool editing, bool animated) {
        auto* table = asTable(self);
        // Done before the equality test, so setting the mode it already has still closes an open
        // delete confirmation.
        table->hideDeleteConfirmation();
        if (table->m_editing == editing)
            return;
        table->m_editing = editing;
        // Only cells on screen are switched here; the others take the mode from layoutRows when
        // they come into view.
        for (const auto& [row, cell] : table->m_visibleCells) {
            table->configureCell(*cell, row);
            cell->setEditing(editing, animated);
        }
        table->setNeedsLayout();
    });
}

std::shared_ptr<UITableView> UITableView::create(const CGRect& frame, UITableViewStyle style)
{
    auto table = objc::make<UITableView>();
    table->m_style = style;
    if (style == UITableViewStyle::Grouped)
        table->setBackgroundColor(UIColor::systemGroupedBackgroundColor());
    // The initializer returns a general object, so the cast gives null if that is not a table.
    return std::dynamic_pointer_cast<UITableView>(table->initWithFrame(frame));
}

UITableView::UITableView()
    : m_tap(objc::make<UITapGestureRecognizer>())
    , m_swipe(objc::make<UIPanGestureRecognizer>())
{
    setBackgroundColor(UIColor::whiteColor());
    // Lets a vertical drag begin even when the rows don't fill the view; the clamped offset then
    // keeps such content in place.
    setAlwaysBounceVertical(true);
    // Touches still reach the views inside a cell, such as its controls, while the tap is being
    // recognized.
    m_tap->setCancelsTouchesInView(false);
    m_tap->addAction([this](UIGestureRecognizer& r) { handleTap(static_cast<UITapGestureRecognizer&>(r)); });
    m_swipe->addAction([this](UIGestureRecognizer& r) { handleSwipe(static_cast<UIPanGestureRecognizer&>(r)); });
}

std::shared_ptr<UITableView> UITableView::selfTable()
{
    // Needs the table to be owned by a shared_ptr already, so it can't be used in the constructor.
    return std::static_pointer_cast<UITableView>(shared_from_this());
}

// Properties ------------------------------------------------------------------------

void UITableView::setDataSource(const std::shared_ptr<objc::Object>& dataSource)
{
    m_dataSource = dataSource;
    // Nothing is asked of the source here. The counts and heights are read at the next layout or
    // by the first geometry query, whichever comes first.
    m_needsReload = true;
    setNeedsLayout();
}

void UITableView::setTableDelegate(const std::shared_ptr<objc::Object>& delegate)
{
    m_tableDelegate = delegate;
    // The same object also becomes the scroll view's delegate and so receives the scrolling
    // messages.
    setDelegate(delegate);
    m_needsReload = true;
    setNeedsLayout();
}

void UITableView::setRowHeight(CGFloat height)
{
    m_rowHeight = height;
    // Row heights are copied into each section when the geometry is loaded, so a new default only
    // takes effect through a reload.
    m_needsReload = true;
    setNeedsLayout();
}

void UITableView::setSectionHeaderHeight(CGFloat height)
{
    // A negative height means "not set" and leaves the choice to the table's style; zero is a real
    // height.
    m_sectionHeaderHeight = height;
    m_needsReload = true;
    setNeedsLayout();
}

void UITableView::setSectionFooterHeight(CGFloat height)
{
    m_sectionFooterHeight = height;
    m_needsReload = true;
    setNeedsLayout();
}

void UITableView::setSeparatorStyle(UITableViewCellSeparatorStyle style)
{
    m_separatorStyle = style;
    for (const auto& [row, cell] : m_visibleCells)
        configureCell(*cell, row);
}

void UITableView::setSeparatorColor(std::optional<UIColor> color)
{
    // No colour brings back the system's separator colour.
    m_separatorColor = color.value_or(UIColor::opaqueSeparatorColor());
    for (const auto& [row, cell] : m_visibleCells)
        configureCell(*cell, row);
}

void UITableView::setTableHeaderView(std::shared_ptr<UIView> view)
{
    if (m_tableHeaderView)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = std::move(view);
    if (m_tableHeaderView)
        addSubview(m_tableHeaderView);
    // No reload is needed: layoutTable places the sections again on each pass, below the new
    // view's height. A null view just removes the old one.
    setNeedsLayout();
}

void UITableView::setTableFooterView(std::shared_ptr<UIView> view)
{
    if (m_tableFooterView)
        m_tableFooterView->removeFromSuperview();
    // Besides taking space below the sections, a footer view stops drawLayerContents from
    // continuing the separators.
    m_tableFooterView = std::move(view);
    if (m_tableFooterView)
        addSubview(m_tableFooterView);
    setNeedsLayout();
}

// Reuse -------------------------------------------------------------------------------

void UITableView::registerClass(objc::Class* cellClass, const std::string& reuseIdentifier)
{
    // A null class withdraws the registration.
    if (cellClass)
        m_registeredClasses[reuseIdentifier] = cellClass;
    else
        m_registeredClasses.erase(reuseIdentifier);
}

// Gives back the cell pooled last under the identifier, or null when there is none, in which case
// the caller makes its own. The pool gives up its reference, so a cell is not handed out twice.
std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier)
{
    auto pool = m_reusePool.find(reuseIdentifier);
    if (pool == m_reusePool.end() || pool->second.empty())
        return nullptr;
    auto cell = std::move(pool->second.back());
    pool->second.pop_back();
    cell->prepareForReuse();
    return cell;
}

// Unlike the version without an index path, this one falls back to making a cell of the registered
// class, and throws when the pool is empty and no class is registered.
std::shared_ptr<UITableViewCell> UITableView::dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier,
                                                                                const IndexPathRef&)
{
    if (auto cell = dequeueReusableCellWithIdentifier(reuseIdentifier))
        return cell;
    auto registered = m_registeredClasses.find(reuseIdentifier);
    if (registered == m_registeredClasses.end())
        throw std::logic_error("UITableView: no cell class is registered for the reuse identifier \"" + reuseIdentifier
                               + "\"");
    return UITableViewCell::createAs(registered->second, UITableViewCellStyle::Default, reuseIdentifier);
}

void UITableView::enqueue(const std::shared_ptr<UITableViewCell>& cell)
{
    cell->removeFromSuperview();
    // A cell without an identifier is not pooled; the table merely lets go of it.
    if (cell->reuseIdentifier())
        m_reusePool[*cell->reuseIdentifier()].push_back(cell);
}

void UITableView::discardVisibleCells()
{
    for (const auto& [row, cell] : m_visibleCells)
        enqueue(cell);
    m_visibleCells.clear();
    // Headers have no reuse pool, so the delegate is asked for new views at the next layout.
    for (const auto& [section, header] : m_visibleHeaders)
        header->removeFromSuperview();
    m_visibleHeaders.clear();
}

// Counts the cells on screen and those waiting in the pools. It shows whether reuse works:
// scrolling should not make it grow with the number of rows.
size_t UITableView::numberOfCellsAlive() const
{
    size_t alive = m_visibleCells.size();
    for (const auto& [identifier, cells] : m_reusePool)
        alive += cells.size();
    return alive;
}

// Data and geometry ---------------------------------------------------------------------

CGFloat UITableView::Section::bottom() const
{
    // Relies on placeSections having run. With top 100, a header of 20 and two rows of 44, the
    // last row starts at 164, so rows end at 208; a footer of 10 gives 218. Without rows the
    // footer follows the header directly.
    CGFloat rowsEnd = rowTops.empty() ? top + headerHeight : rowTops.back() + rowHeights.back();
    return rowsEnd + footerHeight;
}

void UITableView::reloadData()
{
    // Inside a batch of updates the reload is only noted, so the geometry the batch works on is
    // not replaced midway.
    if (m_updates.depth > 0) {
        m_updates.reloaded = true;
        return;
    }
    // This clears m_needsReload, so the next layout won't discard the cells; that is why it is
    // done here.
    loadGeometry();
    discardVisibleCells();
    // These three are positions in the old data and could point at other rows, or none, in the
    // new.
    m_selectedRow.reset();
    m_confirmationRow.reset();
    m_draggedRow.reset();
    setNeedsLayout();
}

void UITableView::loadGeometry()
{
    // Cleared before the source and delegate are called: if one of them asks the table for its
    // geometry, sectionAt would otherwise start loading again from within.
    m_needsReload = false;
    auto source = dataSource();
    auto delegate = tableDelegate();
    UITableView* self = this;
    // No source means no sections; a source that doesn't give a number of sections has one.
    long sections = 0;
    if (source)
        sections = answers(source, sel::numberOfSectionsInTableView) ? objc::send(source, sel::numberOfSectionsInTableView, self)
                                                                      : 1;
    bool grouped = m_style == UITableViewStyle::Grouped;
    // A height set on the table wins, even zero; otherwise a grouped table has a standard header
    // height and a plain one has none.
    CGFloat defaultHeader = m_sectionHeaderHeight >= 0 ? m_sectionHeaderHeight : grouped ? kGroupedSectionHeaderHeight : 0;
    CGFloat defaultFooter = m_sectionFooterHeight >= 0 ? m_sectionFooterHeight : 0;
    bool rowHeights = answers(delegate, sel::tableView_heightForRowAtIndexPath);
    // Starts from empty sections, so nothing of the old geometry survives. A negative count is
    // treated as zero.
    m_sections.assign(static_cast<size_t>(std::max(0L, sections)), Section{});
    for (long s = 0; s < sections; ++s) {
        Section& section = m_sections[static_cast<size_t>(s)];
        long rows = answers(source, sel::tableView_numberOfRowsInSection)
            ? objc::send(source, sel::tableView_numberOfRowsInSection, self, s)
            : 0;
        section.headerHeight = answers(delegate, sel::tableView_heightForHeaderInSection)
            ? objc::send(delegate, sel::tableView_heightForHeaderInSection, self, s)
            : defaultHeader;
        section.footerHeight = answers(delegate, sel::tableView_heightForFooterInSection)
            ? objc::send(delegate, sel::tableView_heightForFooterInSection, self, s)
            : defaultFooter;
        section.rowHeights.resize(static_cast<size_t>(std::max(0L, rows)), m_rowHeight);
        // The delegate is asked about each row, on screen or not, because the content height needs
        // them all. Negative answers become 0, so that these heights keep rowTops ascending for
        // the binary search in rowsIn.
        if (rowHeights)
            for (long r = 0; r < rows; ++r)
                section.rowHeights[static_cast<size_t>(r)] = std::max(
                    0.0, objc::send(delegate, sel::tableView_heightForRowAtIndexPath, self, NSIndexPath::indexPathForRow(r, s)));
    }
    placeSections();
}

// Turns stored heights into positions without asking the delegate. With a 50 high table header, a
// section header of 28 and rows of 44, the section's top is 50, its rows start at 78 and 122, and
// the next section starts at 166 plus the footer.
void UITableView::placeSections()
{
    CGFloat y = m_tableHeaderView ? m_tableHeaderView->frame().size.height : 0;
    m_sectionsTop = y;
    for (Section& section : m_sections) {
        section.top = y;
        y += section.headerHeight;
        section.rowTops.resize(section.rowHeights.size());
        for (size_t r = 0; r < section.rowHeights.size(); ++r) {
            section.rowTops[r] = y;
            y += section.rowHeights[r];
        }
        y += section.footerHeight;
    }
}

CGFloat UITableView::contentHeight() const
{
    // Without sections the content ends just below the table header view.
    CGFloat sectionsEnd = m_sections.empty() ? m_sectionsTop : m_sections.back().bottom();
    return sectionsEnd + (m_tableFooterView ? m_tableFooterView->frame().size.height : 0);
}

const UITableView::Section* UITableView::sectionAt(long section) const
{
    // Geometry is loaded lazily, even from const queries. The pointer returned holds only until
    // the next load, which replaces the sections.
    if (m_needsReload)
        const_cast<UITableView*>(this)->loadGeometry();
    if (section < 0 || section >= static_cast<long>(m_sections.size()))
        return nullptr;
    return &m_sections[static_cast<size_t>(section)];
}

long UITableView::numberOfSections() const
{
    if (m_needsReload)
        const_cast<UITableView*>(this)->loadGeometry();
    return static_cast<long>(m_sections.size());
}

long UITableView::numberOfRowsInSection(long section) const
{
    const Section* s = sectionAt(section);
    return s ? static_cast<long>(s->rowHeights.size()) : 0;
}

CGRect UITableView::rectForRowAtIndexPath(const NSIndexPath& indexPath) const
{
    const Section* s = sectionAt(indexPath.section());
    // A row that doesn't exist gives an empty rectangle, which scrollToRowAtIndexPath takes as
    // "nothing to show".
    if (!s || indexPath.row() < 0 || indexPath.row() >= static_cast<long>(s->rowTops.size()))
        return CGRectZero;
    auto r = static_cast<size_t>(indexPath.row());
    return CGRectMake(0, s->rowTops[r], bounds().size.width, s->rowHeights[r]);
}

CGRect UITableView::rectForHeaderInSection(long section) const
{
    const Section* s = sectionAt(section);
    return s ? CGRectMake(0, s->top, bounds().size.width, s->headerHeight) : CGRectZero;
}

std::vector<UITableView::RowKey> UITableView::rowsIn(const CGRect& rect) const
{
    std::vector<RowKey> rows;
    // Edges that merely touch don't count: a row ending exactly at top, or starting exactly at
    // bottom, is left out.
    CGFloat top = CGRectGetMinY(rect), bottom = CGRectGetMaxY(rect);
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const Section& section = m_sections[s];
        if (section.rowTops.empty() || section.bottom() <= top || section.top >= bottom)
            continue;
        // The first row whose bottom lies below the top edge.
        auto first = std::upper_bound(section.rowTops.begin(), section.rowTops.end(), top) - section.rowTops.begin();
        // With rows starting at 0, 44 and 88 and a top of 50, the search finds index 2, so the
        // scan starts at row 1, which covers 44 to 88. Rows of zero height are passed over, so no
        // cell is made for them.
        size_t r = first > 0 ? static_cast<size_t>(first - 1) : 0;
        for (; r < section.rowTops.size() && section.rowTops[r] < bottom; ++r)
            if (section.rowTops[r] + section.rowHeights[r] > top && section.rowHeights[r] > 0)
                rows.emplace_back(static_cast<long>(s), static_cast<long>(r));
    }
    return rows;
}

IndexPathRef UITableView::indexPathForRowAtPoint(CGPoint point) const
{
    // rowsIn reads the sections as they stand, so a pending load has to happen first.
    if (m_needsReload)
        const_cast<UITableView*>(this)->loadGeometry();
    // A sliver this thin gives a point on a boundary to the lower row: at y = 44 the row ending
    // there is out and the one starting there is in. A point over a header or footer finds no row.
    auto rows = rowsIn(CGRectMake(point.x, point.y, 1, 0.001));
    if (rows.empty() || point.x < 0 || point.x >= bounds().size.width)
        return nullptr;
    return NSIndexPath::indexPathForRow(rows.front().second, rows.front().first);
}

// Compares addresses among the cells on screen, so a pooled cell gives null. Keys hold the section
// first, while indexPathForRow takes the row first.
IndexPathRef UITableView::indexPathForCell(const UITableViewCell* cell) const
{
    for (const auto& [row, visible] : m_visibleCells)
        if (visible.get() == cell)
            return NSIndexPath::indexPathForRow(row.second, row.first);
    return nullptr;
}

std::shared_ptr<UITableViewCell> UITableView::cellForRowAtIndexPath(const NSIndexPath& indexPath) const
{
    // Only looks among the cells on screen; a row elsewhere gives null and the data source is not
    // asked.
    auto it = m_visibleCells.find({indexPath.section(), indexPath.row()});
    return it == m_visibleCells.end() ? nullptr : it->second;
}

std::vector<std::shared_ptr<UITableViewCell>> UITableView::visibleCells() const
{
    std::vector<std::shared_ptr<UITableViewCell>> cells;
    for (const auto& [row, cell] : m_visibleCells)
        cells.push_back(cell);
    return cells;
}

std::vector<IndexPathRef> UITableView::indexPathsForVisibleRows() const
{
    std::vector<IndexPathRef> paths;
    for (const auto& [row, cell] : m_visibleCells)
        paths.push_back(NSIndexPath::indexPathForRow(row.second, row.first));
    return paths;
}

void UITableView::scrollToRowAtIndexPath(const NSIndexPath& indexPath, bool animated)
{
    // Comes before contentHeight because it loads pending geometry, which contentHeight does not
    // do.
    CGRect rect = rectForRowAtIndexPath(indexPath);
    if (rect.size.height > 0) {
        // Scrolling clamps to the content size, and before the next layout that may still be the
        // size of the old data.
        setContentSize({bounds().size.width, contentHeight()});
        scrollRectToVisible(rect, animated);
    }
}

// Layout ----------------------------------------------------------------------------------

void UITableView::layoutTable()
{
    // A pending reload also drops the cells, since they show the old data. Unlike reloadData it
    // leaves the selection alone.
    if (m_needsReload) {
        loadGeometry();
        discardVisibleCells();
    } else {
        // Picks up a changed height of the table header view without asking the delegate for row
        // heights again.
        placeSections();
    }
    CGFloat width = bounds().size.width;
    // Being part of layout, this relies on setContentSize ignoring an equal size; otherwise each
    // pass would ask for another.
    setContentSize({width, contentHeight()});
    if (m_tableHeaderView)
        m_tableHeaderView->setFrame(CGRectMake(0, 0, width, m_tableHeaderView->frame().size.height));
    if (m_tableFooterView) {
        CGFloat top = m_sections.empty() ? m_sectionsTop : m_sections.back().bottom();
        m_tableFooterView->setFrame(CGRectMake(0, top, width, m_tableFooterView->frame().size.height));
    }
    // The bounds' origin is the content offset, so this is the visible window in content
    // coordinates.
    CGRect visible = bounds();
    layoutRows(visible);
    layoutSectionHeaders(visible);
}

void UITableView::layoutRows(const CGRect& visible)
{
    auto wanted = rowsIn(visible);
    // The dragged row keeps its cell even when its place has scrolled out of view, or the cell
    // under the finger would be pooled.
    if (m_draggedRow && std::find(wanted.begin(), wanted.end(), *m_draggedRow) == wanted.end())
        wanted.push_back(*m_draggedRow);
    // The dragged row was added at the end, and binary_search needs sorted keys.
    std::sort(wanted.begin(), wanted.end());
    // Cells that left the window are pooled before new ones are requested, so the data source can
    // reuse them in this same pass.
    for (auto it = m_visibleCells.begin(); it != m_visibleCells.end();) {
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        if (m_confirmationRow == it->first)
            m_confirmationRow.reset();
        enqueue(it->second);
        it = m_visibleCells.erase(it);
    }
    auto source = dataSource();
    UITableView* self = this;
    CGFloat width = visible.size.width;
    for (const RowKey& row : wanted) {
        auto found = m_visibleCells.find(row);
        std::shared_ptr<UITableViewCell> cell;
        if (found != m_visibleCells.end()) {
            cell = found->second;
        } else {
            if (!answers(source, sel::tableView_cellForRowAtIndexPath))
                return;
            cell = objc::send(source, sel::tableView_cellForRowAtIndexPath, self,
                              NSIndexPath::indexPathForRow(row.second, row.first));
            // A row without a cell stays blank and is asked for again at the next layout.
            if (!cell)
                continue;
            m_visibleCells[row] = cell;
            // Placed behind the other subviews, so section headers stay in front of rows.
            insertSubviewAtIndex(cell, 0);
            configureCell(*cell, row);
            // Not animated: a cell scrolling in should already look as the current mode demands.
            cell->setEditing(m_editing, false);
        }
        // Its position follows the finger, so layout must not put it back in its slot.
        if (row == m_draggedRow)
            continue;
        const Section& section = m_sections[static_cast<size_t>(row.first)];
        auto r = static_cast<size_t>(row.second);
        cell->setFrame(CGRectMake(0, section.rowTops[r], width, section.rowHeights[r]));
    }
}

void UITableView::layoutSectionHeaders(const CGRect& visible)
{
    auto delegate = tableDelegate();
    bool gives = answers(delegate, sel::tableView_viewForHeaderInSection);
    UITableView* self = this;
    for (long s = 0; s < static_cast<long>(m_sections.size()); ++s) {
        const Section& section = m_sections[static_cast<size_t>(s)];
        CGRect rect = CGRectMake(0, section.top, visible.size.width, section.headerHeight);
        // A header needs a delegate that supplies views, a height above zero and a place in the
        // window. It is laid at its section's top and scrolls away with it.
        bool shows = gives && section.headerHeight > 0 && CGRectIntersectsRect(rect, visible);
        auto current = m_visibleHeaders.find(s);
        if (!shows) {
            if (current != m_visibleHeaders.end()) {
                current->second->removeFromSuperview();
                m_visibleHeaders.erase(current);
            }
            continue;
        }
        // The view is asked for once, when the header comes into the window, and kept until it
        // leaves.
        if (current == m_visibleHeaders.end()) {
            auto header = objc::send(delegate, sel::tableView_viewForHeaderInSection, self, s);
            if (!header)
                continue;
            current = m_visibleHeaders.emplace(s, header).first;
            addSubview(header);
        }
        current->second->setFrame(rect);
    }
}

// Brings a cell in line with the table's state for its row. It runs for new cells and again when
// the editing mode or the separators change, so it must be repeatable on the same cell.
void UITableView::configureCell(UITableViewCell& cell, const RowKey& row)
{
    // Rows count from 0: in a section of three, row 2 is the last, as 2 + 1 = 3.
    bool lastInSection = row.second + 1 == numberOfRowsInSection(row.first);
    bool separators = m_separatorStyle != UITableViewCellSeparatorStyle::None;
    // A grouped section's last row needs no line: the section ends there.
    cell.setSeparatorVisible(separators && !(lastInSection && m_style == UITableViewStyle::Grouped));
    cell.setSeparatorColor(m_separatorColor);
    cell.setShowsDeleteControl(editingStyleFor(row) == UITableViewCellEditingStyle::Delete && canEdit(row));
    cell.setShowsReorderControl(canMove(row));
    // A reused cell may still carry the selection of the row it showed before.
    bool selected = m_selectedRow == row;
    if (cell.isSelected() != selected)
        cell.setSelected(selected, false);
    // The handlers hold weak references so that they keep neither the table nor the cell alive.
    std::weak_ptr<UITableView> weakTable = selfTable();
    std::weak_ptr<UITableViewCell> weakCell = std::static_pointer_cast<UITableViewCell>(cell.shared_from_this());
    if (auto control = cell.editControl())
        control->setTapHandler([weakTable, weakCell] {
            auto table = weakTable.lock();
            auto cell = weakCell.lock();
            // The row is looked up when the tap comes, not stored beforehand, because the cell may
            // show another row by then. A cell no longer on screen gives no path and the tap does
            // nothing.
            if (auto path = table && cell ? table->indexPathForCell(cell.get()) : nullptr)
                table->showDeleteConfirmation({path->section(), path->row()});
        });
    if (auto grip = cell.reorderControl())
        grip->setDragHandler([weakTable, weakCell](UIPanGestureRecognizer& drag) {
            auto table = weakTable.lock();
            auto cell = weakCell.lock();
            if (table && cell)
                table->handleReorder(drag, cell);
        });
}

void UITableView::drawLayerContents(cairo_t* cr, const CGRect& bounds) const
{
    // A plain table without a footer view continues its separators below the last
    // row, one row height apart, down to its bottom edge.
    if (m_style != UITableViewStyle::Plain || m_tableFooterView || m_separatorStyle == UITableViewCellSeparatorStyle::None
        || m_rowHeight <= 0)
        return;
    CGFloat y = m_sections.empty() ? m_sectionsTop : m_sections.back().bottom();
    cairo_set_source_rgba(cr, m_separatorColor.red, m_separatorColor.green, m_separatorColor.blue, m_separatorColor.alpha);
    // With sections ending at 132 and rows of 44, lines end at 176, 220 and so on. The step must
    // be positive for the loop to end, which the test above ensures.
    for (y += m_rowHeight; y - m_rowHeight < CGRectGetMaxY(bounds); y += m_rowHeight) {
        if (y < CGRectGetMinY(bounds))
            continue;
        cairo_rectangle(cr, UITableViewCell::kLayoutMargin, y - UITableViewCell::kSeparatorThickness,
                        bounds.size.width - UITableViewCell::kLayoutMargin, UITableViewCell::kSeparatorThickness);
    }
    // The rectangles were gathered into one path, so a single fill paints them all.
    cairo_fill(cr);
}
