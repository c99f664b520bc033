#pragma once
// The six screen slots a board can be applied to, and everything that differs
// between them, in one table: the board store's slot files, the needs-refresh flags,
// the scene manager's slot identifiers, status texts and playback rules, and the
// names by which the command-line tool takes them. Every one of those reads it here.

#include "model/MMSettingKeys.h"

#include <array>
#include <optional>
#include <string_view>

// Slot codes of the board store. 0 to 5 are also a slot's place in kScreenSlots and,
// as the texts "0" to "5", the scene manager's slot identifiers.
enum UIBoardSlotCode : long {
    UIBoardSlotAll = -1,
    UIBoardSlotHome = 0,
    UIBoardSlotLock = 1,
    UIBoardSlotControlCenter = 2,
    UIBoardSlotSettings = 3,
    UIBoardSlotWeChat = 4,
    UIBoardSlotCall = 5,
};

namespace nivora {

struct ScreenSlot {
    UIBoardSlotCode code;
    std::string_view identifier; // the scene manager's slot identifier
    std::string_view name;       // the command-line tool's name of the slot
    // The slot file. The messaging app's is where the extensions outside that app
    // find it; the panel and the app itself look elsewhere (boardfiles::slotFile).
    std::string_view boardFile;
    std::string_view needRefreshKey; // "1" once the slot's board file was rewritten
    // What the scene builder answers when it leaves the slot as it is; nullopt for a
    // slot it rebuilds on every call without reading the flag.
    std::optional<std::string_view> unchangedStatus;
    int boardViewIndex;            // where the board view goes among the host's subviews
    bool startSetsAudioCategory;   // starting the slot makes the audio session mix
    bool tickResumesStalledPlayer; // the loop tick plays a player something else paused
};

inline constexpr std::array<ScreenSlot, 6> kScreenSlots = {{
    {UIBoardSlotHome, "0", "home", "/var/mobile/Library/Preferences/homemodel",
     MMSettingKey::homeScreenNeedRefresh, "home 无需刷新", 0, true, false},
    {UIBoardSlotLock, "1", "lock", "/var/mobile/Library/Preferences/lockmodel",
     MMSettingKey::lockScreenNeedRefresh, "lock 无需刷新", 0, false, true},
    {UIBoardSlotControlCenter, "2", "cc", "/var/mobile/Library/Preferences/ccmodel",
     MMSettingKey::controlCenterNeedRefresh, "cc 无需刷新", 1, true, false},
    {UIBoardSlotSettings, "3", "settings", "/var/mobile/Library/Preferences/psmodel",
     MMSettingKey::settingsNeedRefresh, "设置 无需刷新", 0, true, false},
    {UIBoardSlotWeChat, "4", "wechat", "/var/mobile/Library/Preferences/wxmodel",
     MMSettingKey::weChatNeedRefresh, "设置 无需刷新", 0, true, true},
    {UIBoardSlotCall, "5", "call", "/var/mobile/Library/Preferences/callmodel",
     MMSettingKey::callScreenNeedRefresh, std::nullopt, 0, true, false},
}};

constexpr const ScreenSlot& screenSlot(UIBoardSlotCode code) { return kScreenSlots[static_cast<size_t>(code)]; }

// The slot of a code 0 to 5; nullptr for any other code.
constexpr const ScreenSlot* screenSlotForCode(long code)
{
    for (const ScreenSlot& slot : kScreenSlots)
        if (slot.code == code)
            return &slot;
    return nullptr;
}

// The slot of an identifier "0" to "5"; nullptr for any other text.
constexpr const ScreenSlot* screenSlotForIdentifier(std::string_view identifier)
{
    for (const ScreenSlot& slot : kScreenSlots)
        if (slot.identifier == identifier)
            return &slot;
    return nullptr;
}

} // namespace nivora
