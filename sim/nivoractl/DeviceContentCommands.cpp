/*
 * Puts content into the device from the command line: the output of a build, pictures and videos,
 * contacts, and a video announced with a Darwin notification. Both media commands take one path:
 * mediaFileKind judges the file by its content, addToLibrary copies it into the camera roll folder
 * and enters it in the photo catalogue, and printAdded reports the resulting record. Input that
 * cannot be used ends as a CommandError, a camera roll or catalogue that cannot take the file as a
 * WriteError. deviceCompanionVideo also needs the running device, and connects before it touches
 * the library.
 */
#include "sim/nivoractl/DeviceContentCommands.h"

#include "platform/device/CNContactStore.h"
#include "platform/device/PhotoCatalogue.h"
#include "platform/device/PhotoPosters.h"
#include "platform/foundation/FileManager.h"
#include "platform/graphics/ImageCodecs.h"
#include "platform/media/ffmpeg/StillImage.h"
#include "platform/notify/DarwinNotifyCenter.h"
#include "platform/system/DeviceFileSystem.h"
#include "sim/device/PackageInstall.h"
#include "sim/nivoractl/CommandGroup.h"
#include "sim/nivoractl/DeviceConnection.h"

#include <algorithm>
#include <cstdlib>
#include <array>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

namespace nivoractl {
namespace {

namespace fs = std::filesystem;

// What the companion cleaner posts once it has saved a video into the library.
constexpr const char* kCompanionVideoNotification = "com.dexmoor.cleanfeed.wallpapervideo.prefschanged";
// Where the camera roll keeps its files.
constexpr const char* kCameraRollFolder = "/var/mobile/Media/DCIM/100APPLE";

// What mediaFileKind learns from the file's content. addToLibrary takes the new name's extension
// and the poster from here; the poster stays empty for a picture.
struct MediaFile {
    nv::device::PhotoKind kind;
    std::string extension;        // as the camera roll names it: "JPG", "PNG", "MOV", "MP4"
    std::vector<uint8_t> poster;  // a video's first picture, as JPEG
};

// A picture decodes as JPEG or PNG; a video has a first picture the device decodes.
MediaFile mediaFileKind(const fs::path& file, const std::string& command)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw CommandError(command + ": cannot read " + file.string());
    std::array<std::uint8_t, 16> head{};
    in.read(reinterpret_cast<char*>(head.data()), head.size());
    // The span covers only the bytes really read, so a file shorter than 16 bytes, or an empty
    // one, is not judged by the zeros that fill the rest of the array.
    const std::span<const std::uint8_t> start(head.data(), static_cast<size_t>(in.gcount()));
    const bool png = nv::imagecodecs::looksLikePng(start);
    if (png || nv::imagecodecs::looksLikeJpeg(start)) {
        auto bytes = nv::files::readMachineFile(file);
        if (!bytes)
            throw CommandError(command + ": cannot read " + file.string() + ": " + bytes.error().message);
        // The first bytes only choose the decoder. The whole picture is then decoded, so a file
        // with a good start that the decoder rejects is refused before anything is copied.
        const bool decodes = png ? nv::imagecodecs::decodePng(*bytes).has_value()
                                 : nv::imagecodecs::decodeJpeg(*bytes).has_value();
        if (!decodes)
            throw CommandError(command + ": " + file.string() + " is a damaged picture");
        // The extension follows the content, not the name: a PNG file called photo.jpg enters the
        // camera roll as PNG.
        return {nv::device::PhotoKind::Image, png ? "PNG" : "JPG", {}};
    }
    // Whatever does not start like a PNG or JPEG is tried as a video. Getting its first picture is
    // both the test that it plays and the source of the poster.
    auto picture = nv::media::firstPictureAsJpeg(file);
    if (!picture)
        throw CommandError(command + ": " + file.string() + " is neither a picture (JPEG, PNG) nor a video the device plays ("
                           + picture.error().message + ")");
    std::string extension = file.extension().string();
    // extension() keeps the dot, which substr(1) drops: "clip.mp4" gives "MP4", and "clip" gives
    // "MOV".
    extension = extension.empty() ? "MOV" : extension.substr(1);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return {nv::device::PhotoKind::Video, extension, std::move(picture).value()};
}

// Copies the file into the camera roll under the next free IMG_NNNN name and adds it
// at the end of the library. A video on the device gets its poster at once, as a
// phone's library makes thumbnails at import: the library is then shown without
// decoding videos. A poster that cannot be kept is made at its first request.
nv::device::PhotoRecord addToLibrary(const fs::path& file, const MediaFile& media, nv::device::PhotoStorage storage,
                                     const std::string& command)
{
    const fs::path folder = nv::devicefs::resolve(kCameraRollFolder);
    std::error_code ec;
    // If the folder cannot be made, the loop below finds no entries and the copy fails, which is
    // where the error gets reported.
    fs::create_directories(folder, ec);
    // Numbers run on across kinds: IMG_0001.PNG, IMG_0002.MP4, ...
    int last = 0;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string file = entry.path().filename().string();
        // In "IMG_0012.PNG" the digits are at positions 4 to 7 and the dot at 8. atoi yields 0 for
        // letters, so "IMG_abcd.JPG" does not raise the count. The highest number decides and gaps
        // are not filled: after 0001 and 0005 comes 0006.
        if (file.size() > 9 && file.starts_with("IMG_") && file[8] == '.')
            last = std::max(last, std::atoi(file.substr(4, 4).c_str()));
    }
    // A number above 9999 would take five digits, and the scan above would no longer recognise the
    // name.
    if (last >= 9999)
        throw WriteError(command + ": the camera roll " + folder.string() + " is full");
    char name[32];
    std::snprintf(name, sizeof name, "IMG_%04d.%s", last + 1, media.extension.c_str());
    const fs::path target = folder / name;
    const fs::path temporary = nv::files::hiddenSibling(target, ".adding");
    // The copy is made under the temporary name and renamed only when complete, so the final name
    // never shows a half-copied file. rename returns nothing, hence the comma: the value tested
    // after it is ec.
    if (!fs::copy_file(file, temporary, fs::copy_options::overwrite_existing, ec) || (fs::rename(temporary, target, ec), ec))
        throw WriteError(command + ": cannot copy " + file.string() + " to " + target.string() + ": " + ec.message());
    // The catalogue gets the path as the device sees it, under /var/mobile, not the resolved
    // folder on this machine. It is entered only once the file is in place.
    auto record = nv::device::addToPhotoCatalogue(media.kind, std::string(kCameraRollFolder) + "/" + name, storage);
    if (!record)
        throw WriteError(command + ": " + record.error().message);
    if (media.kind == nv::device::PhotoKind::Video && storage == nv::device::PhotoStorage::OnDevice)
        if (auto identity = nv::device::photoFileIdentity(*record))
            (void)nv::device::keepPhotoPoster(*record, *identity, media.poster);
    return *record;
}

