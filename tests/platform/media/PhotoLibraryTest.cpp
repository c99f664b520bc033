/*
 * Checks the photo library from the catalogue up to its answers: a fixture catalogues four items
 * on the test device, and the tests fetch them as assets and request videos or thumbnails through
 * PHImageManager. Requests are answered by callback, for videos on other threads, so results are
 * read only after time.drainBackgroundQueues(). The poster tests overwrite a clip's file behind
 * the library's back; an answer that survives this can only come from a kept poster, and one that
 * vanishes was read from the file.
 */
#include "platform/device/PhotoPosters.h"
#include "platform/device/Privacy.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/media/PHAsset.h"
#include "platform/media/PHImageManager.h"
#include "tests/platform/media/MediaFixture.h"

#include <filesystem>
#include <fstream>
#include <mutex>
#include <thread>

namespace {

using nv::device::PhotoKind;
using nv::device::PhotoStorage;

class PhotoLibraryTest : public nv::test::MediaTest {
protected:
    // Three videos (the second one only in the cloud) and a picture between them.
    void SetUp() override
    {
        MediaTest::SetUp();
        // The order of these four entries is the library order the tests count on: positions 0 to
        // 3 in the whole library, and 0 to 2 among the videos, where the picture is left out.
        addVideo("/var/mobile/Media/DCIM/100APPLE/IMG_0001.MP4", PhotoStorage::OnDevice);
        // Only the first two bytes are those of a JPEG. That is enough, since the thumbnail test
        // expects a picture's bytes back unchanged rather than decoded.
        writeDeviceFile("/var/mobile/Media/DCIM/100APPLE/IMG_0002.JPG", "\xFF\xD8 picture bytes");
        ASSERT_TRUE(nv::device::addToPhotoCatalogue(PhotoKind::Image, "/var/mobile/Media/DCIM/100APPLE/IMG_0002.JPG", PhotoStorage::OnDevice));
        addVideo("/var/mobile/Media/DCIM/100APPLE/IMG_0003.MP4", PhotoStorage::CloudOnly);
        // The space in the name makes URL escaping visible: the URL must say IMG%200004.MP4 while
        // the file system path keeps the space.
        addVideo("/var/mobile/Media/DCIM/100APPLE/IMG 0004.MP4", PhotoStorage::OnDevice);
    }

    // Returns void because ASSERT_TRUE needs it; a failed assertion leaves this helper only, not
    // the SetUp that called it.
    void addVideo(const std::string& path, PhotoStorage storage)
    {
        // A cloud-only video gets a catalogue entry but no clip file, so there are no bytes on the
        // device to answer from.
        if (storage == PhotoStorage::OnDevice)
            installClip("one-second.mp4", path);
        ASSERT_TRUE(nv::device::addToPhotoCatalogue(PhotoKind::Video, path, storage));
    }

    struct Answer {
        // Position in the fetch result, not order of arrival; the order of arrival is the order
        // within the answers vector.
        size_t assetIndex;
        std::shared_ptr<AVAsset> asset;
        PHInfoDictionary info;
        // The thread that ran the callback, to be compared with the test's own.
        std::thread::id thread;
    };

    // Requests every video of the library and waits for all answers.
    std::vector<Answer> requestAll(const PHFetchResult<PHAsset>& videos, bool reversed = false)
    {
        // Callbacks run on other threads and may overlap, so each push into answers happens under
        // this lock.
        std::mutex lock;
        std::vector<Answer> answers;
        auto manager = PHImageManager::defaultManager();
        // Holding has to start before the first request, or early answers could slip out and the
        // reversed order would be lost.
        if (reversed)
            manager->holdAnswers();
        auto options = objc::make<PHVideoRequestOptions>();
        options->setVersion(PHVideoRequestOptionsVersionOriginal);
        for (size_t i = 0; i < videos.count(); ++i) {
            // The loop index is captured by value because it moves on before the answer comes. The
            // lock and the vector are captured by reference and must outlive the callbacks, which
            // the drain below takes care of.
            manager->requestAVAssetForVideo(videos.objectAtIndex(i), options,
                [&, i](std::shared_ptr<AVAsset> asset, std::shared_ptr<AVAudioMix>, const PHInfoDictionary& info) {
                    std::lock_guard guard(lock);
                    answers.push_back({i, std::move(asset), info, std::this_thread::get_id()});
                });
        }
        if (reversed) {
            // With three videos, three answers must be waiting here; fewer would mean that one had
            // already been delivered.
            EXPECT_EQ(manager->heldAnswerCount(), videos.count());
            manager->releaseHeldAnswersInReverse();
        }
        // Nothing may return before this: a callback still running would write into locals that
        // are gone.
        time.drainBackgroundQueues();
        return answers;
    }

