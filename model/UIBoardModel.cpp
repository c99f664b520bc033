/*
 * Judges a board by its uuid alone: 10 units fail, 11 pass.
 */
#include "model/UIBoardModel.h"

#include "platform/foundation/Text.h"

bool UIBoardModel::isValid() const
{
    return uuid && nv::text::utf16Length(*uuid) > 10;
}
