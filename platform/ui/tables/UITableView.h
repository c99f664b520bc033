#pragma once
// A table: rows in sections, scrolled vertically. The data source gives the counts
// and the cells, the delegate heights, header views and what a tap means; both are
// held weakly and asked only for the optional methods they answer
// (UITableViewProtocols.h).
//
// Counts and heights are read at reloadData (and at the first layout); cells are
// asked for only for the rows that come into view, and a cell that leaves the view
// goes back to the reuse pool of its identifier, so the cells alive stay about one
// screen's worth however long the table. The table's own "layoutSubviews" places
// the header view, the visible section headers and cells, and the footer view.
//
// Editing: in editing mode each row shows a delete control (when its editing style
// is delete) and, when the data source answers the move method, a reorder handle; a
// row dragged by its handle is moved once it is dropped. Out of editing mode a swipe
// to the left on a row that can be edited shows the delete confirmation without
// turning editing mode on; tapping it commits the deletion through the data source.
//
// Updates: insertions and deletions between beginUpdates and endUpdates (or inside
// performBatchUpdates) are checked against the data source's new counts; a count
// that does not add up throws std::logic_error naming the section and the numbers. A
// reloadData inside the batch settles the counts instead.

#include "platform/ui/UIEditing.h"
#include "platform/ui/UIGestureRecognizer.h"
#include "platform/ui/scrolling/UIScrollView.h"
#include "platform/ui/tables/NSIndexPath.h"
#include "platform/ui/tables/UITableViewCell.h"
#include "platform/ui/tables/UITableViewProtocols.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

enum class UITableViewStyle : long { Plain = 0, Grouped = 1 };
enum class UITableViewCellSeparatorStyle : long { None = 0, SingleLine = 1 };
enum class UITableViewRowAnimation : long { Fade = 0, Right, Left, Top, Bottom, None, Middle, Automatic = 100 };

class UITableView : public UIScrollView {
    NV_OBJC_CLASS(UITableView, UIScrollView)
public:
    static void registerMethods(objc::Class* cls);

    static constexpr CGFloat kDefaultRowHeight = 44;
    static constexpr CGFloat kGroupedSectionHeaderHeight = 35;

    // initWithFrame:style:
    static std::shared_ptr<UITableView> create(const CGRect& frame, UITableViewStyle style = UITableViewStyle::Plain);

    UITableView();

    UITableViewStyle style() const { return m_style; }

    std::shared_ptr<objc::Object> dataSource() const { return m_dataSource.lock(); }
    void setDataSource(const std::shared_ptr<objc::Object>& dataSource);
    std::shared_ptr<objc::Object> tableDelegate() const { return m_tableDelegate.lock(); }
    // The delegate is also the scroll view's delegate.
    void setTableDelegate(const std::shared_ptr<objc::Object>& delegate);

    CGFloat rowHeight() const { return m_rowHeight; }
    void setRowHeight(CGFloat height);
    CGFloat sectionHeaderHeight() const { return m_sectionHeaderHeight; }
    void setSectionHeaderHeight(CGFloat height);
    CGFloat sectionFooterHeight() const { return m_sectionFooterHeight; }
    void setSectionFooterHeight(CGFloat height);

    UITableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(UITableViewCellSeparatorStyle style);
    void setSeparatorStyle(long style) { setSeparatorStyle(static_cast<UITableViewCellSeparatorStyle>(style)); }
    const UIColor& separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(std::optional<UIColor> color);

    // Above the first section and below the last. With a footer view, however
    // empty, a plain table draws no placeholder separators under its last row.
    const std::shared_ptr<UIView>& tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<UIView> view);
    const std::shared_ptr<UIView>& tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(std::shared_ptr<UIView> view);

    // Reuse.
    void registerClass(objc::Class* cellClass, const std::string& reuseIdentifier);
    // A cell from the pool of the identifier, or null when none is free.
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier);
    // The same, making a cell of the registered class when none is free (a table
    // without a registered class for the identifier throws std::logic_error).
    std::shared_ptr<UITableViewCell> dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier,
                                                                       const IndexPathRef& indexPath);

    // Data.
    void reloadData();
    long numberOfSections() const;
    long numberOfRowsInSection(long section) const;
    CGRect rectForRowAtIndexPath(const NSIndexPath& indexPath) const;
    CGRect rectForHeaderInSection(long section) const;
    IndexPathRef indexPathForRowAtPoint(CGPoint point) const;
    IndexPathRef indexPathForCell(const UITableViewCell* cell) const;
    // The cell of a visible row, or null.
    std::shared_ptr<UITableViewCell> cellForRowAtIndexPath(const NSIndexPath& indexPath) const;
    std::vector<std::shared_ptr<UITableViewCell>> visibleCells() const;
    std::vector<IndexPathRef> indexPathsForVisibleRows() const;
    // The cells made so far and alive: visible ones and those waiting for reuse.
    size_t numberOfCellsAlive() const;
    void scrollToRowAtIndexPath(const NSIndexPath& indexPath, bool animated);

    // Selection.
    IndexPathRef indexPathForSelectedRow() const;
    void selectRowAtIndexPath(const IndexPathRef& indexPath, bool animated);
    void deselectRowAtIndexPath(const IndexPathRef& indexPath, bool animated);
    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }

    // Editing.
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing, bool animated = false);
    // The row whose delete confirmation shows, if any.
    IndexPathRef indexPathOfDeleteConfirmation() const;

    // Updates.
    void beginUpdates();
    void endUpdates();
    void performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion = nullptr);
    void insertRowsAtIndexPaths(const std::vector<IndexPathRef>& indexPaths, UITableViewRowAnimation animation);
    void deleteRowsAtIndexPaths(const std::vector<IndexPathRef>& indexPaths, UITableViewRowAnimation animation);
    void reloadRowsAtIndexPaths(const std::vector<IndexPathRef>& indexPaths, UITableViewRowAnimation animation);

    bool gestureRecognizerShouldBegin(const UIGestureRecognizer& recognizer) const override;
    void drawLayerContents(cairo_t* cr, const CGRect& bounds) const override;