    // The picture the library answers for one asset, or nothing.
    std::optional<nv::Bytes> picture(const std::shared_ptr<PHAsset>& asset)
    {
        // Needs no lock, as there is a single request and the value is read only after the drain.
        // It stays empty when the library answers without bytes.
        std::optional<nv::Bytes> answer;
        PHImageManager::defaultManager()->requestImageDataForAsset(asset, nullptr,
            [&](std::optional<nv::Bytes> bytes, const std::string&, int, const PHInfoDictionary&) { answer = std::move(bytes); });
        time.drainBackgroundQueues();
        return answer;
    }

    // Overwrites the file with bytes that are no video, `extraBytes` longer than it
    // was, and gives it back its modification time.
    static void spoilKeepingTime(const std::filesystem::path& file, size_t extraBytes)
    {
        const auto modified = std::filesystem::last_write_time(file);
        const auto size = std::filesystem::file_size(file);
        // The stream is a temporary, so it is flushed and closed at the end of this statement. The
        // old time can then be put back without a late write changing it again.
        std::ofstream(file, std::ios::binary | std::ios::trunc) << std::string(size + extraBytes, 'x');
        std::filesystem::last_write_time(file, modified);
    }
};

TEST_F(PhotoLibraryTest, VideoFetchesKeepTheLibraryOrder)
{
    auto videos = PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeVideo, nullptr);
    ASSERT_EQ(videos->count(), 3u);
    EXPECT_EQ(videos->firstObject()->record().path, "/var/mobile/Media/DCIM/100APPLE/IMG_0001.MP4");
    // The cloud-only video is third in the library but at index 1 here, because the picture before
    // it is not a video.
    EXPECT_EQ(videos->objectAtIndex(1)->record().storage, PhotoStorage::CloudOnly);
    EXPECT_EQ(videos->lastObject()->record().path, "/var/mobile/Media/DCIM/100APPLE/IMG 0004.MP4");
    // One past the last index gives null, not an error.
    EXPECT_EQ(videos->objectAtIndex(3), nullptr);
    EXPECT_EQ(PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeImage, nullptr)->count(), 1u);

    auto albums = PHAssetCollection::fetchAssetCollectionsWithType(
        PHAssetCollectionTypeSmartAlbum, PHAssetCollectionSubtypeSmartAlbumVideos, nullptr);
    ASSERT_EQ(albums->count(), 1u);
    auto inAlbum = PHAsset::fetchAssetsInAssetCollection(albums->lastObject(), nullptr);
    ASSERT_EQ(inAlbum->count(), 3u);
    // The smart album and the fetch by media type must list the same videos in the same order,
    // compared by identifier.
    for (size_t i = 0; i < 3; ++i)
        EXPECT_EQ(inAlbum->objectAtIndex(i)->localIdentifier(), videos->objectAtIndex(i)->localIdentifier());
    EXPECT_EQ(PHAssetCollection::fetchAssetCollectionsWithType(PHAssetCollectionTypeAlbum, PHAssetCollectionSubtypeAny, nullptr)->count(), 0u);
}

TEST_F(PhotoLibraryTest, RefusedAccessMakesEveryFetchEmpty)
{
    // The catalogue was filled in SetUp, so the empty results below come from the refusal and not
    // from an empty library.
    ASSERT_TRUE(nv::device::setPrivacyAnswer(nv::device::PrivacyService::Photos, nv::device::PrivacyAnswer::Refused));
    EXPECT_EQ(PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeVideo, nullptr)->lastObject(), nullptr);
    EXPECT_EQ(PHAssetCollection::fetchAssetCollectionsWithType(
                  PHAssetCollectionTypeSmartAlbum, PHAssetCollectionSubtypeSmartAlbumVideos, nullptr)->count(), 0u);
}

