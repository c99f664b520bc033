// The extension's start-up routine, run when the shell loads the library.

#include "shell/ShellHooks.h"

#include "model/NivoraDeliverable.h"

namespace {

__attribute__((constructor)) void startUp()
{
    NivoraSetDeliverable(NivoraDeliverable::shell);
    nivora::shell::installShellHooks();
}

} // namespace
