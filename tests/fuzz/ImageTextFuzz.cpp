// Pictures as they reach the system from outside: the Base64 texts of picture items
// and wallpaper previews, and PNG or JPEG bytes handed to the decoders directly. The
// first input byte picks the path; the rest is the text or the bytes. A decoded
// picture has a size within the decoders' limits.

#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/graphics/UIImage.h"
#include "tests/fuzz/FuzzTarget.h"

#include <cstdlib>
#include <span>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    NivoraSetDeliverable(NivoraDeliverable::shell);
    if (size == 0)
        return 0;
    const std::uint8_t pick = data[0] % 3;
    const std::span bytes(data + 1, size - 1);
    if (pick == 0) {
        auto image = UIToolManager::base64ToImage(std::string(bytes.begin(), bytes.end()));
        if (image && !nv::imagecodecs::isAcceptableSize(image->width(), image->height()))
            std::abort();
    } else {
        auto bitmap = pick == 1 ? nv::imagecodecs::decodePng(bytes) : nv::imagecodecs::decodeJpeg(bytes);
        if (bitmap && bitmap->pixels.size() != static_cast<std::size_t>(bitmap->width) * bitmap->height * 4)
            std::abort();
    }
    return 0;
}
