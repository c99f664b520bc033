#pragma once
// The extras' start-up: names the deliverable and installs its hook table into the
// shell's classes. Run once, when the library is loaded into the shell.

namespace nivora::extras {

void startExtras();

} // namespace nivora::extras
