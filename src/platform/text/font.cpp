/*
 * Turns a TrueType file into one coverage atlas and places text as quads that sample it. Loading
 * reads the whole file, has checkTrueTypeFont vet the bytes before stb_truetype parses them, packs
 * two ranges of code points and scales the vertical metrics to pixels. Layout then works from the
 * packed glyph records and those metrics alone: it decodes UTF-8, collects quads line by line, and
 * shifts lines sideways once the widest is known. The file's bytes are dropped when loading ends.
 */
#include "platform/text/font.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#define STB_RECT_PACK_IMPLEMENTATION
#include <stb_rect_pack.h>
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/render/texture.h"
#include "platform/text/font_check.h"

namespace rv {

namespace {
constexpr int kAtlasSize = 1024;
// Printable ASCII and Latin-1: what the game's texts and player names need.
constexpr int kFirstA = 32, kCountA = 95;
// Codes 127 to 159 are control characters, hence two ranges. kRanges in font_check.cpp repeats
// them and must change along with them.
constexpr int kFirstB = 160, kCountB = 96;

/// Next code point of UTF-8 text; malformed bytes read as '?'.
uint32_t nextCodePoint(std::string_view s, size_t& i) {
    // Needs i < s.size(). At least this byte is consumed, so a caller's loop advances even on
    // malformed text.
    const unsigned char c = static_cast<unsigned char>(s[i++]);
    if (c < 0x80) return c;
    int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
    if (extra < 0) return '?';
    // Keeps the lead byte's payload bits. For the bytes C3 A9, extra is 1: 0xC3 & 0x1F is 3, and
    // (3 << 6) | 0x29 gives 0xE9.
    uint32_t cp = c & (0x3F >> extra);
    for (; extra > 0; --extra) {
        // The byte that breaks a sequence is left unread, so it is decoded afresh as the next
        // character.
        if (i >= s.size() || (static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) return '?';
        cp = (cp << 6) | (static_cast<unsigned char>(s[i++]) & 0x3F);
    }
    return cp;
}
}  // namespace

struct Font::Baked {
    stbtt_packedchar a[kCountA];
    stbtt_packedchar b[kCountB];
    struct Found {
        const stbtt_packedchar* table = nullptr;
        int index = 0;
    };
    Found find(uint32_t cp) const {
        if (cp >= kFirstA && cp < kFirstA + kCountA) return {a, static_cast<int>(cp - kFirstA)};
        if (cp >= kFirstB && cp < kFirstB + kCountB) return {b, static_cast<int>(cp - kFirstB)};
        return {};
    }
};

// Defined here because deleting baked_ needs the complete Baked type, which the header only
// declares.
Font::~Font() = default;

std::unique_ptr<Font> Font::load(const std::string& file, float pixelHeight, std::string& problem) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        problem = "cannot open the font " + file;
        return nullptr;
    }
    const std::vector<unsigned char> data((std::istreambuf_iterator<char>(in)),
                                          std::istreambuf_iterator<char>());
    std::string why;
    stbtt_fontinfo info;
    if (!checkTrueTypeFont(data.data(), data.size(), why) ||
        !stbtt_InitFont(&info, data.data(), 0)) {
        problem = "the file " + file + " is not a usable TrueType font" +
                  (why.empty() ? std::string() : " (" + why + ")");
        return nullptr;
    }
    std::unique_ptr<Font> f(new Font);
    f->baked_ = std::make_unique<Baked>();
    f->pixelHeight_ = pixelHeight;
    std::vector<unsigned char> coverage(static_cast<size_t>(kAtlasSize) * kAtlasSize);
    stbtt_pack_context pack;
    stbtt_PackBegin(&pack, coverage.data(), kAtlasSize, kAtlasSize, 0, 1, nullptr);
    // Oversampling keeps small labels sharp when drawn below the baked size.
    stbtt_PackSetOversampling(&pack, 2, 2);
    stbtt_pack_range ranges[2] = {};
    // With no code point array, stb takes kCountA consecutive codes from kFirstA and writes their
    // records straight into the Baked table.
    ranges[0] = {pixelHeight, kFirstA, nullptr, kCountA, f->baked_->a, 0, 0};
    ranges[1] = {pixelHeight, kFirstB, nullptr, kCountB, f->baked_->b, 0, 0};
    const int packed = stbtt_PackFontRanges(&pack, data.data(), 0, ranges, 2);
    stbtt_PackEnd(&pack);
    // Zero means some glyph found no room; a larger pixelHeight makes that more likely.
    if (!packed) {
        problem = "the font " + file + " does not fit its atlas";
        return nullptr;
    }
    int ascent = 0, descent = 0, gap = 0;
    stbtt_GetFontVMetrics(&info, &ascent, &descent, &gap);
    // The scale is pixelHeight / (ascent - descent). With ascent 1500, descent -500, gap 0 and 32
    // pixels it is 0.016, giving 24, -8 and a line height of 32.
    const float scale = stbtt_ScaleForPixelHeight(&info, pixelHeight);
    f->ascent_ = ascent * scale;
    f->descent_ = descent * scale;
    f->lineHeight_ = (ascent - descent + gap) * scale;
    std::vector<uint8_t> rgba(coverage.size() * 4, 255);
    for (size_t i = 0; i < coverage.size(); ++i)
        rgba[i * 4 + 3] = coverage[i];
    f->atlas_ = std::make_shared<Texture>(kAtlasSize, kAtlasSize, std::move(rgba));
    return f;
}

TextLayout Font::layout(std::string_view utf8, TextAlign align) const {
    TextLayout out;
    std::vector<std::pair<size_t, float>> lines;  // first glyph, width
    float x = 0, y = 0;
    size_t lineStart = 0;
    auto endLine = [&] {
        lines.push_back({lineStart, x});
        out.width = std::max(out.width, x);
        lineStart = out.glyphs.size();
        x = 0;
    };
    for (size_t i = 0; i < utf8.size();) {
        const uint32_t cp = nextCodePoint(utf8, i);
        if (cp == '\n') {
            endLine();
            y -= lineHeight_;
            continue;
        }
        Baked::Found g = baked_->find(cp);
        // '?' is code 63, inside the first range, so the table is set from here on.
        if (!g.table) g = baked_->find('?');
        stbtt_aligned_quad q;
        float py = 0;
        // Moves x on by the glyph's advance, so x ends up as the line's width.
        stbtt_GetPackedQuad(g.table, kAtlasSize, kAtlasSize, g.index, &x, &py, &q, 0);
        // stb lays out with y down and the atlas's top row at t = 0; ours is y up, v up.
        out.glyphs.push_back(
            {{q.x0, y - q.y1}, {q.x1, y - q.y0}, {q.s0, 1 - q.t1}, {q.s1, 1 - q.t0}, y});
    }
    // The last line has no '\n' to close it; empty text still yields one line of width 0.
    endLine();
    for (size_t l = 0; l < lines.size(); ++l) {
        const float shift = align == TextAlign::Left     ? 0
                            : align == TextAlign::Center ? (out.width - lines[l].second) * 0.5f
                                                         : out.width - lines[l].second;
        const size_t end = l + 1 < lines.size() ? lines[l + 1].first : out.glyphs.size();
        for (size_t g = lines[l].first; g < end; ++g) {
            out.glyphs[g].min.x += shift;
            out.glyphs[g].max.x += shift;
        }
    }
    out.top = ascent_;
    out.bottom = y + descent_;
    return out;
}

}  // namespace rv
