#pragma once
// The shell extension's hooks on the shell's classes, installed in table order by
// the extension's start-up routine (and by tests that load the shell's classes).

namespace nivora::shell {

// Returns how many of the shell's methods were replaced.
int installShellHooks();

} // namespace nivora::shell