TEST_F(PhotoLibraryTest, VideoRequestsAnswerOnceOnOtherThreadsAndOnlyLocalVideosHaveAUrl)
{
    auto videos = PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeVideo, nullptr);
    auto answers = requestAll(*videos);
    ASSERT_EQ(answers.size(), 3u);
    // Answers may arrive in any order. Once sorted, position and index must agree, so a request
    // answered twice and another left out, such as 0, 0, 2, fails at position 1.
    std::sort(answers.begin(), answers.end(), [](const Answer& a, const Answer& b) { return a.assetIndex < b.assetIndex; });
    for (size_t i = 0; i < answers.size(); ++i) {
        EXPECT_EQ(answers[i].assetIndex, i); // each request answered exactly once
        EXPECT_NE(answers[i].thread, std::this_thread::get_id());
    }
    auto first = std::dynamic_pointer_cast<AVURLAsset>(answers[0].asset);
    ASSERT_TRUE(first);
    EXPECT_EQ(objc::description(first->URL()), "file:///var/mobile/Media/DCIM/100APPLE/IMG_0001.MP4");
    auto last = std::dynamic_pointer_cast<AVURLAsset>(answers[2].asset);
    ASSERT_TRUE(last);
    // The URL string carries the escaped space, and fileSystemPath() gives the plain one back.
    EXPECT_EQ(last->URL()->absoluteString(), "file:///var/mobile/Media/DCIM/100APPLE/IMG%200004.MP4");
    EXPECT_EQ(*last->URL()->fileSystemPath(), "/var/mobile/Media/DCIM/100APPLE/IMG 0004.MP4");

    // Not downloaded: an asset, but not one with a URL.
    ASSERT_TRUE(answers[1].asset);
    EXPECT_FALSE(std::dynamic_pointer_cast<AVURLAsset>(answers[1].asset));
    EXPECT_EQ(answers[1].info.at(PHImageResultIsInCloudKey), "1");
}

TEST_F(PhotoLibraryTest, AnswersInReverseOrderLeaveTheLibraryOrderAlone)
{
    auto videos = PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeVideo, nullptr);
    auto answers = requestAll(*videos, /*reversed=*/true);
    ASSERT_EQ(answers.size(), 3u);
    // Not sorted here, since the order of arrival is the point: requests 0, 1, 2 are answered as
    // 2, 1, 0.
    EXPECT_EQ(answers[0].assetIndex, 2u);
    EXPECT_EQ(answers[1].assetIndex, 1u);
    EXPECT_EQ(answers[2].assetIndex, 0u);
    EXPECT_EQ(videos->lastObject()->record().path, "/var/mobile/Media/DCIM/100APPLE/IMG 0004.MP4");
}

TEST_F(PhotoLibraryTest, ThumbnailsAreTheFirstPictureAsJpegOrNothing)
{
    // The user library album holds pictures as well as videos, hence four assets where the video
    // fetches find three.
    auto library = PHAssetCollection::fetchAssetCollectionsWithType(
        PHAssetCollectionTypeSmartAlbum, PHAssetCollectionSubtypeSmartAlbumUserLibrary, nullptr);
    auto assets = PHAsset::fetchAssetsInAssetCollection(library->firstObject(), nullptr);
    ASSERT_EQ(assets->count(), 4u);
    std::mutex lock;
    // Keyed by asset index, so the order of arrival does not matter. A size of 4 shows that each
    // asset was answered, including the cloud-only one, whose entry exists but holds no bytes.
    std::map<size_t, std::optional<nv::Bytes>> data;
    for (size_t i = 0; i < assets->count(); ++i)
        PHImageManager::defaultManager()->requestImageDataForAsset(assets->objectAtIndex(i), nullptr,
            [&, i](std::optional<nv::Bytes> bytes, const std::string&, int, const PHInfoDictionary&) {
                std::lock_guard guard(lock);
                data[i] = std::move(bytes);
            });
    time.drainBackgroundQueues();
    ASSERT_EQ(data.size(), 4u);
    ASSERT_TRUE(data[0]);
    ASSERT_GT(data[0]->size(), 100u);
    // A JPEG stream starts with FF D8 and ends with D9 as its last byte, so a thumbnail cut short
    // would fail here.
    EXPECT_EQ((*data[0])[0], 0xFF);
    EXPECT_EQ((*data[0])[1], 0xD8);
    EXPECT_EQ(data[0]->back(), 0xD9);
    auto thumbnail = nv::imagecodecs::decodeJpeg(*data[0]);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 64);
    ASSERT_TRUE(data[1]);
    EXPECT_EQ(std::string(data[1]->begin(), data[1]->end()), "\xFF\xD8 picture bytes");
    EXPECT_FALSE(data[2]); // in the cloud
    EXPECT_TRUE(data[3]);
}

