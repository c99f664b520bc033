#pragma once
// The messaging-app extension's start-up: names the deliverable to its copy of the
// model and installs its hooks (once per process).

namespace nivora::chat {

void startChatExtension();

} // namespace nivora::chat
