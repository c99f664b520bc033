/*
 * Copies av_strerror's text for a code into a string callers can keep.
 */
#include "platform/media/ffmpeg/FFmpegPointers.h"

#include <string>

namespace nv::media {

std::string errorText(int code)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

} // namespace nv::media
