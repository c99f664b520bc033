// The panel draws the board it edits over a preview of the current wallpaper, kept
// here as Base64 JPEG text.

#include "shell/ShellEvents.h"
#include "shell/ShellState.h"

#include "model/MMLocalSettingManager.h"
#include "platform/foundation/Base64.h"
#include "platform/graphics/UIImage.h"

#include <algorithm>
#include <string>

namespace nivora::shell {
namespace {

// The same picture: the shell may hand over a new image object of the same pixels.
bool samePicture(const UIImage& a, const UIImage& b)
{
    if (&a == &b)
        return true;
    if (a.width() != b.width() || a.height() != b.height() || a.scale() != b.scale())
        return false;
    const size_t rowBytes = static_cast<size_t>(a.width()) * 4;
    for (int y = 0; y < a.height(); ++y)
        if (!std::equal(a.data() + y * a.stride(), a.data() + y * a.stride() + rowBytes, b.data() + y * b.stride()))
            return false;
    return true;
}

} // namespace

void wallpaperImageSet(const std::shared_ptr<const UIImage>& image)
{
    ShellState& state = shellState();
    if (!image || (state.localWallpaperImage && samePicture(*image, *state.localWallpaperImage)))
        return;
    state.localWallpaperImage = image;
    auto jpeg = UIImageJPEGRepresentation(*image, 1.0);
    if (!jpeg)
        return;
    MMLocalSettingManager::shared().saveValue(nv::base64::encode(*jpeg, nv::base64::LineBreaks::Every64Characters),
                                              std::string(MMSettingKey::homeScreenPreviewImage));
}

} // namespace nivora::shell
