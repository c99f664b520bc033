// Selection, editing mode, swipe to delete and reordering by the grip.

#include "platform/ui/tables/UITableView.h"

#include "platform/ui/tables/UITableViewCellControls.h"

#include <algorithm>
#include <cmath>

namespace {

// A null object counts as one that doesn't answer, so a table without a delegate or data source
// takes the same default path as one whose delegate lacks the method.
template <typename Signature>
bool answers(const std::shared_ptr<objc::Object>& object, const objc::TypedSelector<Signature>& selector)
{
    return object && objc::respondsToSelector(object.get(), selector.sel());
}

// A swipe shorter than this springs back.
constexpr CGFloat kSwipeToRevealDistance = 30;

} // namespace

// Selection -------------------------------------------------------------------------------

IndexPathRef UITableView::indexPathForSelectedRow() const
{
    // A row key holds the section first and the row second, while indexPathForRow takes the row
    // first, hence the swapped order here and in the other conversions.
    return m_selectedRow ? NSIndexPath::indexPathForRow(m_selectedRow->second, m_selectedRow->first) : nullptr;
}

// At most one row is selected: the old one is cleared first, and a null path stops there, leaving
// nothing selected. The key is kept even when the row has no visible cell; only visible cells are
// restyled. The delegate isn't told from here, handleTap does that.
void UITableView::selectRowAtIndexPath(const IndexPathRef& indexPath, bool animated)
{
    if (m_selectedRow)
        if (auto it = m_visibleCells.find(*m_selectedRow); it != m_visibleCells.end())
            it->second->setSelected(false, animated);
    m_selectedRow.reset();
    if (!indexPath)
        return;
    m_selectedRow = RowKey{indexPath->section(), indexPath->row()};
    if (auto it = m_visibleCells.find(*m_selectedRow); it != m_visibleCells.end())
        it->second->setSelected(true, animated);
}

// The cell loses its selected look whichever row is given, but the remembered selection is dropped
// only when it is this very row.
void UITableView::deselectRowAtIndexPath(const IndexPathRef& indexPath, bool animated)
{
    if (!indexPath)
        return;
    RowKey row{indexPath->section(), indexPath->row()};
    if (auto it = m_visibleCells.find(row); it != m_visibleCells.end())
        it->second->setSelected(false, animated);
    if (m_selectedRow == row)
        m_selectedRow.reset();
}

std::optional<UITableView::RowKey> UITableView::rowAt(CGPoint point) const
{
    auto path = indexPathForRowAtPoint(point);
    if (!path)
        return std::nullopt;
    return RowKey{path->section(), path->row()};
}

// The delegate is told last, when m_selectedRow already holds the new row, so a handler that asks
// indexPathForSelectedRow gets the tapped one.
void UITableView::handleTap(UITapGestureRecognizer& tap)
{
    if (tap.state() != UIGestureRecognizerState::Recognized)
        return;
    // A tap anywhere else puts a shown delete confirmation away, and does only that.
    if (m_confirmationRow) {
        hideDeleteConfirmation();
        return;
    }
    auto row = rowAt(tap.locationInView(this));
    if (!row || m_editing || !m_allowsSelection)
        return;
    auto path = NSIndexPath::indexPathForRow(row->second, row->first);
    selectRowAtIndexPath(path, false);
    auto delegate = tableDelegate();
    if (answers(delegate, sel::tableView_didSelectRowAtIndexPath))
        objc::send(delegate, sel::tableView_didSelectRowAtIndexPath, this, path);
}

// Editing -----------------------------------------------------------------------------------

void UITableView::setEditing(bool editing, bool animated)
{
    // Goes out as a message, so the implementation that the object's class has registered for the
    // selector does the work.
    objc::send(this, sel::setEditing_animated, editing, animated);
}

// Without an answer from the delegate a row is deletable. The selector carries a plain long, which
// is cast back to the enum without a range check.
UITableViewCellEditingStyle UITableView::editingStyleFor(const RowKey& row) const
{
    auto delegate = tableDelegate();
    if (!answers(delegate, sel::tableView_editingStyleForRowAtIndexPath))
        return UITableViewCellEditingStyle::Delete;
    // The selectors take a mutable table, though asking the question changes nothing in this
    // method.
    auto* self = const_cast<UITableView*>(this);
    return static_cast<UITableViewCellEditingStyle>(objc::send(
        delegate, sel::tableView_editingStyleForRowAtIndexPath, self, NSIndexPath::indexPathForRow(row.second, row.first)));
}

// An explicit answer from the data source decides. Failing that, a row counts as editable exactly
// when the data source can commit an edit.
bool UITableView::canEdit(const RowKey& row) const
{
    auto source = dataSource();
    auto* self = const_cast<UITableView*>(this);
    if (answers(source, sel::tableView_canEditRowAtIndexPath))
        return objc::send(source, sel::tableView_canEditRowAtIndexPath, self,
                          NSIndexPath::indexPathForRow(row.second, row.first));
    return answers(source, sel::tableView_commitEditingStyle_forRowAtIndexPath);
}

