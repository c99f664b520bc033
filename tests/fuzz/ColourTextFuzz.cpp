// Colour texts as boards store them ("246,219,148,1.0") and hexadecimal colours, read
// from any text. A text read as a hexadecimal colour gives components from 0 to 1,
// and one of six hexadecimal digits (after an optional "#") is written back as the
// same digits.

#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "tests/fuzz/FuzzTarget.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NivoraSetDeliverable(NivoraDeliverable::shell);
    const std::string text(reinterpret_cast<const char*>(data), size);
    // Components outside 0 to 1 are kept as stored, as the platform's colours keep them.
    UIToolManager::hexadecimalFromUIColor(UIToolManager::getUIColorFromColorStr(text));
    UIToolManager::getRGBAFromColorStr(text);

    const UIColor hex = UIToolManager::colorWithHex(text);
    for (double component : {hex.red, hex.green, hex.blue, hex.alpha})
        if (!(component >= 0 && component <= 1))
            std::abort();
    std::string digits = !text.empty() && text.front() == '#' ? text.substr(1) : text;
    if (digits.size() == 6 && std::all_of(digits.begin(), digits.end(), [](unsigned char c) { return std::isxdigit(c); })) {
        std::transform(digits.begin(), digits.end(), digits.begin(), [](unsigned char c) { return std::toupper(c); });
        if (UIToolManager::hexadecimalFromUIColor(hex) != digits)
            std::abort();
    }
    return 0;
}
