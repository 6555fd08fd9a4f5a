// The pictures and the icon that ship inside the program, read back from the
// embedded bytes and parsed here by hand: JPEG markers and the ICO directory.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "assets/assets.h"

namespace {

using Bytes = std::span<const unsigned char>;

unsigned be16(Bytes b, std::size_t at) { return (unsigned{b[at]} << 8) | b[at + 1]; }
unsigned le16(Bytes b, std::size_t at) { return unsigned{b[at]} | (unsigned{b[at + 1]} << 8); }
std::uint32_t le32(Bytes b, std::size_t at) {
    return std::uint32_t{b[at]} | (std::uint32_t{b[at + 1]} << 8) | (std::uint32_t{b[at + 2]} << 16) |
           (std::uint32_t{b[at + 3]} << 24);
}

struct JpegInfo {
    std::string error;  // empty when the file parsed to its EOI, which ends it
    std::vector<unsigned> frames;  // every SOFn marker met
    unsigned precision = 0, width = 0, height = 0, components = 0;
};

JpegInfo failed(const char* why) {
    JpegInfo info;
    info.error = why;
    return info;
}

// Walks the marker segments and the entropy-coded data of a JPEG file.
JpegInfo parseJpeg(Bytes b) {
    JpegInfo info;
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return failed("no SOI");
    std::size_t p = 2;
    for (;;) {
        if (p + 2 > b.size() || b[p] != 0xFF) return failed("marker expected");
        while (p + 1 < b.size() && b[p + 1] == 0xFF) ++p;  // fill bytes
        if (p + 2 > b.size()) return failed("truncated");
        const unsigned m = b[p + 1];
        p += 2;
        if (m == 0xD9) {
            if (p != b.size()) info.error = "data after EOI";
            return info;
        }
        if (m == 0x01 || (m >= 0xD0 && m <= 0xD7)) continue;  // no length
        if (p + 2 > b.size()) return failed("truncated");
        const unsigned len = be16(b, p);
        if (len < 2 || p + len > b.size()) return failed("segment overruns the file");
        const bool sof = m >= 0xC0 && m <= 0xCF && m != 0xC4 && m != 0xC8 && m != 0xCC;
        if (sof) {
            if (len < 8) return failed("short frame header");
            info.frames.push_back(m);
            info.precision = b[p + 2];
            info.height = be16(b, p + 3);
            info.width = be16(b, p + 5);
            info.components = b[p + 7];
        }
        p += len;
        if (m == 0xDA) {
            // Entropy-coded data runs to the next marker other than a
            // stuffed zero or a restart marker.
            while (p + 1 < b.size() &&
                   !(b[p] == 0xFF && b[p + 1] != 0x00 && !(b[p + 1] >= 0xD0 && b[p + 1] <= 0xD7)))
                ++p;
            if (p + 1 >= b.size()) return failed("scan without end");
        }
    }
}

struct PictureCase {
    const char* name;
    unsigned width, height;
    std::size_t bytes;  // 0: any size
};

const PictureCase kPictures[] = {
    {"pictures/splash.jpg", 394, 218, 0},
    {"pictures/map.jpg", 500, 492, 99'659},
    {"pictures/credits.jpg", 205, 225, 34'581},
};

TEST(PictureAssets, BaselineJpegsOfTheirSizeAndLength) {
    for (const PictureCase& c : kPictures) {
        SCOPED_TRACE(c.name);
        const Bytes b = gt::assets::find(c.name);
        ASSERT_FALSE(b.empty());
        if (c.bytes) {
            EXPECT_EQ(b.size(), c.bytes);
        }
        const JpegInfo j = parseJpeg(b);
        EXPECT_EQ(j.error, "");
        // One frame, baseline DCT.
        EXPECT_EQ(j.frames, std::vector<unsigned>{0xC0});
        EXPECT_EQ(j.precision, 8u);
        EXPECT_EQ(j.components, 3u);
        EXPECT_EQ(j.width, c.width);
        EXPECT_EQ(j.height, c.height);
    }
}

// The checker itself: a progressive frame and a cut-off file are caught.
TEST(PictureAssets, ParserTellsBadFiles) {
    const Bytes map = gt::assets::find("pictures/map.jpg");
    ASSERT_FALSE(map.empty());
    std::vector<unsigned char> copy(map.begin(), map.end());

    std::vector<unsigned char> cut(copy.begin(), copy.begin() + static_cast<long>(copy.size() / 2));
    EXPECT_NE(parseJpeg(cut).error, "");

    for (std::size_t i = 2; i + 1 < copy.size(); ++i)
        if (copy[i] == 0xFF && copy[i + 1] == 0xC0) {
            copy[i + 1] = 0xC2;
            break;
        }
    EXPECT_EQ(parseJpeg(copy).frames, std::vector<unsigned>{0xC2});
}

// The icon: six images, 16, 32 and 48 px, each in 256 colours and in 32-bit
// colour, a red cross on a transparent ground.
TEST(PictureAssets, IconHoldsSixImages) {
    const Bytes b = gt::assets::find("icon/gm-tolvane.ico");
    ASSERT_GE(b.size(), 6u);
    EXPECT_EQ(le16(b, 0), 0u);
    EXPECT_EQ(le16(b, 2), 1u);  // icon, not cursor
    const unsigned count = le16(b, 4);
    ASSERT_EQ(count, 6u);
    ASSERT_GE(b.size(), 6u + 16u * count);

    std::set<std::pair<unsigned, unsigned>> seen;  // (size, bits)
    for (unsigned i = 0; i < count; ++i) {
        const std::size_t e = 6 + 16 * i;
        const unsigned w = b[e], h = b[e + 1], bits = le16(b, e + 6);
        const std::uint32_t len = le32(b, e + 8), off = le32(b, e + 12);
        SCOPED_TRACE(std::to_string(w) + " px, " + std::to_string(bits) + " bits");
        EXPECT_EQ(w, h);
        EXPECT_EQ(b[e + 2], 0u);  // colour count 0: 256 or more
        EXPECT_EQ(le16(b, e + 4), 1u);
        ASSERT_LE(std::size_t{off} + len, b.size());
        seen.insert({w, bits});

        // The image: a BITMAPINFOHEADER, the palette, the colour rows and
        // the transparency mask, bottom-up, each row padded to 4 bytes.
        const Bytes img = b.subspan(off, len);
        ASSERT_GE(img.size(), 40u);
        EXPECT_EQ(le32(img, 0), 40u);
        EXPECT_EQ(le32(img, 4), w);
        EXPECT_EQ(le32(img, 8), 2 * h);
        EXPECT_EQ(le16(img, 12), 1u);
        EXPECT_EQ(le16(img, 14), bits);
        EXPECT_EQ(le32(img, 16), 0u);  // uncompressed
        const std::size_t palette = bits == 8 ? 256 * 4 : 0;
        const std::size_t colourRow = (w * bits / 8 + 3) / 4 * 4;
        const std::size_t maskRow = ((w + 7) / 8 + 3) / 4 * 4;
        ASSERT_EQ(img.size(), 40 + palette + h * colourRow + h * maskRow);

        // Pixel (x, y) counted from the top.
        auto masked = [&](unsigned x, unsigned y) {
            const std::size_t row = 40 + palette + h * colourRow + (h - 1 - y) * maskRow;
            return (img[row + x / 8] >> (7 - x % 8)) & 1;
        };
        auto bgra = [&](unsigned x, unsigned y) {
            const std::size_t at = 40 + palette + (h - 1 - y) * colourRow;
            if (bits == 32) return img.subspan(at + 4 * x, 4);
            return img.subspan(40 + 4 * std::size_t{img[at + x]}, 4);
        };
        // Corners transparent, the crossing in the middle opaque and red.
        EXPECT_EQ(masked(0, 0), 1);
        EXPECT_EQ(masked(w - 1, 0), 1);
        EXPECT_EQ(masked(w / 2, 0), 1);  // between the arms' upper ends
        EXPECT_EQ(masked(w / 2, h / 2), 0);
        const Bytes mid = bgra(w / 2, h / 2);
        EXPECT_GT(mid[2], 150u);
        EXPECT_LT(mid[1], mid[2] / 2);
        EXPECT_LT(mid[0], mid[2] / 2);
        if (bits == 32) {
            EXPECT_EQ(bgra(0, 0)[3], 0u);
            EXPECT_EQ(mid[3], 255u);
            // The arms run along both diagonals.
            EXPECT_EQ(bgra(w / 4, h / 4)[3], 255u);
            EXPECT_EQ(bgra(w - 1 - w / 4, h / 4)[3], 255u);
        }
    }
    const std::set<std::pair<unsigned, unsigned>> want{{16, 8}, {32, 8}, {48, 8}, {16, 32}, {32, 32}, {48, 32}};
    EXPECT_EQ(seen, want);
}

}  // namespace
