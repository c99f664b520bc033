#pragma once
// Makes a board of one full-screen video in one step and puts it where it was asked
// for: on a screen slot (kept in the template library too), as the general incoming
// or outgoing call video, or as one contact's call board.

#include "model/UIBoardModel.h"

#include <memory>
#include <optional>
#include <string>

class OneStepManager {
public:
    static OneStepManager& shared();

    // Slots 0 to 4: a new numbered board in the library and on the slot, with the
    // slot's needs-refresh flag set. Slot 5: the URL and volume of the call direction
    // (the empty string for no URL); no board.
    void createBoardModel(const std::optional<std::string>& videoUrl, const std::string& volume, long type,
                          bool isIncomming);
    // The contact's board of the direction, replacing an earlier one; not in the
    // library, no flag.
    void createBoardModel(const std::optional<std::string>& videoUrl, const std::string& volume,
                          const std::string& contact, bool isInComming);

    // The one-video board with the name, filling the main screen.
    static std::shared_ptr<UIBoardModel> oneVideoBoard(std::string name, const std::optional<std::string>& videoUrl,
                                                       const std::string& volume);

private:
    OneStepManager() = default;
};