TEST_F(PhotoLibraryTest, AVideoIsDecodedOnceThenAnsweredFromItsPosterUntilTheFileChanges)
{
    namespace fs = std::filesystem;
    auto video = PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeVideo, nullptr)->firstObject();
    // The library knows the device path; resolve() gives the path of the real file, which the test
    // can spoil directly.
    const fs::path file = nv::devicefs::resolve(video->record().path);
    const auto first = picture(video);
    ASSERT_TRUE(first);

    // Same size and time: the poster answers, the spoilt bytes are never read.
    spoilKeepingTime(file, 0);
    // The file now holds nothing but 'x', so equal bytes can only come from the poster kept by the
    // first request.
    EXPECT_EQ(picture(video), first);
    // Another size: the poster is not this file's, and the file is no video.
    spoilKeepingTime(file, 1);
    EXPECT_FALSE(picture(video));

    // A replaced video gets a poster of its own (all red), which the old one leaves room for.
    installClip("red-then-blue.mp4", video->record().path);
    const auto replaced = picture(video);
    ASSERT_TRUE(replaced);
    auto decoded = nv::imagecodecs::decodeJpeg(*replaced);
    ASSERT_TRUE(decoded);
    // One pixel is enough, as this thumbnail is expected to be red all over; the arguments go in
    // as blue, green, red.
    EXPECT_EQ(quadrantColour(decoded->pixels[0], decoded->pixels[1], decoded->pixels[2]), 'R');
    // Spoiling the new clip as well proves that its own poster was stored and not just decoded for
    // the one answer.
    spoilKeepingTime(file, 0);
    EXPECT_EQ(picture(video), replaced);
    size_t posters = 0;
    // Each regular file counts as one, folders as none. Two videos have been answered under the
    // same path, yet a single poster may remain.
    for (const auto& entry : fs::recursive_directory_iterator(nv::devicefs::resolve(nv::device::kPhotoPosterFolder)))
        posters += entry.is_regular_file();
    EXPECT_EQ(posters, 1u);
}

TEST_F(PhotoLibraryTest, AVideoStillAnswersWhenItsPosterCannotBeKept)
{
    // A plain file sits at the folder's path, so no poster can be created below it.
    writeDeviceFile(nv::device::kPhotoPosterFolder, "a file where the posters' folder would be");
    auto video = PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeVideo, nullptr)->firstObject();
    const auto first = picture(video);
    ASSERT_TRUE(first);
    EXPECT_EQ(picture(video), first);
    // Nothing was kept: each answer came from the video itself.
    spoilKeepingTime(nv::devicefs::resolve(video->record().path), 0);
    EXPECT_FALSE(picture(video));
}

TEST_F(PhotoLibraryTest, APortraitPhoneClipGetsAnUprightThumbnail)
{
    // Catalogued after the items from SetUp, so this clip is the last video.
    const std::string path = makeQuadrantClip(270, "/var/mobile/Media/DCIM/100APPLE/IMG_0005.MOV");
    ASSERT_TRUE(nv::device::addToPhotoCatalogue(PhotoKind::Video, path, PhotoStorage::OnDevice));
    auto videos = PHAsset::fetchAssetsWithMediaType(PHAssetMediaTypeVideo, nullptr);
    ASSERT_EQ(videos->lastObject()->record().path, path);
    std::optional<nv::Bytes> jpeg;
    PHImageManager::defaultManager()->requestImageDataForAsset(videos->lastObject(), nullptr,
        [&](std::optional<nv::Bytes> bytes, const std::string&, int, const PHInfoDictionary&) { jpeg = std::move(bytes); });
    time.drainBackgroundQueues();
    ASSERT_TRUE(jpeg);
    auto thumbnail = nv::imagecodecs::decodeJpeg(*jpeg);
    ASSERT_TRUE(thumbnail);
    EXPECT_EQ(thumbnail->width, 32);
    EXPECT_EQ(thumbnail->height, 64);
    // Shown a quarter turn clockwise: the stored left column (red over lime) is on top.
    const auto colour = [&](int x, int y) {
        // Decoded rows are packed without padding, so a row is width * 4 bytes.
        const uint8_t* bgra = thumbnail->pixels.data() + (y * thumbnail->width + x) * 4;
        return quadrantColour(bgra[0], bgra[1], bgra[2]);
    };
    // Samples the centres of the four 16 x 32 quadrants, in the order top left, top right, bottom
    // left, bottom right. The stored bottom left (G) moves to the top left and the stored top left
    // (R) to the top right.
    EXPECT_EQ(std::string({colour(8, 16), colour(24, 16), colour(8, 48), colour(24, 48)}), "GRWB");
}

} // namespace
