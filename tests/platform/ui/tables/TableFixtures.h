/*
 * Holds the rows of a table as vectors of strings and answers the table through functions
 * registered on the runtime class. Each function receives a bare object, casts it back and works
 * on the public fields, so a test fills sections first and reads the counters and lists
 * afterwards. A deletion changes the strings before the table is told.
 */
#pragma once
// A data source and delegate for table tests: rows of text in sections, recording
// what the table asks and tells. The movable variant also answers the move method,
// which is what makes a table show reorder handles.

#include "platform/objc/Runtime.h"
#include "platform/ui/tables/UITableView.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace nv::test {

class TestRows : public NSObject {
    NV_OBJC_CLASS(TestRows, NSObject)
public:
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(sel::numberOfSectionsInTableView, [](objc::Object* self, SEL, UITableView*) {
            return static_cast<long>(rows(self).sections.size());
        });
        cls->addMethod(sel::tableView_numberOfRowsInSection, [](objc::Object* self, SEL, UITableView*, long section) {
            return static_cast<long>(rows(self).sections.at(static_cast<size_t>(section)).size());
        });
        cls->addMethod(sel::tableView_cellForRowAtIndexPath,
                       [](objc::Object* self, SEL, UITableView* table, IndexPathRef path) -> std::shared_ptr<UITableViewCell> {
                           auto& r = rows(self);
                           ++r.cellRequests;
                           // The queue gives null when it has no spare cell; just then one is made
                           // and counted, so cellsMade falls behind cellRequests once cells are
                           // reused.
                           auto cell = table->dequeueReusableCellWithIdentifier("row");
                           if (!cell) {
                               cell = UITableViewCell::create(UITableViewCellStyle::Default, "row");
                               ++r.cellsMade;
                           }
                           // Needed for reused cells too, which still carry another row's text.
                           cell->textLabel()->setText(r.text(*path));
                           return cell;
                       });
        cls->addMethod(sel::tableView_commitEditingStyle_forRowAtIndexPath,
                       [](objc::Object* self, SEL, UITableView* table, long style, IndexPathRef path) {
                           auto& r = rows(self);
                           // The text is noted while the path still points at the row. The string
                           // goes before deleteRowsAtIndexPaths, because the table must find one
                           // row fewer when it counts again: deleting row 1 of three leaves "Row
                           // 0" and "Row 2".
                           r.commits.emplace_back(style, r.text(*path));
                           r.sections[static_cast<size_t>(path->section())].erase(
                               r.sections[static_cast<size_t>(path->section())].begin() + path->row());
                           table->deleteRowsAtIndexPaths({path}, UITableViewRowAnimation::Fade);
                       });
        cls->addMethod(sel::tableView_didSelectRowAtIndexPath, [](objc::Object* self, SEL, UITableView*, IndexPathRef path) {
            rows(self).selected.push_back(rows(self).text(*path));
        });
    }

    std::string text(const NSIndexPath& path) const
    {
        // A path outside the data throws std::out_of_range instead of reading past the end.
        return sections.at(static_cast<size_t>(path.section())).at(static_cast<size_t>(path.row()));
    }

    std::vector<std::vector<std::string>> sections;
    int cellRequests = 0;
    int cellsMade = 0;
    std::vector<std::pair<long, std::string>> commits;
    std::vector<std::string> selected;

private:
    static TestRows& rows(objc::Object* self) { return *static_cast<TestRows*>(self); }
};

// Registers just the move method; the other answers come from TestRows, its runtime superclass.
class TestMovableRows : public TestRows {
    NV_OBJC_CLASS(TestMovableRows, TestRows)
public:
    static void registerMethods(objc::Class* cls)
    {
        cls->addMethod(sel::tableView_moveRowAtIndexPath_toIndexPath,
                       [](objc::Object* self, SEL, UITableView*, IndexPathRef from, IndexPathRef to) {
                           auto* r = static_cast<TestMovableRows*>(self);
                           r->moves.emplace_back(from->row(), to->row());
                           auto& rows = r->sections[static_cast<size_t>(from->section())];
                           // Copied first, since erase destroys the string. The target row counts
                           // after the removal: moving row 0 of A, B, C to row 2 leaves B, C and
                           // then gives B, C, A. The target's section is not read, so this holds
                           // for moves within one section.
                           std::string moved = rows[static_cast<size_t>(from->row())];
                           rows.erase(rows.begin() + from->row());
                           rows.insert(rows.begin() + to->row(), moved);
                       });
    }
    std::vector<std::pair<long, long>> moves;
};

// Rows named "<prefix> 0", "<prefix> 1", ...
inline std::vector<std::string> numberedRows(const std::string& prefix, int count)
{
    // A count of zero or less gives no rows.
    std::vector<std::string> rows;
    for (int i = 0; i < count; ++i)
        rows.push_back(prefix + " " + std::to_string(i));
    return rows;
}

} // namespace nv::test
