#include "platform/media/ffmpeg/MediaContainer.h"

#include "platform/media/ffmpeg/PixelTurning.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <string>

extern "C" {
#include <libavutil/display.h>
}

namespace nv::media {
namespace {

bool headerCarriesCodecParameters(const AVFormatContext& format)
{
    // The demuxer's name lists every format it serves, "mov,mp4,m4a,3gp,3g2,mj2".
    return format.iformat && std::strstr(format.iformat->name, "mp4") != nullptr;
}

bool videoParametersKnown(const AVCodecParameters& parameters)
{
    return parameters.codec_id != AV_CODEC_ID_NONE && parameters.width > 0 && parameters.height > 0;
}

// The stream's display matrix (a phone records portrait clips sideways and says so
// there), rounded to whole quarter turns clockwise. A mirroring matrix is read as
// its turn alone.
int displayQuarterTurns(const AVStream& stream)
{
    const uint8_t* matrix = av_stream_get_side_data(&stream, AV_PKT_DATA_DISPLAYMATRIX, nullptr);
    if (!matrix)
        return 0;
    // The library gives the angle counterclockwise, in [-180, 180].
    const double counterclockwise = av_display_rotation_get(reinterpret_cast<const int32_t*>(matrix));
    if (std::isnan(counterclockwise))
        return 0;
    const long turns = std::lround(-counterclockwise / 90.0) % 4;
    return static_cast<int>(turns < 0 ? turns + 4 : turns);
}

CMTime containerDuration(const AVFormatContext& format, int videoStream)
{
    if (format.duration != AV_NOPTS_VALUE && format.duration > 0)
        return CMTimeMake(format.duration, AV_TIME_BASE);
    if (videoStream >= 0) {
        const AVStream& stream = *format.streams[videoStream];
        const AVRational microseconds{1, AV_TIME_BASE};
        if (stream.duration != AV_NOPTS_VALUE && stream.duration > 0)
            return CMTimeMake(av_rescale_q(stream.duration, stream.time_base, microseconds), AV_TIME_BASE);
    }
    return kCMTimeInvalid;
}

// FFmpeg's own messages would go to stderr; failures reach callers as errors instead.
void quietLibraryLog()
{
    static std::once_flag once;
    std::call_once(once, [] { av_log_set_level(AV_LOG_FATAL); });
}

} // namespace

Result<MediaContainer> openMediaContainer(const std::filesystem::path& path)
{
    quietLibraryLog();
    const std::string name = path.string();
    AVDictionary* options = nullptr;
    // Local files only, and only the containers a phone's videos come in: FFmpeg
    // would otherwise guess among every format it knows, each a parser of its own.
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "format_whitelist", "mov,mp4,m4a,3gp,3g2,mj2", 0);
    AVFormatContext* raw = nullptr;
    const int opened = avformat_open_input(&raw, name.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (opened < 0)
        return Error{"cannot open media file " + name + ": " + errorText(opened)};

    MediaContainer container;
    container.format.reset(raw);
    AVFormatContext& format = *container.format;

    auto findVideo = [&] { return av_find_best_stream(&format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0); };
    int video = findVideo();
    const bool needsScan = !headerCarriesCodecParameters(format)
        || (video >= 0 && !videoParametersKnown(*format.streams[video]->codecpar));
    if (needsScan) {
        const int scanned = avformat_find_stream_info(&format, nullptr);
        if (scanned < 0)
            return Error{"cannot read the streams of " + name + ": " + errorText(scanned)};
        video = findVideo();
    }

    MediaInfo& info = container.info;
    info.hasAudio = av_find_best_stream(&format, AVMEDIA_TYPE_AUDIO, -1, -1, nullptr, 0) >= 0;
    if (video >= 0 && videoParametersKnown(*format.streams[video]->codecpar)) {
        container.videoStream = video;
        info.hasVideo = true;
        const AVStream& stream = *format.streams[video];
        info.quarterTurns = displayQuarterTurns(stream);
        const bool swapped = swapsSides(info.quarterTurns);
        info.width = swapped ? stream.codecpar->height : stream.codecpar->width;
        info.height = swapped ? stream.codecpar->width : stream.codecpar->height;
    }
    if (!info.hasVideo && !info.hasAudio)
        return Error{"no audio or video stream in " + name};
    info.duration = containerDuration(format, container.videoStream);
    if (!CMTIME_IS_VALID(info.duration))
        return Error{"unknown duration of " + name};
    return container;
}

} // namespace nv::media
