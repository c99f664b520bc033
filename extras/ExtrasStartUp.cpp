// The start-up routine of the extras library, run when the shell loads it.

#include "extras/ExtrasHooks.h"

namespace {

__attribute__((constructor)) void startUp()
{
    nivora::extras::startExtras();
}

} // namespace
