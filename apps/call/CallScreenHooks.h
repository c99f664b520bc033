#pragma once
// The call extension's start-up: names the deliverable to its copy of the model and
// installs the call screen's hooks (once per process).

namespace nivora::call {

void startCallExtension();

} // namespace nivora::call
