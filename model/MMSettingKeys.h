#pragma once
// Every key of the settings store. Values are text: flags "1"/"0", counters in
// decimal, URLs, version texts, Base64. An absent key reads as "" (off, 0, no URL).

#include <string_view>

namespace MMSettingKey {

// Switches of the panel's main menu.
inline constexpr std::string_view customType = "NIVORA_CUSTOM_TYPE";       // master switch "启用"
inline constexpr std::string_view douyinOneStep = "NIVORA_DY_TYPE";        // "抖音一键设置桌面视频"
inline constexpr std::string_view notShowAlbum = "NIVORA_NOTSHOW_ALBUM";   // "不显示相册视频"

// Needs-refresh flags: "1" after a slot's board file was written, "0" once the slot's
// scene was rebuilt from it.
inline constexpr std::string_view homeScreenNeedRefresh = "NIVORA_HOMESCREEN_MODEL_NEEDREFRESH";
inline constexpr std::string_view lockScreenNeedRefresh = "NIVORA_LOCKSCREEN_MODEL_NEEDREFRESH";
inline constexpr std::string_view controlCenterNeedRefresh = "NIVORA_CCSCREEN_MODEL_NEEDREFRESH";
inline constexpr std::string_view settingsNeedRefresh = "NIVORA_PSSCREEN_MODEL_NEEDREFRESH";
inline constexpr std::string_view weChatNeedRefresh = "NIVORA_WXSCREEN_MODEL_NEEDREFRESH";
inline constexpr std::string_view callScreenNeedRefresh = "NIVORA_CALLSCREEN_MODEL_NEEDREFRESH";

// Switches of the extras page.
inline constexpr std::string_view doubleTapLock = "NIVORA_NIVORAEXTRAS_DOUBLETAPLOCK";
inline constexpr std::string_view removeDockBackground = "NIVORA_NIVORAEXTRAS_REMOVEDOCKBG";
inline constexpr std::string_view removeHomePageControl = "NIVORA_NIVORAEXTRAS_REMOVEHOMEPAGECONTROL";
inline constexpr std::string_view removeSettingsTableLine = "NIVORA_NIVORAEXTRAS_REMOVEPSTABLELINE";
inline constexpr std::string_view magSafeEnable = "NIVORA_NIVORAEXTRAS_MAGSAFE_ENABLE";
inline constexpr std::string_view magSafeWirelessEnable = "NIVORA_NIVORAEXTRAS_MAGSAFE_WIRELESS_ENABLE";
inline constexpr std::string_view connectCallPauseVideoEnable = "NIVORA_NIVORAEXTRAS_CONNENT_CALL_PAUSEVIDEO_ENABLE";
inline constexpr std::string_view hideAppName = "NIVORA_NIVORAEXTRAS_HIDEAPPNAME";
inline constexpr std::string_view closeShortcutsBanner = "NIVORA_NIVORAEXTRAS_CLOSESHORTCUTSBANNER";

// The general call videos and their volumes.
inline constexpr std::string_view incomingCallUrl = "userdefaults_incommingcall_url";
inline constexpr std::string_view incomingCallVolume = "userdefaults_incommingcall_volume";
inline constexpr std::string_view outgoingCallUrl = "userdefaults_outgoingcall_url";
inline constexpr std::string_view outgoingCallVolume = "userdefaults_outgoingcall_volume";

// Counters of one-step boards; each is also the name prefix of its boards.
inline constexpr std::string_view homeScreenVideoCount = "桌面视频模型";
inline constexpr std::string_view lockScreenVideoCount = "锁屏视频模型";
inline constexpr std::string_view controlCenterVideoCount = "控制中心视频模型";
inline constexpr std::string_view settingsVideoCount = "'设置'视频模型";
inline constexpr std::string_view weChatVideoCount = "'微信'视频模型";
inline constexpr std::string_view douyinCount = "DOUYIN_NUM";

// The panel's version text; the version text itself is also a key, "1" once that
// version's release notes were shown.
inline constexpr std::string_view version = "version";

// Base64 JPEG of the current home-screen wallpaper; kept in a file of its own.
inline constexpr std::string_view homeScreenPreviewImage = "HOMESCREEN_PREVIEW_IMAGE";

inline constexpr std::string_view isCalling = "isCalling";
inline constexpr std::string_view phoneNumber = "phoneNumber";

} // namespace MMSettingKey
