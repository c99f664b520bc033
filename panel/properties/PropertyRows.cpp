/*
 * Holds the constant row tables behind the board, text, image and video panels, and the titles of
 * the colour chooser. The item tables are put together at compile time from shared pieces, so a
 * change to a shared piece reaches each panel built from it. Callers get spans over these static
 * arrays, which stay valid for the whole run and need no copying.
 */
#include "panel/properties/PropertyRows.h"

#include <algorithm>
#include <array>

namespace nivora::panel {

namespace {

using enum PropertyAction;

// The titles are named once because they are used twice: as the hint in a colour row and as the
// answer of colourChooserTitle, which is where the chooser takes its title from.
constexpr const char* kBackgroundTitle = "选择背景色";
constexpr const char* kTextColourTitle = "选择文字";
constexpr const char* kBorderTitle = "选择边框颜色";

// Position, size, opacity and background: the first six rows of every item panel.
constexpr std::array<PropertyRow, 6> kFrameRows{{
    {"X", "x", Prompt, "请输入x的坐标"},
    {"Y", "y", Prompt, "请输入y的坐标"},
    {"宽", "w", Prompt, "请输入宽度"},
    {"高", "h", Prompt, "请输入高度"},
    {"透明度", "alpha", Prompt, "请输入透明度（0-1）"},
    {"背景色", "backgroundColorStr", Colour, kBackgroundTitle},
}};

// Corner, border width and border colour: the last three rows of the image and video
// panels (the text panel has them before its last row).
constexpr std::array<PropertyRow, 3> kBorderRows{{
    {"圆角", "cornerRadius", Prompt, "请输入圆角"},
    {"边框宽度", "borderWidth", Prompt, "请输入边框宽度"},
    {"边框颜色", "borderColorStr", Colour, kBorderTitle},
}};

// Concatenates the tables in argument order. The fold copies one part at a time and then moves the
// write position on by that part's size: for kTextRows it goes 0, 6, 10, 13 and ends at 14.
template <size_t... Sizes>
constexpr auto join(const std::array<PropertyRow, Sizes>&... parts)
{
    std::array<PropertyRow, (Sizes + ...)> rows{};
    size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), rows.begin() + at), at += parts.size()), ...);
    return rows;
}

constexpr std::array<PropertyRow, 4> kBoardRows{{
    {"透明度", "alpha", Prompt, "透明度(0-1)"},
    {"背景色", "backgroundColorStr", Colour, kBackgroundTitle},
    {"边框宽度", "borderWidth", Prompt, "边框宽度"},
    {"边框颜色", "borderColorStr", Colour, kBorderTitle},
}};

constexpr auto kTextRows = join(kFrameRows,
                                 std::array<PropertyRow, 4>{{
                                     {"文本", "text", Prompt, "请输入文字"},
                                     {"字体大小", "fontSize", Prompt, "请输入字体大小"},
                                     {"文字颜色", "textColorStr", Colour, kTextColourTitle},
                                     {"对齐方式", "textAlignment", Prompt, "对齐方式(0:居左;1:居中;2:居右)"},
                                 }},
                                 kBorderRows,
                                 std::array<PropertyRow, 1>{{
                                     {"内容自适应", "adjustsFontSizeToFitWidth", Prompt,
                                      "文字是否自适应(0:不自适应;1:自适应)"},
                                 }});

constexpr auto kImageRows = join(kFrameRows,
                                  std::array<PropertyRow, 2>{{
                                      {"图片", "imageBase64Str", Photo, nullptr},
                                      {"填充模式", "contentMode", Prompt, "填充模式(建议 2)"},
                                  }},
                                  kBorderRows);

constexpr auto kVideoRows = join(kFrameRows,
                                  std::array<PropertyRow, 2>{{
                                      {"视频", "videoUrl", Video, nullptr},
                                      {"开启声音", "haveVolume", Prompt, "开启声音(0:关闭 1:开启)"},
                                  }},
                                  kBorderRows);
// Text has 6 + 4 + 3 + 1 rows, image and video 6 + 2 + 3 each. Adding or removing a row stops the
// build until these totals are updated.
static_assert(kTextRows.size() == 14 && kImageRows.size() == 11 && kVideoRows.size() == 11);

} // namespace

std::span<const PropertyRow> boardRows() { return kBoardRows; }
std::span<const PropertyRow> textItemRows() { return kTextRows; }
std::span<const PropertyRow> imageItemRows() { return kImageRows; }
std::span<const PropertyRow> videoItemRows() { return kVideoRows; }

// Looks the title up by field key alone, so a chooser can be opened for a field without its row at
// hand.
std::string_view colourChooserTitle(std::string_view field)
{
    if (field == "backgroundColorStr")
        return kBackgroundTitle;
    if (field == "textColorStr")
        return kTextColourTitle;
    if (field == "borderColorStr")
        return kBorderTitle;
    return {};
}

} // namespace nivora::panel
