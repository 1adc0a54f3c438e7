/*
 * Vets a TrueType file before stb_truetype reads it, since that library trusts the offsets and
 * counts it finds there. The checks build on each other: the table list gives bounds for the
 * tables, the metrics give the glyph count and the glyph index, and the character map leads from
 * each baked code point to a glyph whose outline is then walked. Later steps read without checking
 * again what earlier ones proved, so their order matters. The first failure stops the work and
 * leaves a short reason in the caller's string.
 */
#include "platform/text/font_check.h"

#include <cstdint>
#include <vector>

namespace rv {
namespace {

// The code points the atlas bakes (font.cpp), plus '?' for the missing ones.
constexpr uint32_t kRanges[][2] = {{32, 127}, {160, 256}};

// Holds the file's bytes and what the checks have learned from them so far. The bytes are
// borrowed, so they must outlive the reader.
class FontReader {
  public:
    FontReader(const unsigned char* data, size_t size) : data_(data), size_(size) {}

    bool check(std::string& problem) {
        // The short-circuit keeps the order: metrics need the table offsets, and the glyph walk
        // below needs numGlyphs_, the glyph index and map_.
        if (!checkTables(problem) || !checkMetrics(problem) || !checkCharacterMap(problem))
            return false;
        for (const auto& range : kRanges)
            for (uint32_t cp = range[0]; cp < range[1]; ++cp) {
                uint32_t glyph = 0;
                if (!glyphOf(cp, glyph)) return fail(problem, "its character map leads outside it");
                // This must come before checkGlyph, which reads index entries glyph and glyph + 1;
                // those exist only below numGlyphs_.
                if (glyph >= numGlyphs_) return fail(problem, "its character map names no glyph");
                if (!checkGlyph(glyph, 0, problem)) return false;
            }
        return true;
    }

  private:
    static bool fail(std::string& problem, const char* why) {
        problem = why;
        return false;
    }
    // Written as a subtraction so that a huge offset or length from the file cannot wrap around,
    // as at + n could.
    bool has(size_t at, size_t n) const { return at <= size_ && n <= size_ - at; }
    // The file is big-endian. These readers check nothing themselves; the caller must have proved
    // that the bytes exist.
    uint32_t u16(size_t at) const { return static_cast<uint32_t>(data_[at] << 8 | data_[at + 1]); }
    // The cast to 16 bits restores the sign: 0xFF38 reads as -200.
    int32_t s16(size_t at) const { return static_cast<int16_t>(u16(at)); }
    uint32_t u32(size_t at) const { return u16(at) << 16 | u16(at + 2); }

    struct Table {
        size_t offset = 0, length = 0;
        bool found = false;
    };

    bool checkTables(std::string& problem) {
        if (!has(0, 12)) return fail(problem, "it is too short for a font");
        const uint32_t version = u32(0);
        if (version != 0x00010000u && version != 0x74727565u)  // TrueType outlines only
            return fail(problem, "it is not a TrueType font (only TrueType outlines are read)");
        const size_t numTables = u16(4);
        if (!has(12, numTables * 16)) return fail(problem, "its table list is cut short");
        // Entry t here names the table stored through entry t of the next array, so both must keep
        // the same order and length.
        const char* names[] = {"cmap", "head", "hhea", "hmtx", "loca", "glyf", "maxp"};
        Table* tables[] = {&cmap_, &head_, &hhea_, &hmtx_, &loca_, &glyf_, &maxp_};
        for (size_t i = 0; i < numTables; ++i) {
            const size_t rec = 12 + 16 * i;
            const size_t offset = u32(rec + 8), length = u32(rec + 12);
            // Applies to every listed table, even ones not used here. From then on, offset +
            // length of a stored table stays within the file.
            if (!has(offset, length)) return fail(problem, "a table lies outside the file");
            // If a tag is listed twice, the later record replaces the earlier one.
            for (size_t t = 0; t < 7; ++t)
                if (data_[rec] == names[t][0] && data_[rec + 1] == names[t][1] &&
                    data_[rec + 2] == names[t][2] && data_[rec + 3] == names[t][3])
                    *tables[t] = {offset, length, true};
        }
        for (size_t t = 0; t < 7; ++t)
            if (!tables[t]->found) {
                problem = std::string("it has no \"") + names[t] + "\" table";
                return false;
            }
        // These minimums cover the fixed fields read later, such as the head field at 50 and the
        // hhea field at 34, two bytes each.
        if (head_.length < 54 || hhea_.length < 36 || maxp_.length < 6)
            return fail(problem, "a table is too short");
        return true;
    }

