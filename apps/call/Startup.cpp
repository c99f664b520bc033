// The call extension's start-up routine, run when a host loads the library.

#include "apps/call/CallScreenHooks.h"

__attribute__((constructor)) static void nivoraCallLoaded() { nivora::call::startCallExtension(); }
