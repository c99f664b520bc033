/*
 * Saves an image surface to a file and loads it back, as a fixed header followed by the raw rows.
 * Both directions go through loops that finish partial transfers, and the reader checks the header
 * before it sizes a surface from it. Cairo is told around each direct access to pixel memory.
 */
#include "platform/device/control/PixelFile.h"

#include "platform/system/DeviceFileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>

namespace nv::device::control {
namespace {

// One write may take only part of the data, so this advances by what was taken and repeats until
// nothing is left. An interrupted call is retried; any other failure ends it.
bool writeAll(int fd, const void* data, std::size_t size)
{
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

bool readAll(int fd, void* data, std::size_t size)
{
    auto* bytes = static_cast<unsigned char*>(data);
    while (size > 0) {
        ssize_t n = ::read(fd, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        // Zero means the file ended before size bytes arrived, which is how a truncated file is
        // noticed.
        if (n <= 0)
            return false;
        bytes += n;
        size -= static_cast<std::size_t>(n);
    }
    return true;
}

} // namespace

// The stride must equal the one cairo computes here for the width, for example 400 bytes for 100
// pixels. Since the reader's surface is created from the width alone, this match lets rows be
// copied in one block.
bool PixelFileHeader::valid() const
{
    return std::memcmp(magic, "NVPX", 4) == 0 && width > 0 && height > 0
        && stride == cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width);
}

Result<void> writePixelFile(cairo_surface_t* surface, const std::string& path)
{
    NV_TRY(devicefs::checkForWriting(path));
    // Finishes pending drawing, so the memory read below holds the final pixels.
    cairo_surface_flush(surface);
    const auto header = PixelFileHeader::of(cairo_image_surface_get_width(surface), cairo_image_surface_get_height(surface),
                                            cairo_image_surface_get_stride(surface));
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        return Error{"cannot write " + path + ": " + std::strerror(errno)};
    // Padding included, the pixel block is stride times height: 100 x 50 pixels make 400 * 50 =
    // 20,000 bytes after the header.
    const bool written = writeAll(fd, &header, sizeof header)
        && writeAll(fd, cairo_image_surface_get_data(surface),
                    static_cast<std::size_t>(header.stride) * static_cast<std::size_t>(header.height));
    ::close(fd);
    if (!written)
        return Error{"cannot write " + path};
    return {};
}

Result<render::Surface> readPixelFile(const std::string& path)
{
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return Error{"cannot read " + path + ": " + std::strerror(errno)};
    PixelFileHeader header{};
    if (!readAll(fd, &header, sizeof header) || !header.valid()) {
        ::close(fd);
        return Error{path + " is not a pixel file"};
    }
    render::Surface surface(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, header.width, header.height));
    cairo_surface_flush(surface.get());
    const bool read = readAll(fd, cairo_image_surface_get_data(surface.get()),
                              static_cast<std::size_t>(header.stride) * static_cast<std::size_t>(header.height));
    ::close(fd);
    if (!read)
        return Error{path + " is truncated"};
    // The pixels were changed behind cairo's back, so it must drop anything it cached about them.
    cairo_surface_mark_dirty(surface.get());
    return surface;
}

} // namespace nv::device::control
