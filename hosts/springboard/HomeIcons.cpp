/*
 * Holds the fixed tables of home screen applications and looks up icon colours in them. The pages
 * and the dock are handed out as spans over constant arrays, so callers copy nothing and the spans
 * stay valid for the whole run. iconColor searches the same tables, which keeps a colour equal
 * wherever it is asked for by bundle identifier.
 */
#include "hosts/springboard/HomeIcons.h"

namespace nv::shell {
namespace {

constexpr UIColor rgb(int r, int g, int b)
{
    // Dividing by 255.0 avoids integer division, which would turn 142 / 255 into 0 and not about
    // 0.557.
    return {r / 255.0, g / 255.0, b / 255.0, 1};
}

constexpr HomeApplication kFirstPage[] = {
    {"设置", "com.apple.Preferences", rgb(142, 142, 147)},
    {"微信", "com.tencent.xin", rgb(9, 187, 7)},
    {"信息", "com.apple.MobileSMS", rgb(52, 199, 89)},
    {"照片", "com.apple.mobileslideshow", rgb(255, 149, 0)},
    {"相机", "com.apple.camera", rgb(72, 72, 74)},
    {"日历", "com.apple.mobilecal", rgb(255, 59, 48)},
    {"时钟", "com.apple.mobiletimer", rgb(28, 28, 30)},
    {"天气", "com.apple.weather", rgb(10, 132, 255)},
    {"备忘录", "com.apple.mobilenotes", rgb(255, 204, 0)},
    {"地图", "com.apple.Maps", rgb(48, 176, 199)},
    {"提醒事项", "com.apple.reminders", rgb(255, 69, 58)},
    {"快捷指令", "com.apple.shortcuts", rgb(88, 86, 214)},
};
constexpr HomeApplication kSecondPage[] = {
    {"计算器", "com.apple.calculator", rgb(255, 159, 10)},
    {"文件", "com.apple.DocumentsApp", rgb(0, 122, 255)},
    {"健康", "com.apple.Health", rgb(255, 55, 95)},
    {"钱包", "com.apple.Passbook", rgb(30, 30, 30)},
};
// The order here is the order of the pages from left to right, and the number of entries sets the
// number of page dots.
constexpr std::span<const HomeApplication> kPages[] = {kFirstPage, kSecondPage};
constexpr HomeApplication kDock[] = {
    {"电话", "com.apple.mobilephone", rgb(52, 199, 89)},
    {"浏览器", "com.apple.mobilesafari", rgb(0, 122, 255)},
    {"邮件", "com.apple.mobilemail", rgb(10, 132, 255)},
    {"音乐", "com.apple.Music", rgb(255, 45, 85)},
};

} // namespace

std::span<const std::span<const HomeApplication>> homePages()
{
    return kPages;
}

std::span<const HomeApplication> dockApplications()
{
    return kDock;
}

UIColor iconColor(std::string_view bundleIdentifier)
{
    // The pages are searched before the dock, and the first match wins.
    for (const auto& page : homePages())
        for (const auto& application : page)
            if (application.bundleIdentifier == bundleIdentifier)
                return application.color;
    for (const auto& application : dockApplications())
        if (application.bundleIdentifier == bundleIdentifier)
            return application.color;
    return rgb(142, 142, 147);
}

} // namespace nv::shell
