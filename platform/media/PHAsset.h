#pragma once
// The photo library's assets and albums, read from the device's photo catalogue.
// Fetches made while the user refuses photo access come back empty.

#include "platform/device/PhotoCatalogue.h"
#include "platform/media/PHFetchResult.h"
#include "platform/objc/NSObject.h"

#include <memory>
#include <string>

enum PHAssetMediaType : int {
    PHAssetMediaTypeUnknown = 0,
    PHAssetMediaTypeImage = 1,
    PHAssetMediaTypeVideo = 2,
    PHAssetMediaTypeAudio = 3,
};

enum PHAssetCollectionType : int {
    PHAssetCollectionTypeAlbum = 1,
    PHAssetCollectionTypeSmartAlbum = 2,
    PHAssetCollectionTypeMoment = 3,
};

enum PHAssetCollectionSubtype : int {
    PHAssetCollectionSubtypeSmartAlbumVideos = 202,
    PHAssetCollectionSubtypeSmartAlbumUserLibrary = 209,
    PHAssetCollectionSubtypeAny = 0x7FFFFFFF,
};

// Options of a fetch; the library's default order is the only order.
class PHFetchOptions : public NSObject {
    NV_OBJC_CLASS(PHFetchOptions, NSObject)
public:
    PHFetchOptions() = default;
};

class PHAssetCollection;

class PHAsset : public NSObject {
    NV_OBJC_CLASS(PHAsset, NSObject)
public:
    explicit PHAsset(nv::device::PhotoRecord record) : m_record(std::move(record)) {}

    // Every asset of the type, in library order; options may be nullptr.
    static std::shared_ptr<PHFetchResult<PHAsset>> fetchAssetsWithMediaType(
        PHAssetMediaType type, const std::shared_ptr<PHFetchOptions>& options);
    static std::shared_ptr<PHFetchResult<PHAsset>> fetchAssetsInAssetCollection(
        const std::shared_ptr<PHAssetCollection>& collection, const std::shared_ptr<PHFetchOptions>& options);

    const std::string& localIdentifier() const { return m_record.identifier; }
    PHAssetMediaType mediaType() const;
    // The catalogue entry behind the asset: its file and whether it is downloaded.
    const nv::device::PhotoRecord& record() const { return m_record; }

private:
    nv::device::PhotoRecord m_record;
};

// An album. The smart albums exist whether or not they hold assets: "Videos"
// (every video) and the user library (every asset).
class PHAssetCollection : public NSObject {
    NV_OBJC_CLASS(PHAssetCollection, NSObject)
public:
    PHAssetCollection(PHAssetCollectionType type, PHAssetCollectionSubtype subtype, std::string title)
        : m_type(type), m_subtype(subtype), m_title(std::move(title)) {}

    static std::shared_ptr<PHFetchResult<PHAssetCollection>> fetchAssetCollectionsWithType(
        PHAssetCollectionType type, PHAssetCollectionSubtype subtype, const std::shared_ptr<PHFetchOptions>& options);

    PHAssetCollectionType assetCollectionType() const { return m_type; }
    PHAssetCollectionSubtype assetCollectionSubtype() const { return m_subtype; }
    const std::string& localizedTitle() const { return m_title; }

private:
    PHAssetCollectionType m_type;
    PHAssetCollectionSubtype m_subtype;
    std::string m_title;
};
