#pragma once
// One item of a board: a text label, a still image or a looping video, with its
// geometry and looks. Every stored field is text, absent (nullopt) until set; absent,
// empty and "(null)" are three different values. Numbers, flags and colours are read
// from the texts with nv::text and the colour codecs of UIToolManager.

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// The item kinds, held in the item's `name`.
inline constexpr std::string_view kUIBoardItemKindText = "文字";
inline constexpr std::string_view kUIBoardItemKindImage = "图片";
inline constexpr std::string_view kUIBoardItemKindVideo = "视频";

class UIBoardItemModel {
public:
    std::optional<std::string> name; // the kind
    std::optional<std::string> uuid;
    std::optional<std::string> x;
    std::optional<std::string> y;
    std::optional<std::string> w;
    std::optional<std::string> h;
    std::optional<std::string> alpha;
    std::optional<std::string> backgroundColorStr;
    std::optional<std::string> cornerRadius;
    std::optional<std::string> borderWidth;
    std::optional<std::string> borderColorStr;
    std::optional<std::string> contentMode;
    std::optional<std::string> text;
    std::optional<std::string> fontSize;
    std::optional<std::string> textColorStr;
    std::optional<std::string> textAlignment;
    std::optional<std::string> adjustsFontSizeToFitWidth;
    std::optional<std::string> imageBase64Str;
    std::optional<std::string> videoUrl;
    std::optional<std::string> haveVolume;
    bool isFocusOn = false; // editor state, never stored

    using Field = std::optional<std::string> UIBoardItemModel::*;
    // The stored fields in declaration order with their dictionary keys (the same
    // names).
    static constexpr std::array<std::pair<std::string_view, Field>, 20> kStoredFields = {{
        {"name", &UIBoardItemModel::name},
        {"uuid", &UIBoardItemModel::uuid},
        {"x", &UIBoardItemModel::x},
        {"y", &UIBoardItemModel::y},
        {"w", &UIBoardItemModel::w},
        {"h", &UIBoardItemModel::h},
        {"alpha", &UIBoardItemModel::alpha},
        {"backgroundColorStr", &UIBoardItemModel::backgroundColorStr},
        {"cornerRadius", &UIBoardItemModel::cornerRadius},
        {"borderWidth", &UIBoardItemModel::borderWidth},
        {"borderColorStr", &UIBoardItemModel::borderColorStr},
        {"contentMode", &UIBoardItemModel::contentMode},
        {"text", &UIBoardItemModel::text},
        {"fontSize", &UIBoardItemModel::fontSize},
        {"textColorStr", &UIBoardItemModel::textColorStr},
        {"textAlignment", &UIBoardItemModel::textAlignment},
        {"adjustsFontSizeToFitWidth", &UIBoardItemModel::adjustsFontSizeToFitWidth},
        {"imageBase64Str", &UIBoardItemModel::imageBase64Str},
        {"videoUrl", &UIBoardItemModel::videoUrl},
        {"haveVolume", &UIBoardItemModel::haveVolume},
    }};
};
