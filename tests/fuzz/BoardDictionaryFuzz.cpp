// A board's dictionary form read from property-list bytes, as the template library
// and the slot files carry it. A board read from any dictionary and written back
// must read and write again to the same dictionary.

#include "model/NivoraDeliverable.h"
#include "model/UIBoardModel.h"
#include "model/UIToolManager.h"
#include "platform/foundation/PropertyListSerialization.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NivoraSetDeliverable(NivoraDeliverable::shell);
    auto value = nv::plist::parse(std::span(data, size));
    if (!value || !value->dictionary())
        return 0;
    auto board = UIToolManager::dicToboardModel(value->dictionary());
    if (!board)
        return 0;
    const auto written = UIToolManager::boardModelToDic(*board);
    auto reread = UIToolManager::dicToboardModel(&written);
    if (!reread || UIToolManager::boardModelToDic(*reread) != written)
        std::abort();
    return 0;
}
