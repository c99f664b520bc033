/*
 * Brings up the shell and the extension's hooks once for the whole suite, then steers that one
 * shell back to a known state before each test. State therefore carries over between tests: SetUp
 * undoes what it can through the same device events the tests use, and a test restores whatever
 * else it changed. Events, notifications and delays all end in settle(), which moves the virtual
 * clock, so a check placed after these helpers sees finished work. The scene lookups read the
 * model manager's records afresh on each call.
 */
#include "tests/shell/ShellExtensionFixture.h"

#include "tests/platform/media/TestClips.h"

#include "hosts/springboard/Shell.h"
#include "model/MMLocalSettingManager.h"
#include "model/NewBoards.h"
#include "model/NivoraDeliverable.h"
#include "model/UIToolManager.h"
#include "platform/device/control/DeviceEvents.h"
#include "platform/notify/DarwinNotifyCenter.h"
#include "platform/notify/NotificationBus.h"
#include "platform/system/DeviceFileSystem.h"
#include "platform/ui/UIApplication.h"
#include "platform/ui/UIView.h"
#include "scene/OrloModelManager.h"
#include "shell/ShellHooks.h"
#include "shell/ShellState.h"

#include <chrono>
#include <filesystem>

namespace nv::test {
namespace {

namespace event = nv::device::control::event;

struct Suite {
    std::unique_ptr<DeviceFolder> folder;
    int installedHooks = 0;
};

Suite& suite()
{
    static Suite state;
    return state;
}

// A board of one full-screen looping video, applied to the slot.
void applyVideoBoard(UIBoardSlotCode slot, const std::string& clip)
{
    const std::string devicePath = "/var/mobile/Media/DCIM/" + clip;
    const auto target = devicefs::resolve(devicePath);
    std::filesystem::create_directories(target.parent_path());
    // The three slots use the same clip and so the same target, and without the overwrite option
    // the second copy would throw. The file goes to the resolved host path, while the board's URL
    // keeps the device path.
    std::filesystem::copy_file(clipPath(clip), target, std::filesystem::copy_options::overwrite_existing);
    auto video = nivora::newItem(kUIBoardItemKindVideo, 0, 0, 390, 844);
    video->videoUrl = "file://" + devicePath;
    video->haveVolume = "0";
    UIToolManager::applyUIBoardModel(*nivora::newBoard("board " + std::string(nivora::screenSlot(slot).name), {video}),
                                     slot);
}

} // namespace

void ShellExtension::SetUpTestSuite()
{
    Suite& s = suite();
    s.folder = std::make_unique<DeviceFolder>();
    time(); // the shell's timers and players run on it from the start
    auto bus = nv::notify::startBus();
    ASSERT_TRUE(bus.ok()) << bus.error().message;
    NivoraSetDeliverable(NivoraDeliverable::shell);
    // Boards and master switch are saved before the launch message below, so the extension finds
    // them when the shell starts.
    for (UIBoardSlotCode slot : {UIBoardSlotHome, UIBoardSlotLock, UIBoardSlotControlCenter})
        applyVideoBoard(slot, "three-seconds.mp4");
    setting(MMSettingKey::customType, "1");

    nv::shell::registerShellClasses();
    // Comes after the classes are registered, as the hooks need classes to attach to, and before
    // the launch, which is itself one of the messages sent through dispatch.
    s.installedHooks = nivora::shell::installShellHooks();
    auto application = objc::makeAs<UIApplication>(objc_getClass("SpringBoard"));
    UIApplication::setSharedApplication(application);
    objc::send(application, sel::applicationDidFinishLaunching, id(application));
    settle();
}

void ShellExtension::TearDownTestSuite()
{
    // Background work is finished first, while the bus connection and the device folder still
    // exist. The client then disconnects before its bus stops, and the folder goes last.
    time().drainBackgroundQueues();
    nv::notify::DarwinNotifyCenter::shared().disconnect();
    (void)nv::notify::stopBus();
    suite().folder.reset();
}

void ShellExtension::SetUp()
{
    // Both settings are written before the events below because the handlers read them: with the
    // call flag at "1" they would pause instead of showing.
    setting(MMSettingKey::customType, "1");
    setting(MMSettingKey::isCalling, "0");
    // A reference to the live state, so each condition sees the effect of the event before it. The
    // lock event must stay conditional, since on a locked device it turns the screen off; waking
    // comes last for the same reason.
    const nv::shell::Shell& shell = nv::shell::shell();
    if (shell.callActive)
        event(event::kCall, {"end"});
    if (shell.controlCenterOpen)
        event(event::kControlCenter, {"close"});
    if (!shell.locked)
        event(event::kLock);
    if (!shell.screenOn)
        event(event::kWake);
    deliverNotifications();
    // Written again because the notifications just delivered can include a call relay that changed
    // the flag.
    setting(MMSettingKey::isCalling, "0");
    settle(0.5); // past the lock-screen refresh and the fades
}

void ShellExtension::event(std::string_view name, std::vector<std::string> arguments)
{
    auto delivered = nv::device::control::deliverDeviceEvent(name, arguments);
    // A fatal assertion leaves only this helper, so after a refused event the test goes on, marked
    // as failed.
    ASSERT_TRUE(delivered.ok()) << delivered.error().message;
    settle();
}

void ShellExtension::settle(double seconds)
{
    time().runFor(std::chrono::duration_cast<Duration>(std::chrono::duration<double>(seconds)));
}

void ShellExtension::deliverNotifications()
{
    // A notification to a name nobody else posts, observed here: once it arrives,
    // every name posted before it has arrived too (the bus keeps their order).
    static int round = 0;
    // A new name for each call, so a marker from an earlier round can't be taken for this one.
    const std::string marker = "org.nivora.test.shell.marker." + std::to_string(++round);
    bool heard = false;
    auto& center = nv::notify::DarwinNotifyCenter::shared();
    ASSERT_TRUE(center.addObserver(&heard, marker, [&heard](const std::string&) { heard = true; }).ok());
    ASSERT_TRUE(center.post(marker).ok());
    EXPECT_TRUE(time().waitFor([&] { return heard; }, std::chrono::seconds(10)));
    // The observer refers to a local variable and must be gone before the function returns.
    center.removeObserver(&heard, marker);
    settle(); // the observers' methods run on the run loop's next turn
}

void ShellExtension::setting(std::string_view key, const std::string& value)
{
    MMLocalSettingManager::shared().saveValue(value, std::string(key));
}

std::string ShellExtension::setting(std::string_view key)
{
    return MMLocalSettingManager::shared().getValueForKey(key);
}

OrloModelManager& ShellExtension::manager()
{
    return *OrloModelManager::shared();
}

std::shared_ptr<UIView> ShellExtension::boardView(std::string_view identifier)
{
    for (const auto& record : manager().objects())
        if (record.identifier == identifier)
            return record.boardView;
    return nullptr;
}

std::shared_ptr<UIView> ShellExtension::sceneHost(std::string_view identifier)
{
    for (const auto& record : manager().objects())
        if (record.identifier == identifier)
            return record.view;
    return nullptr;
}

VirtualTime& ShellExtension::time()
{
    // Allocated and never freed, so no static destructor can remove the clock while timers are
    // still registered with it.
    static VirtualTime& clock = *new VirtualTime;
    return clock;
}

int ShellExtension::installedHooks()
{
    return suite().installedHooks;
}

} // namespace nv::test
