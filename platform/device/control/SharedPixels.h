#pragma once
// Screen pixels shared between the device's processes through a file that each maps
// into memory: a host draws its layer of windows straight into one, the device stacks
// the layers into another that a window on the person's desktop shows. The layout is
// a pixel file's (PixelFile.h): a 16-byte header, then premultiplied 32-bit ARGB rows,
// so no side copies more than it must and nothing is encoded.

#include "platform/foundation/Result.h"

#include <cairo.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace nv::device::control {

class SharedPixels {
public:
    // Maps the file at `path`, making it (or resizing it) for width x height pixels:
    // for the side that writes. Refused when the path leads out of the device folder
    // (devicefs::checkForWriting).
    static Result<SharedPixels> create(const std::string& path, int width, int height);
    // Maps an existing file as it is: for the side that reads; an error when the file
    // is not a pixel file or is shorter than its header says.
    static Result<SharedPixels> open(const std::string& path);

    SharedPixels() = default;
    SharedPixels(SharedPixels&& other) noexcept { *this = std::move(other); }
    SharedPixels& operator=(SharedPixels&& other) noexcept;
    SharedPixels(const SharedPixels&) = delete;
    SharedPixels& operator=(const SharedPixels&) = delete;
    ~SharedPixels();

    const std::string& path() const { return m_path; }
    int width() const { return m_width; }
    int height() const { return m_height; }
    int stride() const { return m_stride; }
    std::size_t pixelBytes() const { return static_cast<std::size_t>(m_stride) * static_cast<std::size_t>(m_height); }
    unsigned char* pixels() const { return m_pixels; }
    // An image surface over the mapped pixels (it lives as long as this mapping).
    cairo_surface_t* surface() const { return m_surface; }

private:
    static Result<SharedPixels> map(const std::string& path, int fd, bool writable);
    void release();

    std::string m_path;
    void* m_mapping = nullptr;
    std::size_t m_mappedBytes = 0;
    unsigned char* m_pixels = nullptr;
    int m_width = 0;
    int m_height = 0;
    int m_stride = 0;
    cairo_surface_t* m_surface = nullptr;
};

} // namespace nv::device::control
