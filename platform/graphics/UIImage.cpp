#include "platform/graphics/UIImage.h"

#include <cstring>
#include <string>

UIImage::UIImage(int width, int height, int stride, std::vector<std::uint8_t> pixels, double scale)
    : m_width(width)
    , m_height(height)
    , m_stride(stride)
    , m_scale(scale)
    , m_pixels(std::move(pixels))
{
}

nv::Result<std::shared_ptr<const UIImage>> UIImage::withPixels(int width, int height, int stride,
                                                           std::vector<std::uint8_t> pixels, double scale)
{
    if (width < 0 || height < 0)
        return nv::Error{"image: negative size " + std::to_string(width) + "x" + std::to_string(height)};
    if (stride < width * 4 || stride % 4 != 0)
        return nv::Error{"image: stride " + std::to_string(stride) + " cannot hold rows of " + std::to_string(width)
                         + " pixels"};
    if (pixels.size() < static_cast<size_t>(stride) * static_cast<size_t>(height))
        return nv::Error{"image: " + std::to_string(pixels.size()) + " bytes cannot hold " + std::to_string(height)
                         + " rows of " + std::to_string(stride) + " bytes"};
    if (!(scale > 0))
        return nv::Error{"image: the scale must be positive"};
    return std::shared_ptr<const UIImage>(std::make_shared<const UIImage>(width, height, stride, std::move(pixels), scale));
}

std::shared_ptr<const UIImage> UIImage::empty()
{
    return std::make_shared<const UIImage>(0, 0, 0, std::vector<std::uint8_t>{}, 1);
}

std::uint32_t UIImage::pixelAt(int x, int y) const
{
    if (x < 0 || y < 0 || x >= m_width || y >= m_height)
        return 0;
    std::uint32_t pixel;
    std::memcpy(&pixel, m_pixels.data() + static_cast<size_t>(y) * m_stride + static_cast<size_t>(x) * 4, 4);
    return pixel;
}
