/*
 * Makes a row model; switch state and text colour keep their defaults until the caller sets them.
 */
#include "panel/MMCellModel.h"

std::shared_ptr<MMCellModel> MMCellModel::create(std::int32_t type, std::string name, std::int64_t tag)
{
    auto row = objc::make<MMCellModel>();
    row->type = type;
    row->name = std::move(name);
    row->tag = tag;
    return row;
}
