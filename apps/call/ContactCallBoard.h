#pragma once
// A contact's own call board on the call screen. When the number of the call has a
// board of its own for the call's direction in the per-contact file (an exact name
// match, never the general call board the lookup falls back to), the call screen
// shows it through the call scene manager in place of that direction's single video.
// The manager (which sets the audio session up when made) is made only when a board
// is to be shown; until then there is nothing to pause or remove.

class UIViewController;

namespace nivora::call {

// Builds the board of the call's contact (the stored "phoneNumber") behind the
// controller's interface, stopped. False, with nothing shown, when the contact has no
// board of its own for that direction.
bool showContactCallBoard(UIViewController& controller, bool isInComming);
void playContactCallBoard();
void pauseContactCallBoard();
void removeContactCallBoard();

} // namespace nivora::call