// Here the move method is the precondition: without it no row can move, even if the data source
// answers canMoveRowAtIndexPath with true. With it, rows are movable unless that answer says no.
bool UITableView::canMove(const RowKey& row) const
{
    auto source = dataSource();
    if (!answers(source, sel::tableView_moveRowAtIndexPath_toIndexPath))
        return false;
    auto* self = const_cast<UITableView*>(this);
    if (answers(source, sel::tableView_canMoveRowAtIndexPath))
        return objc::send(source, sel::tableView_canMoveRowAtIndexPath, self,
                          NSIndexPath::indexPathForRow(row.second, row.first));
    return true;
}

IndexPathRef UITableView::indexPathOfDeleteConfirmation() const
{
    return m_confirmationRow ? NSIndexPath::indexPathForRow(m_confirmationRow->second, m_confirmationRow->first) : nullptr;
}

// Any earlier confirmation is closed first, so one row at most shows it. For a row without a
// visible cell nothing is shown and m_confirmationRow stays empty.
void UITableView::showDeleteConfirmation(const RowKey& row)
{
    hideDeleteConfirmation();
    auto it = m_visibleCells.find(row);
    if (it == m_visibleCells.end())
        return;
    std::string title = "删除";
    auto delegate = tableDelegate();
    if (answers(delegate, sel::tableView_titleForDeleteConfirmationButtonForRowAtIndexPath))
        title = objc::send(delegate, sel::tableView_titleForDeleteConfirmationButtonForRowAtIndexPath, this,
                           NSIndexPath::indexPathForRow(row.second, row.first));
    // The handler is handed to the cell, so it holds table and cell weakly and doesn't keep either
    // alive. It looks the row up when it runs, because the cell may by then stand for another row
    // than at the time of showing; a cell without a row deletes nothing.
    std::weak_ptr<UITableView> weakTable = selfTable();
    std::weak_ptr<UITableViewCell> weakCell = it->second;
    it->second->showDeleteConfirmation(title, [weakTable, weakCell] {
        auto table = weakTable.lock();
        auto cell = weakCell.lock();
        if (auto path = table && cell ? table->indexPathForCell(cell.get()) : nullptr)
            table->commitDeletion({path->section(), path->row()});
    });
    m_confirmationRow = row;
}

// The key is cleared even when its cell is no longer visible, otherwise later taps and swipes
// would still be spent on closing it.
void UITableView::hideDeleteConfirmation()
{
    if (!m_confirmationRow)
        return;
    if (auto it = m_visibleCells.find(*m_confirmationRow); it != m_visibleCells.end())
        it->second->hideDeleteConfirmation();
    m_confirmationRow.reset();
}

// The confirmation goes away before the data source is called, while the key still names the same
// cell; the call may change the rows. The table removes nothing itself here.
void UITableView::commitDeletion(const RowKey& row)
{
    hideDeleteConfirmation();
    auto source = dataSource();
    if (answers(source, sel::tableView_commitEditingStyle_forRowAtIndexPath))
        objc::send(source, sel::tableView_commitEditingStyle_forRowAtIndexPath, this,
                   static_cast<long>(UITableViewCellEditingStyle::Delete), NSIndexPath::indexPathForRow(row.second, row.first));
}

// Swipe to delete ---------------------------------------------------------------------------

bool UITableView::gestureRecognizerShouldBegin(const UIGestureRecognizer& recognizer) const
{
    if (&recognizer != m_swipe.get())
        return UIScrollView::gestureRecognizerShouldBegin(recognizer);
    CGPoint moved = m_swipe->translationInView(nullptr);
    // The swipe must be more sideways than vertical: a movement of (-12, 5) passes, (-8, 8)
    // doesn't and is left to vertical scrolling.
    if (m_editing || std::abs(moved.x) <= std::abs(moved.y))
        return false;
    if (m_confirmationRow)
        return true; // any sideways swipe puts the confirmation away
    // Subtracting the movement gives the point where the finger went down: now at (200, 100) after
    // moving (-12, 3), it started at (212, 97). The row under that point is the one meant.
    CGPoint here = m_swipe->locationInView(this);
    auto row = rowAt({here.x - moved.x, here.y - moved.y});
    return moved.x < 0 && row && canEdit(*row) && editingStyleFor(*row) == UITableViewCellEditingStyle::Delete;
}

void UITableView::handleSwipe(UIPanGestureRecognizer& swipe)
{
    CGPoint moved = swipe.translationInView(nullptr);
    switch (swipe.state()) {
    case UIGestureRecognizerState::Began: {
        CGPoint here = swipe.locationInView(this);
        // With a confirmation showing, no row is remembered, so this swipe can only close it and
        // never opens another.
        m_swipeRow = m_confirmationRow ? std::nullopt : rowAt({here.x - moved.x, here.y - moved.y});
        break;
    }
    case UIGestureRecognizerState::Ended:
        // Only the total movement at release counts: -30 reveals the confirmation, -29 does not.
        if (m_confirmationRow)
            hideDeleteConfirmation();
        else if (m_swipeRow && moved.x <= -kSwipeToRevealDistance)
            showDeleteConfirmation(*m_swipeRow);
        m_swipeRow.reset();
        break;
    case UIGestureRecognizerState::Cancelled:
        m_swipeRow.reset();
        break;
    default:
        break;
    }
}

