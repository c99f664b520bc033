/*
 * Turns photo-library assets into playable assets or image bytes and hands them to a handler
 * later. Each request takes the next number under the lock, packs its work into a closure and
 * gives it to answer(), which queues it on the global dispatch queue or, while answers are held,
 * stores it. Errors and the cloud-only state travel in the info dictionary, so a handler finds
 * there why a result is missing.
 */
#include "platform/media/PHImageManager.h"

#include "platform/dispatch/DispatchQueue.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/media/PhotoVideoPoster.h"

#include <fstream>
#include <iterator>

namespace {

// Only a file that cannot be opened gives nullopt; an empty file gives an empty but present value.
std::optional<nv::Bytes> readFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::nullopt;
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

} // namespace

std::shared_ptr<PHImageManager> PHImageManager::defaultManager()
{
    static const std::shared_ptr<PHImageManager> manager = objc::make<PHImageManager>();
    return manager;
}

PHImageRequestID PHImageManager::requestAVAssetForVideo(const std::shared_ptr<PHAsset>& asset,
    const std::shared_ptr<PHVideoRequestOptions>&, AVAssetHandler resultHandler)
{
    PHImageRequestID request;
    {
        // The block ends the lock before answer() takes the same non-recursive mutex, which would
        // otherwise deadlock. The first request gets number 1.
        std::lock_guard lock(m_lock);
        request = ++m_lastRequest;
    }
    answer([asset, request, handler = std::move(resultHandler)] {
        PHInfoDictionary info{{PHImageResultRequestIDKey, std::to_string(request)}};
        std::shared_ptr<AVAsset> result;
        // Null is ruled out first because the later branches dereference the asset.
        if (!asset || asset->mediaType() != PHAssetMediaTypeVideo) {
            info[PHImageErrorKey] = "the asset is not a video";
        } else if (asset->record().storage == nv::device::PhotoStorage::CloudOnly) {
            info[PHImageResultIsInCloudKey] = "1";
            result = objc::make<AVAsset>();
        } else {
            result = AVURLAsset::URLAssetWithURL(NSURL::fileURLWithPath(asset->record().path));
        }
        // Calling an empty std::function would throw on the background thread.
        if (handler)
            handler(result, nullptr, info);
    });
    return request;
}

PHImageRequestID PHImageManager::requestImageDataForAsset(const std::shared_ptr<PHAsset>& asset,
    const std::shared_ptr<PHImageRequestOptions>&, ImageDataHandler resultHandler)
{
    PHImageRequestID request;
    {
        std::lock_guard lock(m_lock);
        request = ++m_lastRequest;
    }
    answer([asset, request, handler = std::move(resultHandler)] {
        PHInfoDictionary info{{PHImageResultRequestIDKey, std::to_string(request)}};
        std::optional<nv::Bytes> data;
        std::string uti;
        // The cloud test precedes the video test, so a video that is not downloaded never reaches
        // the poster decoder.
        if (!asset) {
            info[PHImageErrorKey] = "no asset";
        } else if (asset->record().storage == nv::device::PhotoStorage::CloudOnly) {
            info[PHImageResultIsInCloudKey] = "1";
        } else if (asset->mediaType() == PHAssetMediaTypeVideo) {
            auto jpeg = nv::media::photoVideoPoster(asset->record());
            if (jpeg) {
                data = std::move(jpeg).value();
                uti = "public.jpeg";
            } else {
                info[PHImageErrorKey] = jpeg.error().message;
            }
        } else {
            data = readFile(nv::devicefs::resolve(asset->record().path));
            if (!data)
                info[PHImageErrorKey] = "cannot read " + asset->record().path;
            uti = "public.image";
        }
        if (handler)
            handler(std::move(data), uti, 0, info);
    });
    return request;
}

void PHImageManager::answer(std::function<void()> work)
{
    {
        std::lock_guard lock(m_lock);
        // The flag is tested and the work stored under one lock, so a release cannot slip in
        // between and leave the work stranded in m_held.
        if (m_holding) {
            m_held.push_back(std::move(work));
            return;
        }
    }
    dispatch_async(dispatch_get_global_queue(DISPATCH_QUEUE_PRIORITY_DEFAULT, 0), std::move(work));
}

void PHImageManager::holdAnswers()
{
    std::lock_guard lock(m_lock);
    m_holding = true;
}

size_t PHImageManager::heldAnswerCount() const
{
    std::lock_guard lock(m_lock);
    return m_held.size();
}

void PHImageManager::releaseHeldAnswers(const std::vector<size_t>& order)
{
    std::vector<std::function<void()>> held;
    {
        std::lock_guard lock(m_lock);
        m_holding = false;
        held.swap(m_held);
    }
    // A serial queue keeps the chosen order while still answering off the caller's thread.
    auto queue = dispatch_queue_create("photos.held-answers", DISPATCH_QUEUE_SERIAL);
    // Marks what has been sent, so that each answer goes out once whatever the order holds. With
    // three held and the order {2, 2, 7}, answer 2 goes first, the repeat and the 7 are skipped,
    // and the last loop sends 0 and 1.
    std::vector<bool> sent(held.size(), false);
    for (size_t index : order) {
        if (index < held.size() && !sent[index]) {
            sent[index] = true;
            dispatch_async(queue, held[index]);
        }
    }
    for (size_t index = 0; index < held.size(); ++index)
        if (!sent[index])
            dispatch_async(queue, held[index]);
}

void PHImageManager::releaseHeldAnswersInReverse()
{
    // Three held answers give the order {2, 1, 0}. One that arrives after this count is still
    // sent, last, by releaseHeldAnswers.
    std::vector<size_t> order(heldAnswerCount());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = order.size() - 1 - i;
    releaseHeldAnswers(order);
}