    bool checkMetrics(std::string& problem) {
        numGlyphs_ = u16(maxp_.offset + 4);
        const uint32_t unitsPerEm = u16(head_.offset + 18);
        longLoca_ = s16(head_.offset + 50) == 1;
        if (s16(head_.offset + 50) != 0 && !longLoca_)
            return fail(problem, "its glyph index format is unknown");
        if (numGlyphs_ == 0) return fail(problem, "it has no glyphs");
        if (unitsPerEm < 16 || unitsPerEm > 16384) return fail(problem, "its em size is absurd");
        // Ascent minus descent, where descent is normally negative: 1500 - (-500) is 2000. stb
        // divides by this to scale the font, so zero must be refused; it also bounds the glyph
        // boxes later.
        lineUnits_ = s16(hhea_.offset + 4) - s16(hhea_.offset + 6);
        if (lineUnits_ <= 0) return fail(problem, "its line height is not positive");
        const uint32_t longMetrics = u16(hhea_.offset + 34);
        if (longMetrics == 0) return fail(problem, "it has no glyph advances");
        // The first longMetrics glyphs take 4 bytes each, the others 2. With 3 long metrics and 5
        // glyphs that is 12 + 4 = 16 bytes.
        const size_t need =
            4u * longMetrics + (numGlyphs_ > longMetrics ? 2u * (numGlyphs_ - longMetrics) : 0u);
        if (hmtx_.length < need) return fail(problem, "its glyph advances are cut short");
        const size_t entry = longLoca_ ? 4 : 2;
        // One entry more than there are glyphs, because a glyph ends where the next one starts.
        if (loca_.length < entry * (numGlyphs_ + 1u))
            return fail(problem, "its glyph index is cut short");
        size_t last = 0;
        // Offsets may repeat but not fall, so end - start in checkGlyph cannot go negative, and no
        // glyph reaches past the glyf table.
        for (uint32_t g = 0; g <= numGlyphs_; ++g) {
            const size_t at = glyphStart(g);
            if (at < last || at > glyf_.length)
                return fail(problem, "its glyph index points outside the glyphs");
            last = at;
        }
        return true;
    }

    // Offset of glyph g within the glyf table, valid for g up to and including numGlyphs_. The
    // short form stores half the offset, so a stored 50 means byte 100.
    size_t glyphStart(uint32_t g) const {
        return longLoca_ ? u32(loca_.offset + 4u * g) : 2u * u16(loca_.offset + 2u * g);
    }

    // The rasteriser takes the last Windows Unicode (BMP or full) or Unicode subtable listed;
    // every one of them is checked, whichever that is.
    bool checkCharacterMap(std::string& problem) {
        if (cmap_.length < 4) return fail(problem, "its character map is too short");
        const size_t n = u16(cmap_.offset + 2);
        if (cmap_.length < 4 + 8 * n) return fail(problem, "its character map is cut short");
        for (size_t i = 0; i < n; ++i) {
            const size_t rec = cmap_.offset + 4 + 8 * i;
            const uint32_t platform = u16(rec), encoding = u16(rec + 2);
            if (!((platform == 3 && (encoding == 1 || encoding == 10)) || platform == 0)) continue;
            const size_t sub = u32(rec + 4);
            // Eight bytes are enough for the format and for the segment count that format 4 keeps
            // at byte 6.
            if (sub >= cmap_.length || cmap_.length - sub < 8)
                return fail(problem, "its character map lies outside it");
            // Overwritten by each accepted subtable, so glyphOf later reads the last one.
            map_ = cmap_.offset + sub;
            if (!checkSubtable(problem)) return false;
        }
        if (map_ == 0) return fail(problem, "it has no Unicode character map");
        return true;
    }