// Reordering ------------------------------------------------------------------------------------

void UITableView::handleReorder(UIPanGestureRecognizer& drag, const std::shared_ptr<UITableViewCell>& cell)
{
    switch (drag.state()) {
    case UIGestureRecognizerState::Began: {
        auto path = indexPathForCell(cell.get());
        if (!path)
            return;
        m_draggedRow = RowKey{path->section(), path->row()};
        // The translation is measured from the start of the drag, so each step adds it to this
        // fixed top instead of to the cell's current one, which would count earlier movement
        // twice.
        m_dragStartTop = cell->frame().origin.y;
        // Keeps the dragged cell drawn above the rows it passes over.
        bringSubviewToFront(cell);
        [[fallthrough]];
    }
    case UIGestureRecognizerState::Changed: {
        if (!m_draggedRow)
            return;
        const Section& section = m_sections[static_cast<size_t>(m_draggedRow->first)];
        CGFloat top = m_dragStartTop + drag.translationInView(this).y;
        // The row stays within its own section. With row tops 0, 44 and 88, a top of -10 becomes 0
        // and 100 becomes 88. The list can't be empty here, as it holds the dragged row.
        top = std::clamp(top, section.rowTops.front(), section.rowTops.back());
        CGRect frame = cell->frame();
        frame.origin.y = top;
        cell->setFrame(frame);
        break;
    }
    case UIGestureRecognizerState::Ended: {
        if (!m_draggedRow)
            return;
        // The key is copied and the drag ended before the data source is called, so nothing that
        // call sets off finds a drag still running.
        RowKey from = *m_draggedRow;
        m_draggedRow.reset();
        // The drop lands on the row whose place holds the dragged row's middle.
        const Section& section = m_sections[static_cast<size_t>(from.first)];
        CGFloat middle = cell->frame().origin.y + cell->frame().size.height / 2;
        // With tops 0, 44 and 88 and a height of 44, row 0 dropped at top 30 has its middle at 52;
        // 44 is passed and 88 is not, so it lands on row 1.
        long to = 0;
        while (to + 1 < static_cast<long>(section.rowTops.size()) && section.rowTops[static_cast<size_t>(to + 1)] <= middle)
            ++to;
        RowKey destination{from.first, to};
        if (destination != from) {
            auto source = dataSource();
            objc::send(source, sel::tableView_moveRowAtIndexPath_toIndexPath, this,
                       NSIndexPath::indexPathForRow(from.second, from.first),
                       NSIndexPath::indexPathForRow(destination.second, destination.first));
            // The data source hears of the move first, then the table rearranges its own heights
            // and cells to match without a reload.
            moveRow(from, destination);
        }
        setNeedsLayout();
        break;
    }
    // The data source was not told anything yet, so forgetting the row and asking for layout is
    // enough.
    case UIGestureRecognizerState::Cancelled:
        m_draggedRow.reset();
        setNeedsLayout();
        break;
    default:
        break;
    }
}

// Both keys must lie in the same section, since only from's section is used. The destination is an
// index in the finished order.
void UITableView::moveRow(const RowKey& from, const RowKey& to)
{
    Section& section = m_sections[static_cast<size_t>(from.first)];
    CGFloat height = section.rowHeights[static_cast<size_t>(from.second)];
    // Erasing first makes the destination index fit: heights 40, 50, 60 with row 0 moved to 2
    // become 50, 60 and then 50, 60, 40.
    section.rowHeights.erase(section.rowHeights.begin() + from.second);
    section.rowHeights.insert(section.rowHeights.begin() + to.second, height);
    placeSections();
    // The rows between the two places shift by one towards the vacated place.
    auto moved = [&](long row) {
        if (row == from.second)
            return to.second;
        // Moving row 1 to 3 turns 2 into 1 and 3 into 2, while 0 and 4 keep their numbers; moving
        // 3 to 1 shifts 1 and 2 up by one.
        if (from.second < to.second && row > from.second && row <= to.second)
            return row - 1;
        if (to.second < from.second && row >= to.second && row < from.second)
            return row + 1;
        return row;
    };
    // A fresh map is filled because rekeying in place would overwrite cells: row 2's cell would
    // land on key 1 while row 1's is still there.
    std::map<RowKey, std::shared_ptr<UITableViewCell>> cells;
    for (auto& [row, cell] : m_visibleCells)
        cells[row.first == from.first ? RowKey{row.first, moved(row.second)} : row] = std::move(cell);
    m_visibleCells = std::move(cells);
    // The selection follows its row to the new number.
    if (m_selectedRow && m_selectedRow->first == from.first)
        m_selectedRow->second = moved(m_selectedRow->second);
}