void printAdded(const nv::device::PhotoRecord& record)
{
    std::cout << "added " << (record.kind == nv::device::PhotoKind::Video ? "video " : "picture ") << record.identifier
              << " (" << record.path << (record.storage == nv::device::PhotoStorage::CloudOnly ? ", in the cloud only" : "")
              << ")\n";
}

} // namespace

// Takes at most one argument. Without it the build folder fixed at compile time is used; a given
// one is made absolute from the current directory.
void deviceInstall(const std::vector<std::string>& arguments, const std::string& usage)
{
    if (arguments.size() > 1)
        throw CommandError(usage);
    const fs::path build = arguments.empty() ? fs::path(NIVORA_BUILD_DIR) : fs::absolute(arguments[0]);
    auto installed = nv::sim::installBuild(build);
    if (!installed)
        throw CommandError("device install: " + installed.error().message);
    for (const auto& item : *installed) {
        if (item.kind == nv::sim::InstalledItem::Kind::Extension)
            std::cout << "installed extension " << item.name << " (for " << item.detail << ")\n";
        else
            std::cout << "installed preference bundle " << item.name << " (\"" << item.detail << "\")\n";
    }
}

void devicePhotos(const std::vector<std::string>& arguments, const std::string& usage)
{
    // True only for exactly three words ending in the flag. The next test can therefore refuse
    // both a misspelt flag and a fourth word: "add a.jpg --cloud" has three words but leaves this
    // false, and shows the usage.
    const bool cloudOnly = arguments.size() == 3 && arguments[2] == "--cloud-only";
    if (arguments.empty() || arguments[0] != "add" || (arguments.size() != 2 && !cloudOnly))
        throw CommandError(usage);
    const fs::path file = arguments[1];
    const MediaFile media = mediaFileKind(file, "device photos add");
    printAdded(addToLibrary(file, media,
                            cloudOnly ? nv::device::PhotoStorage::CloudOnly : nv::device::PhotoStorage::OnDevice,
                            "device photos add"));
}

// The caller must pass three words, since they are read here without a check of the count.
void deviceContacts(const std::vector<std::string>& arguments, const std::string& usage)
{
    if (arguments[0] != "add")
        throw CommandError(usage);
    const std::string& name = arguments[1];
    const std::string& number = arguments[2];
    if (name.empty())
        throw CommandError("device contacts add: the name is empty");
    // Permitted characters alone are not enough, one must be a digit: "+1 (555) 010" passes, "()-"
    // and an empty number do not. The number is stored as typed.
    const bool dialable = !number.empty() && std::all_of(number.begin(), number.end(), [](unsigned char c) {
        return std::isdigit(c) || c == '+' || c == ' ' || c == '-' || c == '(' || c == ')' || c == '*' || c == '#';
    }) && std::any_of(number.begin(), number.end(), [](unsigned char c) { return std::isdigit(c); });
    if (!dialable)
        throw CommandError("device contacts add: " + number + " is not a phone number");
    // "John Appleseed": given and family name; a name without a space is a given name.
    CNContact contact;
    // The last space divides the name: "Mary Ann Lee" becomes given name "Mary Ann" and family
    // name "Lee".
    const size_t space = name.rfind(' ');
    contact.givenName = space == std::string::npos ? name : name.substr(0, space);
    contact.familyName = space == std::string::npos ? "" : name.substr(space + 1);
    contact.phoneNumbers.push_back({CNLabelPhoneNumberMobile, {number}});
    if (auto added = CNContactStore::addContact(contact); !added)
        throw CommandError("device contacts add: " + added.error().message);
    std::cout << "added contact " << name << " (" << number << ")\n";
}

// The order matters: connecting first leaves the library unchanged when no device runs, and the
// video is in the library before the notification goes out, so a listener can find it. The caller
// must pass the file as the first word.
void deviceCompanionVideo(const std::vector<std::string>& arguments, const std::string&)
{
    const std::string command = "device companion-video";
    auto client = connected(); // the notification needs the running device
    const fs::path file = arguments[0];
    const MediaFile media = mediaFileKind(file, command);
    if (media.kind != nv::device::PhotoKind::Video)
        throw CommandError(command + ": " + file.string() + " is a picture, not a video");
    printAdded(addToLibrary(file, media, nv::device::PhotoStorage::OnDevice, command));
    if (auto posted = nv::notify::DarwinNotifyCenter::shared().post(kCompanionVideoNotification); !posted)
        throw std::runtime_error(command + ": " + posted.error().message);
    // The device's processes hear of it at this moment, before the next command.
    checked(client.wait(0), command);
}

} // namespace nivoractl