    bool checkSubtable(std::string& problem) const {
        const uint32_t format = u16(map_);
        // Bytes from the subtable's start to the end of the cmap table; the subtable's own length
        // field is not relied on.
        const size_t room = cmap_.offset + cmap_.length - map_;
        if (format == 0) {
            if (room < 262) return fail(problem, "its character map is cut short");
        } else if (format == 4) {
            const uint32_t segX2 = u16(map_ + 6);
            // The header is 14 bytes, four arrays take segX2 bytes each, and 2 bytes of padding
            // follow the first array.
            if (segX2 == 0 || segX2 % 2 != 0 || room < 16 + 4u * segX2)
                return fail(problem, "its character map is cut short");
            // The rasteriser's binary search trusts these three; they follow from the count.
            uint32_t searchRange = 2;
            // Largest power of two not above segX2. For 10 segments segX2 is 20, so searchRange is
            // 16, selector ends at 4, and the file must hold 16, 3 and 4.
            while (searchRange * 2 <= segX2)
                searchRange *= 2;
            uint32_t selector = 0;
            while ((2u << selector) <= searchRange)
                ++selector;
            if (u16(map_ + 8) != searchRange || u16(map_ + 10) + 1 != selector ||
                u16(map_ + 12) != segX2 - searchRange)
                return fail(problem, "its character map's search fields disagree");
            // Segment ends must not fall; both the binary search and the forward scan in glyphOf
            // depend on it.
            for (size_t i = 1; i < segX2 / 2; ++i)
                if (u16(map_ + 14 + 2 * i) < u16(map_ + 12 + 2 * i))
                    return fail(problem, "its character map's ranges are out of order");
        } else if (format == 6) {
            if (room < 10 || room < 10 + 2u * u16(map_ + 8))
                return fail(problem, "its character map is cut short");
        } else if (format == 12 || format == 13) {
            // Dividing the room instead of multiplying the group count avoids overflow, as the
            // count is a full 32-bit value from the file.
            if (room < 16 || (room - 16) / 12 < u32(map_ + 12))
                return fail(problem, "its character map is cut short");
        } else {
            return fail(problem, "its character map has an unknown format");
        }
        return true;
    }

    // The glyph for `cp`, read as the rasteriser reads it but with every read checked.
    bool glyphOf(uint32_t cp, uint32_t& glyph) const {
        const uint32_t format = u16(map_);
        // Glyph 0 is the result for a code point the map does not cover. That is no error: glyph 0
        // is then checked like the others.
        glyph = 0;
        if (format == 0) {
            if (cp < 256) glyph = data_[map_ + 6 + cp];
            return true;
        }
        if (format == 6) {
            const uint32_t first = u16(map_ + 6), count = u16(map_ + 8);
            if (cp >= first && cp < first + count) glyph = u16(map_ + 10 + 2 * (cp - first));
            return true;
        }
        if (format == 4) {
            const size_t segs = u16(map_ + 6) / 2;
            const size_t ends = map_ + 14, starts = ends + 2 * segs + 2;
            const size_t deltas = starts + 2 * segs, ranges = deltas + 2 * segs;
            for (size_t i = 0; i < segs; ++i) {
                // Ends are in ascending order, so the first segment not skipped is the only
                // candidate; if it starts after cp, the code point is unmapped.
                if (cp > u16(ends + 2 * i)) continue;
                const uint32_t start = u16(starts + 2 * i);
                if (cp < start) return true;
                const uint32_t rangeOffset = u16(ranges + 2 * i);
                if (rangeOffset == 0) {
                    glyph = (cp + u16(deltas + 2 * i)) & 0xFFFF;
                    return true;
                }
                // The offset counts from the position of its own entry in the ranges array, and
                // may point beyond the arrays, hence the check against the file size.
                const size_t at = ranges + 2 * i + rangeOffset + 2 * (cp - start);
                if (!has(at, 2)) return false;
                glyph = u16(at);
                return true;
            }
            return true;
        }
        const uint32_t groups = u32(map_ + 12);
        for (uint32_t i = 0; i < groups; ++i) {
            const size_t g = map_ + 16 + 12 * static_cast<size_t>(i);
            const uint32_t first = u32(g), last = u32(g + 4);
            if (cp >= first && cp <= last) {
                // Format 12 numbers the glyphs of a group consecutively; format 13 gives the whole
                // group one glyph.
                glyph = format == 12 ? u32(g + 8) + (cp - first) : u32(g + 8);
                return true;
            }
        }
        return true;
    }

