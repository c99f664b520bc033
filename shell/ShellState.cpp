#include "shell/ShellState.h"

#include "platform/graphics/UIImage.h"
#include "platform/ui/UIView.h"

namespace nivora::shell {

ShellState& shellState()
{
    // Never destroyed: it holds views, which must not outlive the platform's window
    // registry at exit.
    static ShellState& state = *new ShellState;
    return state;
}

} // namespace nivora::shell
