// Batch updates: insertions and deletions checked against the data source's counts.

#include "platform/ui/tables/UITableView.h"

#include <algorithm>
#include <stdexcept>
#include <string>

namespace {

// How long inserted and deleted rows take to settle.
constexpr double kUpdateAnimationDuration = 0.3;

// A path listed twice counts twice, which the row arithmetic in applyUpdates then reflects.
long countIn(const std::vector<IndexPathRef>& paths, long section)
{
    return std::count_if(paths.begin(), paths.end(), [&](const IndexPathRef& p) { return p->section() == section; });
}

[[noreturn]] void invalidUpdate(const std::string& reason)
{
    throw std::logic_error("UITableView: invalid update: " + reason);
}

} // namespace

// Calls nest, and only the outermost one takes the snapshot of row counts that applyUpdates later
// checks against. It must therefore run before the data source changes its rows.
void UITableView::beginUpdates()
{
    if (m_updates.depth++ > 0)
        return;
    // A pending reload is settled first; otherwise the snapshot would be taken from outdated
    // sections.
    if (m_needsReload)
        loadGeometry();
    m_updates.reloaded = false;
    m_updates.inserted.clear();
    m_updates.deleted.clear();
    m_updates.rowCountsBefore.clear();
    for (const Section& section : m_sections)
        m_updates.rowCountsBefore.push_back(static_cast<long>(section.rowHeights.size()));
}

// Each call closes one level, and the recorded changes are applied only when the outermost level
// closes.
void UITableView::endUpdates()
{
    if (m_updates.depth == 0)
        invalidUpdate("endUpdates without beginUpdates");
    if (--m_updates.depth > 0)
        return;
    applyUpdates();
}

void UITableView::performBatchUpdates(const std::function<void()>& updates, std::function<void(bool)> completion)
{
    beginUpdates();
    try {
        if (updates)
            updates();
    } catch (...) {
        // Abandons every open level at once, so the recorded changes are not applied; the next
        // beginUpdates starts with cleared lists.
        m_updates.depth = 0;
        throw;
    }
    endUpdates();
    // The animation body is empty: it serves to run the completion by way of the animation's own
    // timing. If endUpdates throws, this point isn't reached.
    if (completion)
        UIView::animateWithDuration(kUpdateAnimationDuration, [] {}, std::move(completion));
}

// The member pointer picks the inserted or the deleted list. Outside a batch the call opens and
// closes one of its own, so the change is applied before it returns. Null paths are skipped.
void UITableView::recordUpdate(std::vector<IndexPathRef> PendingUpdates::*list, const std::vector<IndexPathRef>& indexPaths)
{
    bool implicit = m_updates.depth == 0;
    if (implicit)
        beginUpdates();
    for (const auto& path : indexPaths)
        if (path)
            (m_updates.*list).push_back(path);
    if (implicit)
        endUpdates();
}

void UITableView::insertRowsAtIndexPaths(const std::vector<IndexPathRef>& indexPaths, UITableViewRowAnimation)
{
    recordUpdate(&PendingUpdates::inserted, indexPaths);
}

void UITableView::deleteRowsAtIndexPaths(const std::vector<IndexPathRef>& indexPaths, UITableViewRowAnimation)
{
    recordUpdate(&PendingUpdates::deleted, indexPaths);
}

void UITableView::reloadRowsAtIndexPaths(const std::vector<IndexPathRef>& indexPaths, UITableViewRowAnimation)
{
    // A reloaded row is deleted and inserted at once: its count does not change.
    recordUpdate(&PendingUpdates::deleted, indexPaths);
    recordUpdate(&PendingUpdates::inserted, indexPaths);
}

void UITableView::applyUpdates()
{
    // The pending state is taken out and reset before anything can throw or call back, so a failed
    // update leaves no open batch behind.
    PendingUpdates updates = std::move(m_updates);
    m_updates = {};
    // A full reload replaces the row-by-row changes, so they are dropped without being checked.
    if (updates.reloaded) {
        reloadData();
        return;
    }
    const auto& before = updates.rowCountsBefore;
    auto sectionsBefore = static_cast<long>(before.size());
    // Deleted paths use the numbering from before the update, so they are checked against the
    // snapshot.
    for (const auto& path : updates.deleted)
        if (path->section() >= sectionsBefore || path->row() < 0 || path->row() >= before[static_cast<size_t>(path->section())])
            invalidUpdate("attempt to delete row " + std::to_string(path->row()) + " from section "
                          + std::to_string(path->section()) + ", which holds "
                          + (path->section() < sectionsBefore ? std::to_string(before[static_cast<size_t>(path->section())])
                                                              : std::string("no")) + " rows before the update");
    // From here on m_sections describes the new state; the old counts survive only in the
    // snapshot.
    loadGeometry();
    auto sectionsAfter = static_cast<long>(m_sections.size());
    if (sectionsAfter != sectionsBefore)
        invalidUpdate("the number of sections after the update (" + std::to_string(sectionsAfter)
                      + ") must equal the number before it (" + std::to_string(sectionsBefore) + ")");
    // Five rows with two inserted and one deleted must now be six; any other count from the data
    // source throws.
    for (long s = 0; s < sectionsAfter; ++s) {
        long after = numberOfRowsInSection(s);
        long inserted = countIn(updates.inserted, s), deleted = countIn(updates.deleted, s);
        if (after != before[static_cast<size_t>(s)] + inserted - deleted)
            invalidUpdate("the number of rows in section " + std::to_string(s) + " after the update ("
                          + std::to_string(after) + ") must equal the number before it ("
                          + std::to_string(before[static_cast<size_t>(s)]) + "), plus " + std::to_string(inserted)
                          + " inserted and minus " + std::to_string(deleted) + " deleted");
    }
    // Inserted paths use the numbering after the update, so they are checked against the new
    // counts.
    for (const auto& path : updates.inserted)
        if (path->section() >= sectionsAfter || path->row() < 0 || path->row() >= numberOfRowsInSection(path->section()))
            invalidUpdate("attempt to insert row " + std::to_string(path->row()) + " into section "
                          + std::to_string(path->section()) + ", which holds "
                          + std::to_string(numberOfRowsInSection(path->section())) + " rows after the update");
    // Cells, selection and confirmation are keyed by the old row numbers, so all of them are
    // dropped and layout is requested.
    discardVisibleCells();
    m_selectedRow.reset();
    m_confirmationRow.reset();
    setNeedsLayout();
}
