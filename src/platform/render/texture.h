#pragma once
// Pictures for sprites, materials, images and glyphs: eight-bit RGBA pixels kept in memory, sent
// to the GPU by the renderer when first drawn (and again after a change).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/math.h"
#include "platform/scene/asset.h"

namespace rv {

class Texture : public Asset {
  public:
    Texture() = default;
    Texture(int width, int height, std::vector<uint8_t> rgba);

    int width() const { return width_; }
    int height() const { return height_; }
    /// Rows from the top, four bytes a pixel.
    const std::vector<uint8_t>& pixels() const { return pixels_; }
    void setPixels(int width, int height, std::vector<uint8_t> rgba);
    /// Bumped by every change, so the GPU copy knows when it is stale.
    uint64_t version() const { return version_; }
    /// Linear filtering (smooth) or nearest (crisp pixels).
    bool smooth = true;

    /// The widest or tallest picture read from a file, in pixels.
    static constexpr int kMaxPictureSide = 4096;
    /// Reads a PNG (or any image stb_image knows); nullptr with `problem` set.
    static std::shared_ptr<Texture> load(const std::string& file, std::string& problem);
    /// One white pixel: what untextured quads are drawn with.
    static std::shared_ptr<Texture> white();
    /// A white disc with a soft edge on a clear square of `size` pixels (particles, dots).
    static std::shared_ptr<Texture> disc(int size);

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t> pixels_;
    uint64_t version_ = 1;
};

/// Writes RGBA pixels (rows from the top) to a PNG file; false when it cannot be written.
bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba);

}  // namespace rv