    bool checkGlyph(uint32_t g, int depth, std::string& problem) {
        // Depth is 0 for a mapped glyph and grows by one per part, so a glyph that contains itself
        // ends here instead of recursing forever.
        if (depth > 8) return fail(problem, "a glyph is made of itself (or nests too deeply)");
        const size_t start = glyphStart(g), end = glyphStart(g + 1);
        if (start == end) return true;  // an empty glyph, such as the space
        if (end - start < 10) return fail(problem, "a glyph is cut short");
        const size_t at = glyf_.offset + start, length = end - start;
        // The box sets the bitmap's size: it must be ordered and of a sane size.
        const int32_t x0 = s16(at + 2), y0 = s16(at + 4), x1 = s16(at + 6), y1 = s16(at + 8);
        if (x0 > x1 || y0 > y1 || x1 - x0 > 8 * lineUnits_ || y1 - y0 > 8 * lineUnits_)
            return fail(problem, "a glyph's box is out of order or absurdly large");
        const int32_t contours = s16(at);
        // A negative contour count marks a glyph assembled from other glyphs, whose part records
        // follow the 10-byte header.
        if (contours >= 0) return checkSimpleGlyph(at, length, contours, problem);
        size_t p = at + 10;
        for (;;) {
            if (p + 4 > at + length) return fail(problem, "a glyph is cut short");
            const uint32_t flags = u16(p), part = u16(p + 2);
            // A record is flags, glyph number, two arguments and an optional transform. Flags 0x23
            // mean word arguments and no transform, so 4 + 4 = 8 bytes, with another part
            // following.
            p += 4 + ((flags & 1) ? 4 : 2);
            if (flags & 8)
                p += 2;
            else if (flags & 0x40)
                p += 4;
            else if (flags & 0x80)
                p += 8;
            if (p > at + length) return fail(problem, "a glyph is cut short");
            if (part >= numGlyphs_) return fail(problem, "a glyph is made of a glyph it lacks");
            // Parts placed by matching points are not read by the rasteriser (it stops).
            if (!(flags & 2)) return fail(problem, "a glyph places a part by matching points");
            if (!checkGlyph(part, depth + 1, problem)) return false;
            if (!(flags & 0x20)) return true;
        }
    }

    // Sums the bytes the flags, x and y arrays would take, without decoding any coordinates. The
    // caller has made sure that at and length lie within the glyf table.
    bool checkSimpleGlyph(size_t at, size_t length, int32_t contours, std::string& problem) {
        const size_t end = at + length;
        size_t p = at + 10;
        if (p + 2u * static_cast<size_t>(contours) + 2 > end)
            return fail(problem, "a glyph is cut short");
        // Starting at -1 lets the first contour end at point 0, and leaves zero points if there
        // are no contours.
        int32_t lastEnd = -1;
        for (int32_t c = 0; c < contours; ++c) {
            const int32_t e = static_cast<int32_t>(u16(p + 2u * static_cast<size_t>(c)));
            if (e <= lastEnd) return fail(problem, "a glyph's contours are out of order");
            lastEnd = e;
        }
        p += 2u * static_cast<size_t>(contours);
        const size_t points = static_cast<size_t>(lastEnd + 1);
        p += 2 + u16(p);  // instructions
        size_t xBytes = 0, yBytes = 0;
        for (size_t n = 0; n < points;) {
            if (p >= end) return fail(problem, "a glyph is cut short");
            const uint32_t flags = data_[p++];
            size_t repeat = 1;
            if (flags & 8) {
                if (p >= end) return fail(problem, "a glyph is cut short");
                repeat += data_[p++];
            }
            // A coordinate takes 1 byte if its short bit is set, none if it repeats the previous
            // value, otherwise 2. A flag byte of 2 thus costs 1 byte for x and 2 for y.
            const size_t x = (flags & 2) ? 1 : ((flags & 16) ? 0 : 2);
            const size_t y = (flags & 4) ? 1 : ((flags & 32) ? 0 : 2);
            if (repeat > points - n) repeat = points - n;  // the rest of a run is never read
            xBytes += x * repeat;
            yBytes += y * repeat;
            n += repeat;
        }
        // Also catches an instruction length that carried p past the end when there are no points
        // to loop over.
        if (p + xBytes + yBytes > end) return fail(problem, "a glyph is cut short");
        return true;
    }

    const unsigned char* data_;
    size_t size_;
    Table cmap_, head_, hhea_, hmtx_, loca_, glyf_, maxp_;
    uint32_t numGlyphs_ = 0;
    int32_t lineUnits_ = 0;
    bool longLoca_ = false;
    // File offset of the chosen character map; 0 means none has been found.
    size_t map_ = 0;
};

}  // namespace

bool checkTrueTypeFont(const unsigned char* data, size_t size, std::string& problem) {
    FontReader reader(data, size);
    return reader.check(problem);
}

}  // namespace rv
