#pragma once
// The platform's fonts: one face (WenQuanYi Micro Hei), found through a fontconfig
// configuration of ours (fonts.conf beside this file, compiled in) that replaces the
// machine's for the whole process, so the machine's own font settings never change
// what the platform draws or measures.
// Font sizes are absolute pixel sizes in points at 72 dpi.

#include "platform/foundation/Result.h"

#include <mutex>

typedef struct _PangoContext PangoContext;

namespace nv::fonts {

inline constexpr const char* kFamily = "WenQuanYi Micro Hei";

// The text of fonts.conf.
extern const char* const kConfigText;

// Succeeds when the pinned face is installed and selected by the configuration;
// otherwise names what is missing.
Result<void> check();

// The platform's Pango context (resolution 72 dpi, no hinting, unrounded glyph
// positions). Pango is not thread-safe: hold the lock from textLock() while using it
// or anything made from it.
PangoContext* context();
std::mutex& textLock();

} // namespace nv::fonts
