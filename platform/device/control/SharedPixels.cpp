/*
 * Maps a pixel file into memory and wraps its rows in a cairo surface, so that processes mapping
 * the same file see the same pixels. Creating sizes the file and writes its header, opening takes
 * it as found, and both end in map(), which checks the header and builds the object. The object
 * owns the mapping and its surface; moving hands both over, and destruction gives them up.
 */
#include "platform/device/control/SharedPixels.h"

#include "platform/device/control/PixelFile.h"
#include "platform/system/DeviceFileSystem.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace nv::device::control {
namespace {

// Reads errno, so it has to run before another call can overwrite it.
std::string failure(const std::string& what, const std::string& path)
{
    return what + " " + path + ": " + std::strerror(errno);
}

} // namespace

Result<SharedPixels> SharedPixels::create(const std::string& path, int width, int height)
{
    if (width <= 0 || height <= 0)
        return Error{ErrorKind::Refused, "no pixels to share in " + path};
    NV_TRY(devicefs::checkForWriting(path));
    // Opened without truncating: a file already of the right size keeps its old pixels until they
    // are drawn over.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return Error{ErrorKind::IO, failure("cannot make", path)};
    const auto header = PixelFileHeader::of(width, height, cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, width));
    // For 100 x 50 pixels the stride is 400, so the file becomes 16 + 400 * 50 = 20,016 bytes.
    const auto bytes = static_cast<off_t>(sizeof header + static_cast<std::size_t>(header.stride) * static_cast<std::size_t>(height));
    if (::ftruncate(fd, bytes) != 0 || ::pwrite(fd, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)) {
        // Built before close(), which may change errno.
        auto error = Error{ErrorKind::IO, failure("cannot size", path)};
        ::close(fd);
        return error;
    }
    return map(path, fd, true);
}

Result<SharedPixels> SharedPixels::open(const std::string& path)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that does not exist yet gets its own kind, so a reader can tell it from a real
    // failure.
    if (fd < 0)
        return Error{errno == ENOENT ? ErrorKind::NotFound : ErrorKind::IO, failure("cannot open", path)};
    return map(path, fd, false);
}

// Takes over fd and closes it on each path; the mapping stays valid without it.
Result<SharedPixels> SharedPixels::map(const std::string& path, int fd, bool writable)
{
    struct stat info {};
    PixelFileHeader header{};
    // The size check keeps the surface inside the file: touching mapped pages beyond its end would
    // raise SIGBUS. A longer file is accepted.
    if (::fstat(fd, &info) != 0 || ::pread(fd, &header, sizeof header, 0) != static_cast<ssize_t>(sizeof header)
        || !header.valid()
        || static_cast<std::size_t>(info.st_size)
            < sizeof header + static_cast<std::size_t>(header.stride) * static_cast<std::size_t>(header.height)) {
        ::close(fd);
        return Error{ErrorKind::Malformed, path + " is not a pixel file"};
    }
    SharedPixels shared;
    shared.m_path = path;
    shared.m_mappedBytes = static_cast<std::size_t>(info.st_size);
    shared.m_mapping = ::mmap(nullptr, shared.m_mappedBytes, writable ? PROT_READ | PROT_WRITE : PROT_READ, MAP_SHARED, fd, 0);
    ::close(fd);
    if (shared.m_mapping == MAP_FAILED) {
        // MAP_FAILED is not null, so without this the destructor would try to unmap it.
        shared.m_mapping = nullptr;
        return Error{ErrorKind::IO, failure("cannot map", path)};
    }
    shared.m_width = header.width;
    shared.m_height = header.height;
    shared.m_stride = header.stride;
    // A mapping must start at a page boundary, so the whole file is mapped and the header skipped
    // here.
    shared.m_pixels = static_cast<unsigned char*>(shared.m_mapping) + sizeof header;
    // A read-only mapping is only ever read through the surface (a source to paint).
    shared.m_surface = cairo_image_surface_create_for_data(shared.m_pixels, CAIRO_FORMAT_ARGB32, header.width,
                                                           header.height, header.stride);
    return shared;
}

// The mapping keeps its address when it changes owner, so the pixel pointer and surface stay
// usable. The source is left with nulls and its destructor frees nothing. The move constructor
// also comes through here, with its fields still at their defaults.
SharedPixels& SharedPixels::operator=(SharedPixels&& other) noexcept
{
    if (this != &other) {
        release();
        m_path = std::move(other.m_path);
        m_mapping = std::exchange(other.m_mapping, nullptr);
        m_mappedBytes = std::exchange(other.m_mappedBytes, 0);
        m_pixels = std::exchange(other.m_pixels, nullptr);
        m_width = std::exchange(other.m_width, 0);
        m_height = std::exchange(other.m_height, 0);
        m_stride = std::exchange(other.m_stride, 0);
        m_surface = std::exchange(other.m_surface, nullptr);
    }
    return *this;
}

SharedPixels::~SharedPixels()
{
    release();
}

void SharedPixels::release()
{
    // The surface goes first, because it points into the memory unmapped next.
    if (m_surface)
        cairo_surface_destroy(m_surface);
    if (m_mapping)
        ::munmap(m_mapping, m_mappedBytes);
    m_surface = nullptr;
    m_mapping = nullptr;
}

} // namespace nv::device::control
