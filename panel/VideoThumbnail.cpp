/*
 * Decodes a video's picture on first request and keeps the result for later calls.
 */
#include "panel/VideoThumbnail.h"

const std::shared_ptr<const UIImage>& VideoThumbnail::image()
{
    if (!m_image) {
        m_image = UIImage::reducedImageWithData(m_picture, 4);
        if (!m_image)
            m_image = UIImage::empty();
        // Swapping with a temporary releases the buffer itself, not just its contents.
        nv::Bytes().swap(m_picture);
    }
    return m_image;
}
