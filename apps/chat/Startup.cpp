// The messaging-app extension's start-up routine, run when the app loads it.

#include "apps/chat/ChatHooks.h"

__attribute__((constructor)) static void nivoraChatLoaded() { nivora::chat::startChatExtension(); }
