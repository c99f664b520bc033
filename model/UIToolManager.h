#pragma once
// Class-level operations on boards: their dictionary form, identifiers, the colour
// and image value codecs, and the board store on disk. No instances, no state: every
// store operation reads the files afresh. Failures are silent: a missing, unreadable
// or malformed file reads as empty, a failed write leaves the old file.

#include "model/ScreenSlots.h"
#include "model/UIBoardModel.h"
#include "platform/foundation/PropertyList.h"
#include "platform/graphics/UIColor.h"
#include "platform/graphics/UIImage.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class UIToolManager {
public:
    UIToolManager() = delete;

    // ---- Dictionary form and identifiers

    // A new random identifier: 36 characters, upper-case hexadecimal, 8-4-4-4-12.
    static std::string getUUID();

    // The board as its dictionary: the six text keys (absent fields as ""), then
    // "items", an array of item dictionaries of twenty text keys each.
    static nv::plist::Dictionary boardModelToDic(const UIBoardModel& board);

    // A new board from a dictionary. Null gives a board with every field absent. A key
    // that is missing reads as the text "(null)"; a value that is not a string reads as
    // its text form (1 -> "1", 0.5 -> "0.5", true -> "1"). An item that is not a
    // dictionary reads as one with every key missing.
    static std::shared_ptr<UIBoardModel> dicToboardModel(const nv::plist::Dictionary* dictionary);

    // ---- Colour and image codecs

    // "246,219,148,1.0" -> (246/255, 219/255, 148/255, 1); anything that does not
    // split into exactly four parts at "," is opaque black.
    static UIColor getUIColorFromColorStr(const std::optional<std::string>& colorStr);
    // The four numbers as parsed (single precision, widened); 0, 0, 0, 1 when the text
    // does not split into four parts.
    static std::array<double, 4> getRGBAFromColorStr(const std::optional<std::string>& colorStr);
    // "F6DB94": two upper-case hexadecimal digits for each of red, green and blue.
    static std::string hexadecimalFromUIColor(const UIColor& color);
    // "#f6db94" or "F6DB94" -> opaque colour; fully transparent when it does not fit.
    // Blanks and line breaks at either end (in the Unicode sense) are ignored; a pair
    // that is not two hexadecimal digits reads as 0.
    static UIColor colorWithHex(std::string_view hex);
    // The image as PNG in Base64 with a CR LF after every 64 characters; nullopt when
    // it cannot be encoded.
    static std::optional<std::string> imageToBase64String(const UIImage& image);
    // The image in Base64 text (characters outside the alphabet ignored); nullptr
    // when the text is absent or the bytes are not an image.
    static std::shared_ptr<const UIImage> base64ToImage(const std::optional<std::string>& base64);

    // ---- Template library ("nivoramodel", newest first)

    static std::vector<std::shared_ptr<UIBoardModel>> getUIBoardModels();
    // Replaces every entry with the board's uuid in place, or puts the board first.
    static void updateUIBoardModel(const UIBoardModel& board);
    // Removes the first entry with the board's uuid.
    static void deleteUIBoardModel(const UIBoardModel& board);

    // ---- Slots

    // Writes the board into the slot file of the code (UIBoardSlotCode), or all six
    // for UIBoardSlotAll; other codes write nothing.
    static void applyUIBoardModel(const UIBoardModel& board, long type);
    // The board in the slot file of a code 0 to 5; the empty board when the file is
    // missing or unreadable, or its board is not valid, and for any other code. The
    // six getters below read one slot each.
    static std::shared_ptr<UIBoardModel> getModelForSlot(long code);
    static std::shared_ptr<UIBoardModel> getHomeModel();
    static std::shared_ptr<UIBoardModel> getLockModel();
    static std::shared_ptr<UIBoardModel> getCCModel();
    static std::shared_ptr<UIBoardModel> getPSModel();
    static std::shared_ptr<UIBoardModel> getWXModel();
    static std::shared_ptr<UIBoardModel> getCallModel();
    // The messaging app's documents folder (its data container followed by
    // "/Documents"), or "" when the app is not installed.
    static std::string getWXPath();

    // ---- Per-contact call boards ("callmodels.plist": "call_in" and "call_out")

    // The first board of the direction's list whose name is exactly the contact key;
    // the empty board when there is none (in the call-screen extension: the call slot's
    // board, when the file exists).
    static std::shared_ptr<UIBoardModel> getModelForContact(std::string_view contactKey, bool isInComming);
    // Whether the direction's list holds a board named exactly by the key (never the
    // call slot's board that the lookup above may fall back to).
    static bool hasModelForContact(std::string_view contactKey, bool isInComming);
    // Removes the first board of the direction's list named by the key, and writes
    // the file back (with an empty list where the direction had none).
    static void deleteModelForContact(std::string_view contactKey, bool isInComming);
    // Stores a board for the contact named by the board's `name`: the first board of
    // the direction with that name is removed and the new one appended; a missing file
    // is created holding only this list.
    static void saveModelForContact(const UIBoardModel& board, bool isInComming);
    // A phone number as a contact key: without "+", "-", "(", ")" and spaces.
    static std::string contactKeyForPhoneNumber(std::string_view phoneNumber);
};
