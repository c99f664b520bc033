/*
 * Makes a URL asset for a given URL, nullptr for none.
 */
#include "platform/media/AVAsset.h"

std::shared_ptr<AVURLAsset> AVURLAsset::URLAssetWithURL(std::shared_ptr<NSURL> url)
{
    return url ? objc::make<AVURLAsset>(std::move(url)) : nullptr;
}
