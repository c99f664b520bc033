#pragma once
// Media assets handed out by the photo library. A URL asset stands for a file on the
// device; a plain asset has no file the caller can open (a video not downloaded).

#include "platform/foundation/NSURL.h"
#include "platform/objc/NSObject.h"

#include <memory>

class AVAsset : public NSObject {
    NV_OBJC_CLASS(AVAsset, NSObject)
public:
    AVAsset() = default;
};

class AVURLAsset : public AVAsset {
    NV_OBJC_CLASS(AVURLAsset, AVAsset)
public:
    static std::shared_ptr<AVURLAsset> URLAssetWithURL(std::shared_ptr<NSURL> url);
    explicit AVURLAsset(std::shared_ptr<NSURL> url) : m_url(std::move(url)) {}

    const std::shared_ptr<NSURL>& URL() const { return m_url; }

private:
    std::shared_ptr<NSURL> m_url;
};

// The audio mix of an asset request; the library hands none out.
class AVAudioMix : public NSObject {
    NV_OBJC_CLASS(AVAudioMix, NSObject)
public:
    AVAudioMix() = default;
};
