#pragma once
// What a table asks of its data source and tells its delegate. Every method is
// optional: the table asks whether the object answers it (objc::respondsToSelector
// with the selector's sel()) and otherwise uses its own default. Only the row count
// and the cell have no default: a data source that answers neither shows nothing.

#include "platform/graphics/Geometry.h"
#include "platform/objc/TypedSelector.h"
#include "platform/ui/tables/NSIndexPath.h"

#include <memory>
#include <string>

class UITableView;
class UITableViewCell;
class UIView;

enum class UITableViewCellEditingStyle : long { None = 0, Delete = 1, Insert = 2 };

namespace sel {
// Data source.
inline constinit objc::TypedSelector<long(UITableView*)> numberOfSectionsInTableView{"numberOfSectionsInTableView:"};
inline constinit objc::TypedSelector<long(UITableView*, long)> tableView_numberOfRowsInSection{
    "tableView:numberOfRowsInSection:"};
inline constinit objc::TypedSelector<std::shared_ptr<UITableViewCell>(UITableView*, IndexPathRef)>
    tableView_cellForRowAtIndexPath{"tableView:cellForRowAtIndexPath:"};
inline constinit objc::TypedSelector<bool(UITableView*, IndexPathRef)> tableView_canEditRowAtIndexPath{
    "tableView:canEditRowAtIndexPath:"};
// The style is a UITableViewCellEditingStyle.
inline constinit objc::TypedSelector<void(UITableView*, long, IndexPathRef)> tableView_commitEditingStyle_forRowAtIndexPath{
    "tableView:commitEditingStyle:forRowAtIndexPath:"};
inline constinit objc::TypedSelector<bool(UITableView*, IndexPathRef)> tableView_canMoveRowAtIndexPath{
    "tableView:canMoveRowAtIndexPath:"};
inline constinit objc::TypedSelector<void(UITableView*, IndexPathRef, IndexPathRef)> tableView_moveRowAtIndexPath_toIndexPath{
    "tableView:moveRowAtIndexPath:toIndexPath:"};

// Delegate.
inline constinit objc::TypedSelector<CGFloat(UITableView*, IndexPathRef)> tableView_heightForRowAtIndexPath{
    "tableView:heightForRowAtIndexPath:"};
inline constinit objc::TypedSelector<CGFloat(UITableView*, long)> tableView_heightForHeaderInSection{
    "tableView:heightForHeaderInSection:"};
inline constinit objc::TypedSelector<CGFloat(UITableView*, long)> tableView_heightForFooterInSection{
    "tableView:heightForFooterInSection:"};
inline constinit objc::TypedSelector<std::shared_ptr<UIView>(UITableView*, long)> tableView_viewForHeaderInSection{
    "tableView:viewForHeaderInSection:"};
inline constinit objc::TypedSelector<std::shared_ptr<UIView>(UITableView*, long)> tableView_viewForFooterInSection{
    "tableView:viewForFooterInSection:"};
inline constinit objc::TypedSelector<void(UITableView*, IndexPathRef)> tableView_didSelectRowAtIndexPath{
    "tableView:didSelectRowAtIndexPath:"};
inline constinit objc::TypedSelector<void(UITableView*, IndexPathRef)> tableView_didDeselectRowAtIndexPath{
    "tableView:didDeselectRowAtIndexPath:"};
// Answers a UITableViewCellEditingStyle.
inline constinit objc::TypedSelector<long(UITableView*, IndexPathRef)> tableView_editingStyleForRowAtIndexPath{
    "tableView:editingStyleForRowAtIndexPath:"};
inline constinit objc::TypedSelector<std::string(UITableView*, IndexPathRef)>
    tableView_titleForDeleteConfirmationButtonForRowAtIndexPath{"tableView:titleForDeleteConfirmationButtonForRowAtIndexPath:"};
} // namespace sel