private:
    struct Section {
        CGFloat top = 0;           // the section's header begins here
        CGFloat headerHeight = 0;
        CGFloat footerHeight = 0;
        std::vector<CGFloat> rowTops;  // in content coordinates
        std::vector<CGFloat> rowHeights;
        CGFloat bottom() const;
    };
    struct PendingUpdates {
        int depth = 0;
        bool reloaded = false;
        std::vector<long> rowCountsBefore;
        std::vector<IndexPathRef> inserted;
        std::vector<IndexPathRef> deleted;
    };
    using RowKey = std::pair<long, long>; // section, row

    // Geometry.
    void loadGeometry();
    void placeSections();
    CGFloat contentHeight() const;
    const Section* sectionAt(long section) const;
    std::vector<RowKey> rowsIn(const CGRect& rect) const;

    // Layout.
    void layoutTable();
    void layoutRows(const CGRect& visible);
    void layoutSectionHeaders(const CGRect& visible);
    void configureCell(UITableViewCell& cell, const RowKey& row);
    void enqueue(const std::shared_ptr<UITableViewCell>& cell);
    void discardVisibleCells();

    // Editing, swipe and reorder.
    UITableViewCellEditingStyle editingStyleFor(const RowKey& row) const;
    bool canEdit(const RowKey& row) const;
    bool canMove(const RowKey& row) const;
    void showDeleteConfirmation(const RowKey& row);
    void hideDeleteConfirmation();
    void commitDeletion(const RowKey& row);
    void handleTap(UITapGestureRecognizer& tap);
    void handleSwipe(UIPanGestureRecognizer& swipe);
    void handleReorder(UIPanGestureRecognizer& drag, const std::shared_ptr<UITableViewCell>& cell);
    void moveRow(const RowKey& from, const RowKey& to);
    std::optional<RowKey> rowAt(CGPoint point) const;

    // Updates.
    void recordUpdate(std::vector<IndexPathRef> PendingUpdates::*list, const std::vector<IndexPathRef>& indexPaths);
    void applyUpdates();

    std::shared_ptr<UITableView> selfTable();

    UITableViewStyle m_style = UITableViewStyle::Plain;
    std::weak_ptr<objc::Object> m_dataSource;
    std::weak_ptr<objc::Object> m_tableDelegate;
    CGFloat m_rowHeight = kDefaultRowHeight;
    CGFloat m_sectionHeaderHeight = -1; // -1: the style's default
    CGFloat m_sectionFooterHeight = -1;
    UITableViewCellSeparatorStyle m_separatorStyle = UITableViewCellSeparatorStyle::SingleLine;
    UIColor m_separatorColor = UIColor::opaqueSeparatorColor();
    std::shared_ptr<UIView> m_tableHeaderView;
    std::shared_ptr<UIView> m_tableFooterView;

    bool m_needsReload = true;
    std::vector<Section> m_sections;
    CGFloat m_sectionsTop = 0;

    std::map<std::string, objc::Class*> m_registeredClasses;
    std::map<std::string, std::vector<std::shared_ptr<UITableViewCell>>> m_reusePool;
    std::map<RowKey, std::shared_ptr<UITableViewCell>> m_visibleCells;
    std::map<long, std::shared_ptr<UIView>> m_visibleHeaders;

    std::optional<RowKey> m_selectedRow;
    bool m_allowsSelection = true;
    bool m_editing = false;
    std::optional<RowKey> m_confirmationRow;
    std::optional<RowKey> m_swipeRow;
    std::optional<RowKey> m_draggedRow;
    CGFloat m_dragStartTop = 0;

    PendingUpdates m_updates;
    std::shared_ptr<UITapGestureRecognizer> m_tap;
    std::shared_ptr<UIPanGestureRecognizer> m_swipe;
};
