/*
 * Answers photo-library queries by filtering the device's catalogue, asking for the photo
 * permission anew instead of remembering it. Both asset fetches hand a test to one shared filter,
 * which wraps the matching records in catalogue order. An album carries no assets of its own: it
 * is a subtype that becomes a test when its contents are fetched.
 */
#include "platform/media/PHAsset.h"

#include "platform/device/Privacy.h"

namespace {

bool photoAccessAllowed()
{
    // Any answer but Allowed counts as a refusal.
    return nv::device::privacyAnswer(nv::device::PrivacyService::Photos) == nv::device::PrivacyAnswer::Allowed;
}

// A subtype other than these two matches no record, so such an album comes back empty.
bool inCollection(const nv::device::PhotoRecord& record, PHAssetCollectionSubtype subtype)
{
    return subtype == PHAssetCollectionSubtypeSmartAlbumUserLibrary
        || (subtype == PHAssetCollectionSubtypeSmartAlbumVideos && record.kind == nv::device::PhotoKind::Video);
}

template <typename Keep>
std::shared_ptr<PHFetchResult<PHAsset>> fetchAssets(Keep keep)
{
    std::vector<std::shared_ptr<PHAsset>> assets;
    // Permission is tested first, so a refusal leaves the catalogue unread and the list empty.
    if (photoAccessAllowed())
        for (auto& record : nv::device::readPhotoCatalogue())
            if (keep(record))
                assets.push_back(objc::make<PHAsset>(std::move(record)));
    return std::make_shared<PHFetchResult<PHAsset>>(std::move(assets));
}

} // namespace

std::shared_ptr<PHFetchResult<PHAsset>> PHAsset::fetchAssetsWithMediaType(
    PHAssetMediaType type, const std::shared_ptr<PHFetchOptions>&)
{
    // The unknown and audio types match no record and give an empty result.
    return fetchAssets([type](const nv::device::PhotoRecord& record) {
        return (type == PHAssetMediaTypeVideo && record.kind == nv::device::PhotoKind::Video)
            || (type == PHAssetMediaTypeImage && record.kind == nv::device::PhotoKind::Image);
    });
}

std::shared_ptr<PHFetchResult<PHAsset>> PHAsset::fetchAssetsInAssetCollection(
    const std::shared_ptr<PHAssetCollection>& collection, const std::shared_ptr<PHFetchOptions>&)
{
    if (!collection)
        return std::make_shared<PHFetchResult<PHAsset>>();
    const PHAssetCollectionSubtype subtype = collection->assetCollectionSubtype();
    return fetchAssets([subtype](const nv::device::PhotoRecord& record) { return inCollection(record, subtype); });
}

PHAssetMediaType PHAsset::mediaType() const
{
    return m_record.kind == nv::device::PhotoKind::Video ? PHAssetMediaTypeVideo : PHAssetMediaTypeImage;
}

std::shared_ptr<PHFetchResult<PHAssetCollection>> PHAssetCollection::fetchAssetCollectionsWithType(
    PHAssetCollectionType type, PHAssetCollectionSubtype subtype, const std::shared_ptr<PHFetchOptions>&)
{
    std::vector<std::shared_ptr<PHAssetCollection>> collections;
    // Only smart albums can be found; another type gives an empty result.
    // PHAssetCollectionSubtypeAny passes both tests below and gives Recents, then Videos.
    if (type == PHAssetCollectionTypeSmartAlbum && photoAccessAllowed()) {
        if (subtype == PHAssetCollectionSubtypeAny || subtype == PHAssetCollectionSubtypeSmartAlbumUserLibrary)
            collections.push_back(objc::make<PHAssetCollection>(type, PHAssetCollectionSubtypeSmartAlbumUserLibrary, "Recents"));
        if (subtype == PHAssetCollectionSubtypeAny || subtype == PHAssetCollectionSubtypeSmartAlbumVideos)
            collections.push_back(objc::make<PHAssetCollection>(type, PHAssetCollectionSubtypeSmartAlbumVideos, "Videos"));
    }
    return std::make_shared<PHFetchResult<PHAssetCollection>>(std::move(collections));
}
