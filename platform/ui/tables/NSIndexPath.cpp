/*
 * Makes shared index paths, passing the section first to the constructor.
 */
#include "platform/ui/tables/NSIndexPath.h"

std::shared_ptr<NSIndexPath> NSIndexPath::indexPathForRow(long row, long section)
{
    return objc::make<NSIndexPath>(section, row);
}
