#pragma once
// Requests for the media behind photo-library assets. Every request is answered
// once, later, on a background thread; answers to several requests come in any
// order. A video on the device answers with a URL asset whose URL is a "file://"
// URL; a video not downloaded answers with an asset that is not a URL asset.

#include "platform/foundation/Bytes.h"
#include "platform/media/AVAsset.h"
#include "platform/media/PHAsset.h"
#include "platform/objc/NSObject.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

using PHImageRequestID = int32_t;
// Keys and texts of a request's information dictionary.
using PHInfoDictionary = std::map<std::string, std::string>;
inline constexpr const char* PHImageResultIsInCloudKey = "PHImageResultIsInCloudKey";
inline constexpr const char* PHImageResultRequestIDKey = "PHImageResultRequestIDKey";
inline constexpr const char* PHImageErrorKey = "PHImageErrorKey";

enum PHVideoRequestOptionsVersion : int {
    PHVideoRequestOptionsVersionCurrent = 0,
    PHVideoRequestOptionsVersionOriginal = 1, // the unedited video
};

class PHVideoRequestOptions : public NSObject {
    NV_OBJC_CLASS(PHVideoRequestOptions, NSObject)
public:
    PHVideoRequestOptions() = default;
    PHVideoRequestOptionsVersion version() const { return m_version; }
    void setVersion(PHVideoRequestOptionsVersion version) { m_version = version; }
    bool isNetworkAccessAllowed() const { return m_networkAccessAllowed; }
    void setNetworkAccessAllowed(bool allowed) { m_networkAccessAllowed = allowed; }

private:
    PHVideoRequestOptionsVersion m_version = PHVideoRequestOptionsVersionCurrent;
    bool m_networkAccessAllowed = false;
};

class PHImageRequestOptions : public NSObject {
    NV_OBJC_CLASS(PHImageRequestOptions, NSObject)
public:
    PHImageRequestOptions() = default;
};

class PHImageManager : public NSObject {
    NV_OBJC_CLASS(PHImageManager, NSObject)
public:
    using AVAssetHandler = std::function<void(std::shared_ptr<AVAsset> asset, std::shared_ptr<AVAudioMix> audioMix,
                                              const PHInfoDictionary& info)>;
    // Image bytes (a picture's file, a video's first picture as JPEG) or nothing.
    using ImageDataHandler = std::function<void(std::optional<nv::Bytes> imageData, const std::string& dataUTI,
                                                int orientation, const PHInfoDictionary& info)>;

    static std::shared_ptr<PHImageManager> defaultManager();
    PHImageManager() = default; // through defaultManager

    PHImageRequestID requestAVAssetForVideo(const std::shared_ptr<PHAsset>& asset,
        const std::shared_ptr<PHVideoRequestOptions>& options, AVAssetHandler resultHandler);
    PHImageRequestID requestImageDataForAsset(const std::shared_ptr<PHAsset>& asset,
        const std::shared_ptr<PHImageRequestOptions>& options, ImageDataHandler resultHandler);

    // For tests that need one particular order: while held, answers wait; releasing
    // sends them to the background threads in the given order (indices into the held
    // answers, oldest first), or in reverse order of the requests.
    void holdAnswers();
    size_t heldAnswerCount() const;
    void releaseHeldAnswers(const std::vector<size_t>& order);
    void releaseHeldAnswersInReverse();

private:
    void answer(std::function<void()> work);

    mutable std::mutex m_lock;
    PHImageRequestID m_lastRequest = 0;
    bool m_holding = false;
    std::vector<std::function<void()>> m_held;
};
