#pragma once
// A library video's thumbnail in the picker: the picture bytes the library answered,
// decoded at a quarter of their width and height the first time a cell shows them.
// A library of hundreds of videos then opens after reading its pictures, and only the
// cells a person scrolls to pay for decoding. Once decoded, only the quarter-size
// image is kept. Used on the main queue only.

#include "platform/foundation/Bytes.h"
#include "platform/graphics/UIImage.h"

#include <memory>

class VideoThumbnail {
public:
    explicit VideoThumbnail(nv::Bytes picture) : m_picture(std::move(picture)) {}

    // The quarter-size image; the empty image for bytes that are no picture, so the
    // video can still be chosen.
    const std::shared_ptr<const UIImage>& image();
    bool isDecoded() const { return m_image != nullptr; }
    // The bytes still waiting to be decoded.
    size_t pendingBytes() const { return m_picture.size(); }

private:
    nv::Bytes m_picture;
    std::shared_ptr<const UIImage> m_image;
};
