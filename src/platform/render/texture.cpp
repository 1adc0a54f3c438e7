/*
 * Keeps pictures as four-byte RGBA pixels and moves them to and from image files through
 * stb_image. Loaded and generated pictures both end in setPixels by way of the constructor, so the
 * buffer size and the version are kept right in one place.
 */
#include "platform/render/texture.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace rv {

Texture::Texture(int width, int height, std::vector<uint8_t> rgba) {
    setPixels(width, height, std::move(rgba));
}

void Texture::setPixels(int width, int height, std::vector<uint8_t> rgba) {
    width_ = width;
    height_ = height;
    pixels_ = std::move(rgba);
    // Forces the buffer to match the dimensions: missing bytes become zero and extra ones are cut.
    // A 2 by 2 picture holds 16 bytes.
    pixels_.resize(static_cast<size_t>(width_) * height_ * 4);
    ++version_;
}

std::shared_ptr<Texture> Texture::load(const std::string& file, std::string& problem) {
    int w = 0, h = 0, channels = 0;
    // The size first: a damaged header must not ask for gigabytes.
    if (!stbi_info(file.c_str(), &w, &h, &channels)) {
        problem = "cannot read the image " + file + " (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    if (w < 1 || h < 1 || w > kMaxPictureSide || h > kMaxPictureSide) {
        problem = "the image " + file + " is " + std::to_string(w) + "x" + std::to_string(h) +
                  " pixels; a picture is at most " + std::to_string(kMaxPictureSide) +
                  " pixels a side";
        return nullptr;
    }
    // The last argument makes stb_image deliver four channels whatever the file has; channels
    // receives the file's own count.
    stbi_uc* data = stbi_load(file.c_str(), &w, &h, &channels, 4);
    if (!data) {
        problem = "cannot read the image " + file + " (" + stbi_failure_reason() + ")";
        return nullptr;
    }
    std::vector<uint8_t> px(data, data + static_cast<size_t>(w) * h * 4);
    stbi_image_free(data);
    return std::make_shared<Texture>(w, h, std::move(px));
}

std::shared_ptr<Texture> Texture::white() {
    return std::make_shared<Texture>(1, 1, std::vector<uint8_t>{255, 255, 255, 255});
}

std::shared_ptr<Texture> Texture::disc(int size) {
    std::vector<uint8_t> px(static_cast<size_t>(size) * size * 4, 255);
    const float r = size * 0.5f;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            // Distance from the pixel's centre to the disc's centre, which gives a fade one pixel
            // wide. With size 8, r is 4: pixel (0, 3) lies 3.54 away and gets alpha 118, while
            // corner (0, 0) lies 4.95 away and gets 0.
            const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
            const float a = std::clamp(r - d, 0.0f, 1.0f);
            px[(static_cast<size_t>(y) * size + x) * 4 + 3] = static_cast<uint8_t>(a * 255.0f);
        }
    return std::make_shared<Texture>(size, size, std::move(px));
}

bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba) {
    // A shorter buffer would be read past its end; surplus bytes are ignored.
    if (rgba.size() < static_cast<size_t>(width) * height * 4) return false;
    return stbi_write_png(file.c_str(), width, height, 4, rgba.data(), width * 4) != 0;
}

}  // namespace rv
