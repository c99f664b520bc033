/*
 * Builds the row lists as plain data, without touching a controller. rootRows puts the fixed
 * settings first and the installed entries after them, and gives rows their behaviour by wrapping
 * the caller's callbacks in actions; generalPage and displayPage supply the content passed to one
 * of those callbacks.
 */
#include "hosts/preferences/SettingsRows.h"

#include "hosts/common/GeneratedIcon.h"
#include "platform/preferences/PSTableCell.h"

#include <array>
#include <string_view>

namespace nv::hosts::settings {

namespace {

std::shared_ptr<PSSpecifier> group()
{
    return PSSpecifier::create("", PSCellType::Group);
}

std::shared_ptr<PSSpecifier> row(std::string name, PSCellType type = PSCellType::Link)
{
    return PSSpecifier::create(std::move(name), type);
}

std::shared_ptr<PSSpecifier> iconRow(std::string name, std::string_view letter, UIColor colour,
                                     PSCellType type = PSCellType::Link)
{
    auto specifier = row(std::move(name), type);
    specifier->setIconImage(generatedIcon(letter, colour, PSTableCell::kIconSide));
    return specifier;
}

// An entry's icon colour, picked from its name so that it stays the same.
UIColor entryColour(std::string_view name)
{
    // The order matters as well as the colours: the hash picks by position, so reordering or
    // adding one changes the icons of entries.
    static constexpr std::array kColours{rgb(88, 86, 214), rgb(255, 149, 0),
                                         rgb(52, 199, 89), rgb(255, 45, 85)};
    size_t hash = 0;
    // A polynomial hash that may wrap, which is well defined for size_t. The cast makes UTF-8
    // bytes above 127 count the same whether char is signed or not. For "ab" it gives 97 * 31 + 98
    // = 3105, and 3105 % 4 = 1 picks the second colour.
    for (char c : name)
        hash = hash * 31 + static_cast<unsigned char>(c);
    return kColours[hash % kColours.size()];
}


} // namespace

PSSpecifierList rootRows(const std::vector<device::PreferenceEntry>& entries, const RootActions& actions)
{
    const UIColor blue = UIColor::systemBlueColor();
    const UIColor grey = UIColor::systemGrayColor();
    auto general = iconRow("通用", "通", grey);
    // The action keeps its own copy of the callback, since it runs long after the reference to
    // actions has ended. The page is built anew at each tap.
    general->setAction([open = actions.openPage] { open(generalPage()); });
    auto display = iconRow("显示与亮度", "显", blue);
    display->setAction([open = actions.openPage] { open(displayPage()); });

    // Among these fixed rows only general and display have been given an action.
    PSSpecifierList rows{
        group(),
        iconRow("飞行模式", "飞", rgb(255, 149, 0), PSCellType::Switch),
        iconRow("无线局域网", "W", blue),
        iconRow("蓝牙", "B", blue),
        iconRow("蜂窝网络", "蜂", UIColor::systemGreenColor()),
        group(),
        iconRow("通知", "通", UIColor::systemRedColor()),
        iconRow("声音与触感", "声", UIColor::systemPinkColor()),
        iconRow("专注模式", "专", UIColor::systemPurpleColor()),
        iconRow("屏幕使用时间", "屏", UIColor::systemPurpleColor()),
        group(),
        general,
        iconRow("控制中心", "控", grey),
        display,
        iconRow("墙纸", "墙", UIColor::systemTealColor()),
    };
    // Without entries the list ends with the settings, not with an empty group.
    if (!entries.empty())
        rows.push_back(group());
    for (const auto& entry : entries) {
        auto entryRow = iconRow(entry.label, firstCharacter(entry.label), entryColour(entry.name));
        // The entry is copied into the action, because the caller's vector may be a temporary that
        // is gone before the tap.
        entryRow->setAction([open = actions.openEntry, entry] { open(entry); });
        rows.push_back(entryRow);
    }
    return rows;
}

Page generalPage()
{
    return {"通用",
            {group(), row("关于本机"), row("软件更新"), group(), row("隔空投送"), row("画中画"), group(),
             row("日期与时间"), row("键盘"), row("语言与地区")}};
}

Page displayPage()
{
    auto automatic = row("自动", PSCellType::Switch);
    automatic->setProperty("default", true);
    return {"显示与亮度",
            {group(), automatic, row("文字大小"), row("粗体文本", PSCellType::Switch), group(), row("自动锁定"),
             row("原彩显示", PSCellType::Switch)}};
}

} // namespace nv::hosts::settings
