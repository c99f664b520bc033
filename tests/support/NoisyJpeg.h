#pragma once
// A noisy 1200 x 900 picture, which JPEG keeps at about a megabyte: the heavy picture
// of the drawing and building benchmarks.

#include "platform/foundation/Bytes.h"

namespace nv::test {

nv::Bytes megabyteJpeg();

} // namespace nv::test
