/*
 * Builds a sample device in an empty folder and renders its home screen at three moments.
 * runDemo() sets the device root first, makes the media, then has demoBoard() build a board on
 * them, saves and applies that board, and renders the slot. That order is needed: the media use
 * device paths, and demoBoard() reads the sample picture back. The first failing step's error is
 * returned.
 */
#include "sim/nivoractl/DemoDevice.h"

#include "model/MMLocalSettingManager.h"
#include "model/NewBoards.h"
#include "model/UIToolManager.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/foundation/FileManager.h"
#include "platform/graphics/UIImage.h"
#include "platform/foundation/Base64.h"
#include "sim/nivoractl/SampleMedia.h"
#include "sim/nivoractl/SlotRender.h"

namespace nv::sim {
namespace {

constexpr int kVideoSeconds = 3;
constexpr const char* kVideoPath = "/var/mobile/Media/nivora/video/waves.mp4";
constexpr const char* kPicturePath = "/var/mobile/Media/DCIM/100APPLE/IMG_0001.JPG";

// Needs the sample picture to exist at kPicturePath already; a failed read is the one error it
// returns.
Result<std::shared_ptr<UIBoardModel>> demoBoard()
{
    auto video = nivora::newItem(kUIBoardItemKindVideo, 0, 0, 390, 844);
    video->backgroundColorStr = "0,0,0,1";
    video->videoUrl = std::string("file://") + kVideoPath;
    video->haveVolume = "0";

    auto picture = nivora::newItem(kUIBoardItemKindImage, 45, 150, 300, 200);
    picture->cornerRadius = "24";
    picture->borderWidth = "4";
    picture->borderColorStr = "255,255,255,1.0";
    const auto bytes = files::read(kPicturePath);
    if (!bytes)
        return bytes.error();
    // The picture travels inside the board as Base64 text, while the video above is only named by
    // its file URL and must stay in place.
    picture->imageBase64Str = base64::encode(*bytes, base64::LineBreaks::Every64Characters);

    auto label = nivora::newItem(kUIBoardItemKindText, 20, 560, 350, 140);
    label->backgroundColorStr = "0,0,0,0.45";
    label->cornerRadius = "16";
    label->text = "你好，Nivora！\n视频每三秒循环一次。";
    label->fontSize = "28";
    label->textColorStr = "255,255,255,1.0";

    auto board = nivora::newBoard("演示桌面", {video, picture, label});
    board->backgroundColorStr = "0,0,0,1";
    return board;
}

} // namespace

Result<std::vector<std::filesystem::path>> runDemo(const std::filesystem::path& folder)
{
    std::error_code error;
    // A folder that does not exist passes. If is_empty() itself fails it returns false, so a
    // folder that cannot be read is refused as well. A run that fails after the next step leaves
    // the folder non-empty, so it cannot simply be repeated there.
    if (std::filesystem::exists(folder) && !std::filesystem::is_empty(folder, error))
        return Error{"demo folder " + folder.string() + " is not empty"};
    const auto device = std::filesystem::absolute(folder) / "device";
    std::filesystem::create_directories(device, error);
    if (error)
        return Error{"cannot create " + device.string() + ": " + error.message()};
    devicefs::setRoot(device);

    if (auto made = makeSampleVideo(kVideoPath, kVideoSeconds); !made)
        return made.error();
    if (auto made = makeSamplePicture(kPicturePath); !made)
        return made.error();

    auto board = demoBoard();
    if (!board)
        return board.error();
    auto& settings = MMLocalSettingManager::shared();
    settings.saveValue("1", std::string(MMSettingKey::customType));
    UIToolManager::updateUIBoardModel(**board);
    const auto& home = nivora::screenSlot(UIBoardSlotHome);
    UIToolManager::applyUIBoardModel(**board, home.code);
    // The slot's refresh key is set last, once the board it announces has been applied.
    settings.saveValue("1", std::string(home.needRefreshKey));

    // Before, well into, and after the first loop of the video.
    std::vector<std::pair<double, std::filesystem::path>> moments;
    // The last time follows the video's length: with 3 seconds it is 3.5, half a second into the
    // second loop. The names carry milliseconds, giving home-500ms.png, home-2000ms.png and
    // home-3500ms.png.
    for (double seconds : {0.5, 2.0, kVideoSeconds + 0.5})
        moments.emplace_back(seconds, std::filesystem::absolute(folder) / ("home-" + std::to_string(int(seconds * 1000)) + "ms.png"));
    if (auto rendered = renderSlot(std::string(home.identifier), false, 2, moments); !rendered)
        return rendered.error();

    // Keeps the order of the moments, which are listed by rising time.
    std::vector<std::filesystem::path> pictures;
    for (const auto& moment : moments)
        pictures.push_back(moment.second);
    return pictures;
}

} // namespace nv::sim
