#pragma once
// The threads behind every background queue. Work runs in submission order on the
// first free worker. The pool counts work queued or running, so a test can wait for
// all background work to finish without sleeping.

#include <functional>

namespace nv::detail {

void submitToWorkers(std::function<void()> work);
// Blocks until no submitted work is queued or running.
void waitForIdleWorkers();
bool workersIdle();

} // namespace nv::detail
