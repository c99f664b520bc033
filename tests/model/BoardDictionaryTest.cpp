/*
 * Checks the conversion between board models and the dictionaries they are stored as, in both
 * directions. Most tests build a board or a dictionary by hand, convert it and compare keys, order
 * and texts, often after a full round trip. The recurring theme is how absent, empty and "(null)"
 * text are told apart.
 */
#include "model/UIToolManager.h"
#include "platform/foundation/Text.h"
#include "tests/platform/foundation/CanonicalUUID.h"

#include <gtest/gtest.h>

namespace {

using nv::plist::Array;
using nv::plist::Dictionary;
using nv::plist::Value;

// Lists the keys in stored order, so a comparison catches a moved key as well as a missing one.
std::vector<std::string> keysOf(const Dictionary& d)
{
    std::vector<std::string> keys;
    for (const auto& entry : d)
        keys.push_back(entry.key);
    return keys;
}

std::shared_ptr<UIBoardItemModel> item(std::string name, std::string uuid)
{
    auto i = std::make_shared<UIBoardItemModel>();
    i->name = std::move(name);
    i->uuid = std::move(uuid);
    return i;
}

// Pins the stored form itself: seven board keys and twenty item keys in a fixed order, each
// written even when its field was never set.
TEST(BoardDictionary, EveryKeyIsWrittenInOrderAndAbsentFieldsBecomeEmptyText)
{
    UIBoardModel board;
    board.name = "周末";
    board.uuid = "E621E1F8-C36C-495A-93FC-0C247A3E6E5F";
    board.items.push_back(item("文字", "A"));
    const Dictionary d = UIToolManager::boardModelToDic(board);
    EXPECT_EQ(keysOf(d), (std::vector<std::string>{"name", "uuid", "alpha", "borderWidth", "borderColorStr",
                                                   "backgroundColorStr", "items"}));
    EXPECT_EQ(*d.find("borderColorStr"), Value(""));
    const Dictionary& stored = *d.find("items")->array()->at(0).dictionary();
    EXPECT_EQ(stored.size(), 20u);
    EXPECT_EQ(keysOf(stored).front(), "name");
    EXPECT_EQ(keysOf(stored).back(), "haveVolume");
    EXPECT_EQ(*stored.find("text"), Value(""));
    // The focus flag belongs to the editor and gets no key.
    EXPECT_EQ(stored.find("isFocusOn"), nullptr);

    UIBoardModel empty;
    const Dictionary emptyForm = UIToolManager::boardModelToDic(empty);
    EXPECT_EQ(*emptyForm.find("items"), Value(Array{}));
    auto back = UIToolManager::dicToboardModel(&emptyForm);
    EXPECT_TRUE(back->items.empty());
    EXPECT_EQ(back->borderColorStr, "");
    // A border colour that was never set comes back as empty text, and empty text is read as
    // black.
    EXPECT_EQ(UIToolManager::getUIColorFromColorStr(back->borderColorStr), UIColor::blackColor());
}

// An absent field does not survive a round trip, as it is stored as "" and comes back as "". The
// text "(null)" is ordinary text here and stays as it is.
TEST(BoardDictionary, AbsentEmptyAndNullTextStayThreeDifferentValues)
{
    UIBoardModel board;
    board.uuid = "";
    board.alpha = "(null)";
    auto text = item("文字", "(null)");
    text->text = "";
    board.items.push_back(text);

    const Dictionary stored = UIToolManager::boardModelToDic(board);
    auto back = UIToolManager::dicToboardModel(&stored);
    EXPECT_EQ(back->name, "") << "absent is stored as empty text";
    EXPECT_EQ(back->uuid, "");
    EXPECT_EQ(back->alpha, "(null)");
    EXPECT_EQ(back->items.at(0)->text, "");
    EXPECT_EQ(back->items.at(0)->uuid, "(null)");

    // A key that is missing from the dictionary reads as "(null)".
    const Dictionary partial{{"name", "x"}, {"items", Array{Dictionary{{"name", "文字"}}}}};
    auto read = UIToolManager::dicToboardModel(&partial);
    EXPECT_EQ(read->uuid, "(null)");
    // Six UTF-16 units are too few for a valid board, which needs a uuid of more than ten, so a
    // missing uuid makes the board invalid.
    EXPECT_EQ(nv::text::utf16Length(*read->uuid), 6u);
    EXPECT_FALSE(read->isValid());
    EXPECT_EQ(read->items.at(0)->text, "(null)") << "what a label would show";
    EXPECT_FALSE(read->items.at(0)->isFocusOn);

    // With no dictionary at all the fields are absent, unlike a key missing from a dictionary,
    // which reads as "(null)".
    auto none = UIToolManager::dicToboardModel(nullptr);
    EXPECT_FALSE(none->name);
    EXPECT_FALSE(none->uuid);
    EXPECT_FALSE(none->backgroundColorStr);
    EXPECT_TRUE(none->items.empty());
}

TEST(BoardDictionary, ValuesThatAreNotTextReadAsTheirTextForm)
{
    struct Case { Value stored; const char* text; };
    // Numbers lose a needless fraction, so 1.0 reads "1"; booleans read as "1" and "0"; an array
    // reads as its printed list with line breaks and indentation.
    const Case cases[] = {
        {0.5, "0.5"}, {1, "1"}, {-2, "-2"}, {1.0, "1"}, {true, "1"}, {false, "0"},
        {"0.5", "0.5"}, {Array{"a"}, "(\n    a\n)"},
    };
    for (const auto& c : cases) {
        const Dictionary d{{"alpha", c.stored}};
        EXPECT_EQ(UIToolManager::dicToboardModel(&d)->alpha, c.text);
    }
    // Items that are not dictionaries still count, with every field missing; an
    // "items" value that is not a list counts as no items.
    const Dictionary odd{{"items", Array{"junk", Dictionary{{"name", "视频"}}}}};
    auto board = UIToolManager::dicToboardModel(&odd);
    ASSERT_EQ(board->items.size(), 2u);
    EXPECT_EQ(board->items[0]->name, "(null)");
    EXPECT_EQ(board->items[1]->name, "视频");
    const Dictionary notAList{{"items", "x"}};
    EXPECT_TRUE(UIToolManager::dicToboardModel(&notAList)->items.empty());
}

// Two items share the uuid "same" on purpose: items are neither merged nor looked up by uuid
// during conversion.
TEST(BoardDictionary, ItemsKeepTheirOrderAndDuplicatesThroughBothDirections)
{
    UIBoardModel board;
    // The first element spells out std::pair so that the bare braces after it can take the same
    // type.
    for (auto [kind, uuid] : {std::pair{"视频", "same"}, {"图片", "B"}, {"文字", "same"}, {"其他", "D"}})
        board.items.push_back(item(kind, uuid));
    board.items[0]->haveVolume = "1.0";
    board.items[0]->isFocusOn = true;
    const Dictionary stored = UIToolManager::boardModelToDic(board);
    auto back = UIToolManager::dicToboardModel(&stored);
    ASSERT_EQ(back->items.size(), 4u);
    const char* kinds[] = {"视频", "图片", "文字", "其他"};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(back->items[i]->name, kinds[i]);
    EXPECT_EQ(back->items[2]->uuid, "same");
    EXPECT_FALSE(back->items[0]->isFocusOn) << "editor state is never stored";
    // The text "1.0" counts as true, while "0.5" below counts as false although it is not zero as
    // a number.
    EXPECT_TRUE(nv::text::toBool(*back->items[0]->haveVolume));
    EXPECT_FALSE(nv::text::toBool("0.5")) << "haveVolume 0.5 means muted";
}

// Two identifiers made one after the other must differ; the format is checked on the first.
TEST(BoardDictionary, IdentifiersAreFreshCanonicalAndUpperCase)
{
    const std::string a = UIToolManager::getUUID(), b = UIToolManager::getUUID();
    EXPECT_TRUE(nv::test::isCanonicalUpperCaseUUID(a)) << a;
    EXPECT_NE(a, b);
}

} // namespace
