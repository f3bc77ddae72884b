#include "kzlibrary/png/kzpng.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"

namespace {

using Bytes = std::vector<uint8_t>;

void PutBig32(Bytes* out, uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8) out->push_back(uint8_t(value >> shift));
}

uint32_t Big32(const uint8_t* bytes) {
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | bytes[3];
}

KZPNG_HEADER Header(uint32_t width, uint32_t height, uint8_t depth, uint8_t colour_type, uint8_t interlace = 0) {
    KZPNG_HEADER header{};
    for (int i = 0; i < 4; ++i) {
        header.width[i] = uint8_t(width >> (24 - 8 * i));
        header.height[i] = uint8_t(height >> (24 - 8 * i));
    }
    header.bit_depth = depth;
    header.colour_type = colour_type;
    header.interlace_method = interlace;
    return header;
}

// A PNG file put together chunk by chunk with zlib, independent of the codec.
struct PNG_BUILDER {
    Bytes bytes{0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};

    PNG_BUILDER& Chunk(const char* type, const Bytes& data) {
        PutBig32(&bytes, uint32_t(data.size()));
        size_t start = bytes.size();
        bytes.insert(bytes.end(), type, type + 4);
        bytes.insert(bytes.end(), data.begin(), data.end());
        PutBig32(&bytes, uint32_t(crc32(0, bytes.data() + start, uInt(bytes.size() - start))));
        return *this;
    }
    PNG_BUILDER& Ihdr(const KZPNG_HEADER& header) {
        const auto* raw = reinterpret_cast<const uint8_t*>(&header);
        return Chunk("IHDR", Bytes(raw, raw + sizeof header));
    }
    // Rows as they go into the file: each with its filter byte.
    PNG_BUILDER& Idat(const Bytes& scanlines) {
        uLongf size = compressBound(uLong(scanlines.size()));
        Bytes packed(size);
        compress(packed.data(), &size, scanlines.data(), uLong(scanlines.size()));
        packed.resize(size);
        return Chunk("IDAT", packed);
    }
    PNG_BUILDER& Iend() { return Chunk("IEND", {}); }
};

bool ReadPng(KZPNG_IMAGE* image, const Bytes& bytes, bool lenient) {
    KZMEMORYSTREAM stream;
    stream.Attach(const_cast<uint8_t*>(bytes.data()), bytes.size(), 0, false, true, 1, false);
    return image->Read(&stream, lenient);
}

Bytes WritePng(KZPNG_IMAGE* image, uint32_t largest_idat = 0x40000000) {
    KZMEMORYSTREAM stream;
    EXPECT_TRUE(stream.AttachNew(nullptr, 0));
    EXPECT_TRUE(image->Write(&stream, 6, largest_idat));
    return Bytes(stream.buffer, stream.buffer + stream.size);
}

struct CHUNK {
    std::string type;
    Bytes data;
};

std::vector<CHUNK> Chunks(const Bytes& file) {
    std::vector<CHUNK> chunks;
    for (size_t at = 8; at + 12 <= file.size();) {
        uint32_t length = Big32(&file[at]);
        chunks.push_back({std::string(file.begin() + at + 4, file.begin() + at + 8),
                          Bytes(file.begin() + at + 8, file.begin() + at + 8 + length)});
        at += 12 + length;
    }
    return chunks;
}

Bytes InflatedIdat(const Bytes& file, size_t size) {
    Bytes packed;
    for (const CHUNK& chunk : Chunks(file)) {
        if (chunk.type == "IDAT") packed.insert(packed.end(), chunk.data.begin(), chunk.data.end());
    }
    Bytes raw(size);
    uLongf length = size;
    EXPECT_EQ(uncompress(raw.data(), &length, packed.data(), uLong(packed.size())), Z_OK);
    EXPECT_EQ(length, size);
    return raw;
}

// The filter byte of every row, pass by pass, with whether the row opens its pass.
struct ROW_FILTER {
    uint8_t type;
    bool first_of_pass;
};

std::vector<ROW_FILTER> RowFilters(const Bytes& file, const KZPNG_HEADER& header) {
    uint32_t width = Big32(header.width), height = Big32(header.height);
    uint32_t bpp = KZPng_GetChannels(header.colour_type) * header.bit_depth;
    Bytes raw = InflatedIdat(file, KZPng_GetScanlineSize(header));
    std::vector<ROW_FILTER> filters;
    int count = header.interlace_method ? 7 : 1;
    const KZPNG_PASS* passes = header.interlace_method ? KZPNG_ADAM7_PASSES : &KZPNG_SINGLE_PASS;
    size_t at = 0;
    for (int p = 0; p < count; ++p) {
        uint32_t pass_width = KZPng_GetPassWidth(passes[p], width);
        uint32_t rows = pass_width ? KZPng_GetPassHeight(passes[p], height) : 0;
        for (uint32_t y = 0; y < rows; ++y) {
            filters.push_back({raw[at], y == 0});
            at += ((uint64_t(bpp) * pass_width + 7) >> 3) + 1;
        }
    }
    EXPECT_EQ(at, raw.size());
    return filters;
}

// --- libpng, the independent decoder and writer ----------------------------

struct MEMORY_READ {
    const Bytes* bytes;
    size_t at;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<MEMORY_READ*>(png_get_io_ptr(png));
    if (source->at + count > source->bytes->size()) png_error(png, "short");
    std::memcpy(out, source->bytes->data() + source->at, count);
    source->at += count;
}

// Decodes to 8-bit RGBA with libpng's exact 16-to-8 scaling and tRNS expansion.
bool LibpngDecode(const Bytes& file, Bytes* rgba, uint32_t* width, uint32_t* height) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    MEMORY_READ source{&file, 0};
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_set_read_fn(png, &source, ReadFromMemory);
    png_read_info(png, info);
    *width = png_get_image_width(png, info);
    *height = png_get_image_height(png, info);
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    rgba->assign(size_t(*width) * *height * 4, 0);
    for (uint32_t y = 0; y < *height; ++y) rows.push_back(rgba->data() + size_t(y) * *width * 4);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

void WriteToMemory(png_structp png, png_bytep data, png_size_t count) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

void FlushNothing(png_structp) {}

struct LIBPNG_IMAGE {
    uint32_t width, height;
    int depth, colour_type, interlace;
    Bytes packed_rows;  // rows of packed samples, big-endian
    Bytes palette;      // RGB triples
    Bytes alphas;       // palette tRNS
    bool keyed = false;
    png_color_16 key{};
};

Bytes LibpngEncode(const LIBPNG_IMAGE& image) {
    Bytes file;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &file, WriteToMemory, FlushNothing);
    png_set_filter(png, 0, PNG_ALL_FILTERS);
    png_set_IHDR(png, info, image.width, image.height, image.depth, image.colour_type,
                 image.interlace ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!image.palette.empty()) {
        png_set_PLTE(png, info, reinterpret_cast<png_const_colorp>(image.palette.data()),
                     int(image.palette.size() / 3));
    }
    if (!image.alphas.empty()) png_set_tRNS(png, info, image.alphas.data(), int(image.alphas.size()), nullptr);
    if (image.keyed) png_set_tRNS(png, info, nullptr, 0, &image.key);
    png_write_info(png, info);
    size_t row_bytes = image.packed_rows.size() / image.height;
    for (uint32_t y = 0; y < image.height; ++y) {
        rows.push_back(const_cast<uint8_t*>(image.packed_rows.data()) + y * row_bytes);
    }
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return file;
}

Bytes Decode(KZPNG_IMAGE* image) {
    Bytes rgba(size_t(image->GetWidth()) * image->GetHeight() * 4, 0xCD);
    EXPECT_TRUE(image->DecodeRgba8(rgba.data(), image->GetWidth() * 4));
    return rgba;
}

Bytes RandomBytes(size_t count, uint32_t seed) {
    std::mt19937 random(seed);
    Bytes bytes(count);
    for (uint8_t& byte : bytes) byte = uint8_t(random());
    return bytes;
}

// --- tables -----------------------------------------------------------------

TEST(KZPngTest, Adam7PassTableAndPassSizes) {
    const uint32_t expected[7][6] = {{0, 0, 8, 8, 3, 3}, {4, 0, 8, 8, 3, 3}, {0, 4, 4, 8, 2, 3}, {2, 0, 4, 4, 2, 2},
                                     {0, 2, 2, 4, 1, 2}, {1, 0, 2, 2, 1, 1}, {0, 1, 1, 2, 0, 1}};
    for (int p = 0; p < 7; ++p) {
        const KZPNG_PASS& pass = KZPNG_ADAM7_PASSES[p];
        uint32_t row[6] = {pass.x_start, pass.y_start, pass.x_step, pass.y_step, pass.x_shift, pass.y_shift};
        for (int i = 0; i < 6; ++i) EXPECT_EQ(row[i], expected[p][i]) << "pass " << p << " field " << i;
    }
    // Pass widths and heights of 1×1, 5×3 and 8×8 images.
    struct CASE {
        uint32_t width, height;
        uint32_t widths[7], heights[7];
    };
    const CASE cases[] = {
        {1, 1, {1, 0, 1, 0, 1, 0, 1}, {1, 1, 0, 1, 0, 1, 0}},
        {5, 3, {1, 1, 2, 1, 3, 2, 5}, {1, 1, 0, 1, 1, 2, 1}},
        {8, 8, {1, 1, 2, 2, 4, 4, 8}, {1, 1, 1, 2, 2, 4, 4}},
    };
    for (const CASE& c : cases) {
        for (int p = 0; p < 7; ++p) {
            EXPECT_EQ(KZPng_GetPassWidth(KZPNG_ADAM7_PASSES[p], c.width), c.widths[p]) << c.width << " pass " << p;
            EXPECT_EQ(KZPng_GetPassHeight(KZPNG_ADAM7_PASSES[p], c.height), c.heights[p]) << c.height << " pass " << p;
        }
    }
    // 8×8 RGB: rows of 3 × pass width bytes plus the filter byte, per pass.
    EXPECT_EQ(KZPng_GetScanlineSize(Header(8, 8, 8, 2, 1)), 1 * 4u + 1 * 4 + 1 * 7 + 2 * 7 + 2 * 13 + 4 * 13 + 4 * 25);
    EXPECT_EQ(KZPng_GetScanlineSize(Header(8, 8, 8, 2, 0)), 8 * 25u);
    // 1×1 interlaced: only the passes holding the pixel have rows.
    EXPECT_EQ(KZPng_GetScanlineSize(Header(1, 1, 1, 0, 1)), 2u);
}

TEST(KZPngTest, HeaderSizesAreCheckedWithoutOverflow) {
    struct CASE {
        KZPNG_HEADER header;
        bool valid;
    };
    const CASE cases[] = {
        {Header(1, 1, 8, 0), true},
        {Header(0, 1, 8, 0), false},
        {Header(1, 0, 8, 0), false},
        {Header(1, 1, 8, 1), false},                      // unknown colour type
        {Header(1, 1, 0, 0), false},                      // no depth
        {Header(1, 1, 58, 0), false},                     // beyond the deepest sample
        {Header(1, 1, 57, 6), true},                      // deep but small
        {Header(0xFFFFFFFF, 0xFFFFFFFF, 57, 6), false},  // width × height × depth far beyond 64 bits
        {Header(0x7FFFFFFF, 1, 8, 0), true},
        {Header(0x80000000, 1, 8, 0), false},
        {Header(0x10000, 0x8000, 8, 0), false},  // exactly 2^31 bytes
    };
    for (const CASE& c : cases) EXPECT_EQ(KZPng_GetScanlineSize(c.header) != 0, c.valid);
}

TEST(KZPngTest, PaethPredictor) {
    struct CASE {
        uint8_t left, above, upper_left, expected;
    };
    const CASE cases[] = {{10, 20, 15, 15}, {10, 20, 10, 20}, {10, 20, 20, 10}, {0, 0, 0, 0}, {255, 0, 255, 0},
                          {7, 7, 3, 7}, {100, 50, 75, 75}};
    for (const CASE& c : cases) {
        EXPECT_EQ(KZPng_Paeth(c.left, c.above, c.upper_left), c.expected)
            << int(c.left) << "," << int(c.above) << "," << int(c.upper_left);
    }
}

TEST(KZPngTest, Crc32IsThePngCrc) {
    const char text[] = "IEND";
    EXPECT_EQ(KZPng_Crc32(0, text, 4), 0xAE426082u);
    EXPECT_EQ(KZPng_Crc32(KZPng_Crc32(0, text, 2), text + 2, 2), 0xAE426082u);
}

// --- reading ----------------------------------------------------------------

// A 4×2 8-bit grey image with one tEXt chunk, every row filtered None.
PNG_BUILDER SmallGrey() {
    PNG_BUILDER builder;
    builder.Ihdr(Header(4, 2, 8, 0));
    builder.Chunk("tEXt", {'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'i'});
    builder.Idat({0, 10, 20, 30, 40, 0, 50, 60, 70, 80});
    builder.Iend();
    return builder;
}

TEST(KZPngTest, CrcErrorReadsLenientlyAndFailsStrictly) {
    const Bytes good = SmallGrey().bytes;
    KZPNG_IMAGE image;
    ASSERT_TRUE(ReadPng(&image, good, false));
    const Bytes pixels = Decode(&image);
    EXPECT_EQ(pixels[4 * 5], 60);
    // Flip one CRC byte of each chunk in turn: IHDR, tEXt, IDAT.
    for (const char* type : {"IHDR", "tEXt", "IDAT"}) {
        Bytes broken = good;
        size_t at = 8;
        while (std::memcmp(&broken[at + 4], type, 4) != 0) at += 12 + Big32(&broken[at]);
        broken[at + 8 + Big32(&broken[at])] ^= 0x01;
        EXPECT_FALSE(ReadPng(&image, broken, false)) << type;
        EXPECT_TRUE(KZPng_Check(broken.data(), broken.size(), true)) << type;
        ASSERT_TRUE(ReadPng(&image, broken, true)) << type;
        EXPECT_EQ(Decode(&image), pixels) << type;
    }
    EXPECT_TRUE(KZPng_Check(good.data(), good.size(), false));
    Bytes bad_ihdr = good;
    bad_ihdr[29] ^= 0x80;
    EXPECT_FALSE(KZPng_Check(bad_ihdr.data(), bad_ihdr.size(), false));
    EXPECT_FALSE(KZPng_Check(good.data(), 32, true));
}

TEST(KZPngTest, TheStrictReadChecksTheEndChunkAndRefusesACutFile) {
    const Bytes good = SmallGrey().bytes;
    ASSERT_EQ(std::memcmp(&good[good.size() - 8], "IEND", 4), 0);
    KZPNG_IMAGE image;
    ASSERT_TRUE(ReadPng(&image, good, false));
    for (size_t cut = 1; cut <= 4; ++cut) {
        Bytes cut_file(good.begin(), good.end() - static_cast<std::ptrdiff_t>(cut));
        EXPECT_FALSE(ReadPng(&image, cut_file, false)) << cut << " bytes cut";
    }
    for (size_t at = good.size() - 4; at < good.size(); ++at) {
        Bytes wrong_crc = good;
        wrong_crc[at] ^= 0x10;
        EXPECT_FALSE(ReadPng(&image, wrong_crc, false)) << "CRC byte " << at;
    }
    // Bytes after the end chunk are not the reader's concern.
    Bytes trailing = good;
    trailing.push_back(0);
    EXPECT_TRUE(ReadPng(&image, trailing, false));
}

TEST(KZPngTest, PaletteWithoutPlteReadsAsGreyWhenLenient) {
    PNG_BUILDER builder;
    builder.Ihdr(Header(3, 1, 8, 3)).Idat({0, 0, 128, 255}).Iend();
    KZPNG_IMAGE image;
    EXPECT_FALSE(ReadPng(&image, builder.bytes, false));
    ASSERT_TRUE(ReadPng(&image, builder.bytes, true));
    EXPECT_EQ(image.GetHeader()->colour_type, 0);
    EXPECT_EQ(Decode(&image), (Bytes{0, 0, 0, 255, 128, 128, 128, 255, 255, 255, 255, 255}));
}

TEST(KZPngTest, IndicesPastThePaletteReadBlackAndOpaque) {
    PNG_BUILDER builder;
    builder.Ihdr(Header(3, 1, 8, 3)).Chunk("PLTE", {1, 2, 3, 4, 5, 6}).Chunk("tRNS", {7});
    builder.Idat({0, 0, 1, 9}).Iend();
    KZPNG_IMAGE image;
    ASSERT_TRUE(ReadPng(&image, builder.bytes, false));
    EXPECT_EQ(Decode(&image), (Bytes{1, 2, 3, 7, 4, 5, 6, 255, 0, 0, 0, 255}));
}

TEST(KZPngTest, MalformedFilesFailWithoutFault) {
    const Bytes good = SmallGrey().bytes;
    struct CASE {
        const char* name;
        Bytes bytes;
        bool lenient_reads;
    };
    std::vector<CASE> cases;
    cases.push_back({"empty", {}, false});
    cases.push_back({"signature only", Bytes(good.begin(), good.begin() + 8), false});
    cases.push_back({"cut inside IDAT", Bytes(good.begin(), good.end() - 20), false});
    cases.push_back({"no IEND", Bytes(good.begin(), good.end() - 12), false});
    {
        Bytes huge_length = good;  // the tEXt chunk claims 2 GiB - 1 bytes
        huge_length[33] = 0x7F, huge_length[34] = 0xFF, huge_length[35] = 0xFF, huge_length[36] = 0xFF;
        cases.push_back({"chunk longer than the file", huge_length, false});
        huge_length[33] = 0xFF;
        cases.push_back({"chunk length beyond 2^31", huge_length, false});
    }
    {
        // Lenient reading stops at a second header: what came before it is the image.
        PNG_BUILDER second;
        second.Ihdr(Header(4, 2, 8, 0)).Idat({0, 1, 2, 3, 4, 0, 5, 6, 7, 8}).Ihdr(Header(4, 2, 8, 0)).Iend();
        cases.push_back({"second IHDR after the image data", second.bytes, true});
        PNG_BUILDER second_first;
        second_first.Ihdr(Header(4, 2, 8, 0)).Ihdr(Header(4, 2, 8, 0)).Idat({0, 1, 2, 3, 4, 0, 5, 6, 7, 8}).Iend();
        cases.push_back({"second IHDR before the image data", second_first.bytes, false});
    }
    {
        PNG_BUILDER short_data;
        short_data.Ihdr(Header(4, 2, 8, 0)).Idat({0, 1, 2, 3, 4}).Iend();
        cases.push_back({"too little image data (half of it)", short_data.bytes, true});
        PNG_BUILDER far_short;
        far_short.Ihdr(Header(64, 64, 8, 0)).Idat(Bytes(65 * 31, 0)).Iend();
        cases.push_back({"far too little image data (31 of 64 rows)", far_short.bytes, false});
        PNG_BUILDER long_data;
        long_data.Ihdr(Header(4, 2, 8, 0)).Idat(Bytes(1000, 0)).Iend();
        cases.push_back({"more image data than the header (a bomb)", long_data.bytes, true});
        PNG_BUILDER no_data;
        no_data.Ihdr(Header(4, 2, 8, 0)).Iend();
        cases.push_back({"no image data", no_data.bytes, false});
        // A 42-byte file claiming 41 million 16-bit grey pixels, none present.
        PNG_BUILDER header_only;
        header_only.Ihdr(Header(4, 10289156, 16, 0)).Iend();
        cases.push_back({"a large header without image data", header_only.bytes, false});
        PNG_BUILDER garbage;
        garbage.Ihdr(Header(4, 2, 8, 0)).Chunk("IDAT", {1, 2, 3, 4, 5}).Iend();
        cases.push_back({"IDAT not deflate", garbage.bytes, false});
        PNG_BUILDER iend;
        iend.Ihdr(Header(4, 2, 8, 0)).Idat({0, 1, 2, 3, 4, 0, 5, 6, 7, 8}).Chunk("IEND", {1});
        cases.push_back({"IEND with data", iend.bytes, true});
        PNG_BUILDER method;
        KZPNG_HEADER header = Header(4, 2, 8, 0);
        header.filter_method = 1;
        method.Ihdr(header).Idat({0, 1, 2, 3, 4, 0, 5, 6, 7, 8}).Iend();
        cases.push_back({"unknown filter method", method.bytes, true});
        PNG_BUILDER gigantic;
        gigantic.Ihdr(Header(0x7FFF, 0x7FFF, 16, 6)).Idat({0}).Iend();
        cases.push_back({"dimensions beyond 2^31 bytes", gigantic.bytes, false});
        PNG_BUILDER large;
        large.Ihdr(Header(0x4000, 0x4000, 16, 6)).Idat({0}).Iend();
        cases.push_back({"beyond the image's size limit", large.bytes, false});
    }
    for (const CASE& c : cases) {
        KZPNG_IMAGE image;
        EXPECT_FALSE(ReadPng(&image, c.bytes, false)) << c.name;
        EXPECT_EQ(ReadPng(&image, c.bytes, true), c.lenient_reads) << c.name;
    }
}

TEST(KZPngTest, UnknownFilterTypeFailsDecoding) {
    PNG_BUILDER builder;
    builder.Ihdr(Header(2, 2, 8, 0)).Idat({0, 1, 2, 5, 3, 4}).Iend();
    KZPNG_IMAGE image;
    ASSERT_TRUE(ReadPng(&image, builder.bytes, false));
    Bytes rgba(16);
    EXPECT_FALSE(image.DecodeRgba8(rgba.data(), 8));
    // The rows stay as read: every later attempt fails alike.
    float floats[16];
    EXPECT_FALSE(image.DecodeRgbaFloat(floats, 32, false));
    EXPECT_FALSE(image.DecodeRgba8(rgba.data(), 8));
    EXPECT_EQ(image.filtered, 1u);
}

TEST(KZPngTest, LenientHeaderLongerThanThirteenBytes) {
    PNG_BUILDER builder;
    KZPNG_HEADER header = Header(2, 1, 8, 0);
    const auto* raw = reinterpret_cast<const uint8_t*>(&header);
    Bytes long_ihdr(raw, raw + 13);
    long_ihdr.insert(long_ihdr.end(), {9, 9, 9});
    builder.Chunk("IHDR", long_ihdr).Idat({0, 7, 9}).Iend();
    KZPNG_IMAGE image;
    EXPECT_FALSE(ReadPng(&image, builder.bytes, false));
    ASSERT_TRUE(ReadPng(&image, builder.bytes, true));
    EXPECT_EQ(Decode(&image), (Bytes{7, 7, 7, 255, 9, 9, 9, 255}));
}

// --- the independent decoder ---------------------------------------------

struct ORACLE_CASE {
    int depth, colour_type, interlace;
    bool palette_alpha, keyed;
};

LIBPNG_IMAGE RandomLibpngImage(const ORACLE_CASE& c, uint32_t seed) {
    LIBPNG_IMAGE image{13, 11, c.depth, c.colour_type, c.interlace, {}, {}, {}, false, {}};
    uint32_t channels = KZPng_GetChannels(uint32_t(c.colour_type));
    size_t row_bytes = (size_t(channels) * c.depth * image.width + 7) / 8;
    image.packed_rows = RandomBytes(row_bytes * image.height, seed);
    // Smooth stretches make the writer choose every filter type.
    for (size_t i = 0; i < image.packed_rows.size(); i += 3) image.packed_rows[i] = uint8_t(i / 7);
    if (c.colour_type == 3) {
        image.palette = RandomBytes(size_t(3) << c.depth, seed + 1);
        if (c.palette_alpha) image.alphas = RandomBytes(size_t(1) << (c.depth - 1), seed + 2);
    }
    if (c.keyed) {
        // The key is the first pixel's value, so some pixels match it.
        image.keyed = true;
        const uint8_t* first = image.packed_rows.data();
        auto sample = [&](int channel) -> uint16_t {
            if (c.depth == 16) return uint16_t((first[channel * 2] << 8) | first[channel * 2 + 1]);
            if (c.depth == 8) return first[channel];
            return uint16_t(first[0] >> (8 - c.depth));
        };
        image.packed_rows[row_bytes * 2] = image.packed_rows[0];
        if (c.colour_type == 0) {
            image.key.gray = sample(0);
        } else {
            image.key.red = sample(0), image.key.green = sample(1), image.key.blue = sample(2);
        }
    }
    return image;
}

TEST(KZPngTest, DecodesAsLibpngDoes) {
    const ORACLE_CASE cases[] = {
        {1, 0, 0, false, false}, {2, 0, 1, false, false}, {4, 0, 0, false, true}, {8, 0, 1, false, true},
        {16, 0, 0, false, true}, {8, 2, 0, false, false}, {16, 2, 1, false, true}, {8, 2, 1, false, true},
        {1, 3, 0, true, false},  {2, 3, 1, false, false}, {4, 3, 0, true, false}, {8, 3, 1, true, false},
        {8, 4, 0, false, false}, {16, 4, 1, false, false}, {8, 6, 1, false, false}, {16, 6, 0, false, false},
    };
    uint32_t seed = 1;
    for (const ORACLE_CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << c.depth << " type " << c.colour_type << " interlace "
                                        << c.interlace << " keyed " << c.keyed);
        Bytes file = LibpngEncode(RandomLibpngImage(c, seed++));
        ASSERT_FALSE(file.empty());
        Bytes expected;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(LibpngDecode(file, &expected, &width, &height));
        KZPNG_IMAGE image;
        ASSERT_TRUE(ReadPng(&image, file, false));
        EXPECT_EQ(Decode(&image), expected);
        // What the engine writes back, libpng reads as the same pixels.
        Bytes rewritten = WritePng(&image);
        Bytes again;
        ASSERT_TRUE(LibpngDecode(rewritten, &again, &width, &height));
        EXPECT_EQ(again, expected);
        KZPNG_IMAGE reread;
        ASSERT_TRUE(ReadPng(&reread, rewritten, false));
        EXPECT_EQ(Decode(&reread), expected);
    }
}

// --- writing ----------------------------------------------------------------

TEST(KZPngTest, WholeByteSamplesAreWrittenUnfiltered) {
    for (uint8_t interlace : {0, 1}) {
        KZPNG_IMAGE image;
        KZPNG_HEADER header = Header(17, 9, 8, 2, interlace);
        ASSERT_TRUE(image.SetHeader(header));
        Bytes rgba(17 * 9 * 4);
        for (size_t i = 0; i < rgba.size(); ++i) rgba[i] = uint8_t(i * 3);  // a ramp Sub would shrink
        ASSERT_TRUE(image.EncodeRgba8(rgba.data(), 17 * 4));
        Bytes file = WritePng(&image);
        for (const ROW_FILTER& row : RowFilters(file, header)) EXPECT_EQ(row.type, 0);
    }
}

// Palette rows given as indices, for the heuristic's worked cases.
Bytes WritePaletteRows(const std::vector<Bytes>& rows, KZPNG_HEADER* header) {
    uint32_t width = uint32_t(rows[0].size());
    *header = Header(width, uint32_t(rows.size()), 8, 3);
    KZPNG_IMAGE image;
    EXPECT_TRUE(image.SetHeader(*header));
    KZPNG_CHUNK* plte = image.AddChunk("PLTE", 256 * 3);
    std::memset(plte->Data(), 0x40, 256 * 3);
    for (size_t y = 0; y < rows.size(); ++y) std::memcpy(image.scanlines + y * (width + 1), rows[y].data(), width);
    return WritePng(&image);
}

TEST(KZPngTest, PaletteRowsChooseTheirFilterByScore) {
    struct CASE {
        const char* name;
        std::vector<Bytes> rows;
        std::vector<uint8_t> types;
    };
    const CASE cases[] = {
        // None scores |5 - 0| = 5; Sub |5 - 1| + |0 - 5| = 9.
        {"flat first row", {{5, 5, 5, 5}}, {0}},
        // None |1-0| + |1-1| = 1 ties Sub |1-1| + |0-1| = 1: the lower type wins.
        {"tie", {{1, 1}}, {0}},
        // Sub turns the ramp into 1,1,1,1 scoring 0.
        {"ramp", {{1, 2, 3, 4}}, {1}},
        // A row equal to the one above: Up gives zeros scoring |0 - 2| = 2.
        {"repeat", {{5, 5, 5, 5}, {5, 5, 5, 5}}, {0, 2}},
        // Paeth predicts the step down the diagonal.
        {"diagonal", {{10, 20, 30, 40, 50}, {20, 30, 40, 50, 60}}, {1, 4}},
    };
    for (const CASE& c : cases) {
        KZPNG_HEADER header;
        Bytes file = WritePaletteRows(c.rows, &header);
        std::vector<ROW_FILTER> filters = RowFilters(file, header);
        ASSERT_EQ(filters.size(), c.types.size()) << c.name;
        for (size_t i = 0; i < filters.size(); ++i) EXPECT_EQ(filters[i].type, c.types[i]) << c.name << " row " << i;
    }
}

// The rule written out plainly: applied to random rows, it must pick what
// the writer picked, and a pass's first row only ever None or Sub.
TEST(KZPngTest, SubByteAndPaletteImagesFilterPerRow) {
    struct CASE {
        uint8_t depth, colour_type, interlace;
    };
    const CASE cases[] = {{1, 0, 0}, {2, 0, 1}, {4, 0, 0}, {8, 3, 0}, {4, 3, 1}, {8, 3, 1}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << int(c.depth) << " type " << int(c.colour_type));
        KZPNG_HEADER header = Header(23, 19, c.depth, c.colour_type, c.interlace);
        KZPNG_IMAGE image;
        ASSERT_TRUE(image.SetHeader(header));
        if (c.colour_type == 3) std::memset(image.AddChunk("PLTE", 48)->Data(), 0x80, 48);
        Bytes noise = RandomBytes(image.scanline_size, c.depth * 31u + c.interlace);
        // Smooth patches and noise, row by row, so that several types win.
        for (size_t i = 0; i < noise.size(); ++i) image.scanlines[i] = (i / 40) % 2 ? uint8_t(i / 3) : noise[i];
        Bytes plain(image.scanlines, image.scanlines + image.scanline_size);
        Bytes file = WritePng(&image);
        std::vector<ROW_FILTER> filters = RowFilters(file, header);
        Bytes filtered = InflatedIdat(file, image.scanline_size);
        bool seen[5] = {};
        size_t at = 0;
        uint32_t step = (KZPng_GetChannels(c.colour_type) * c.depth + 7) / 8;
        const uint8_t* prior = nullptr;
        for (int p = 0, row = 0; p < (c.interlace ? 7 : 1); ++p) {
            const KZPNG_PASS& pass = c.interlace ? KZPNG_ADAM7_PASSES[p] : KZPNG_SINGLE_PASS;
            uint32_t width = KZPng_GetPassWidth(pass, 23);
            uint32_t rows = width ? KZPng_GetPassHeight(pass, 19) : 0;
            size_t length = (size_t(width) * c.depth * KZPng_GetChannels(c.colour_type) + 7) / 8;
            for (uint32_t y = 0; y < rows; ++y, ++row, at += length + 1) {
                if (y == 0) prior = nullptr;
                const uint8_t* current = &plain[at];
                int best_type = 0;
                long best_score = -1;
                for (int type = 0; type <= (y == 0 ? 1 : 4); ++type) {
                    long score = 0;
                    int previous = type;
                    for (size_t k = 0; k < length; ++k) {
                        int a = k >= step ? current[k - step] : 0, b = prior ? prior[k] : 0;
                        int d = prior && k >= step ? prior[k - step] : 0;
                        int predicted[5] = {0, a, b, (a + b) / 2, KZPng_Paeth(uint8_t(a), uint8_t(b), uint8_t(d))};
                        int value = int8_t(uint8_t(current[k] - predicted[type]));
                        score += std::abs(value - previous);
                        previous = value;
                    }
                    if (best_score < 0 || score < best_score) best_score = score, best_type = type;
                }
                EXPECT_EQ(filters[row].type, best_type) << "row " << row;
                EXPECT_EQ(filtered[at], best_type);
                if (filters[row].first_of_pass) {
                    EXPECT_LE(filters[row].type, 1);
                }
                seen[filters[row].type] = true;
                prior = current;
            }
        }
        EXPECT_TRUE(seen[1] && seen[2]);
    }
}

TEST(KZPngTest, WritingTrimsOnlyUnusedPaletteTail) {
    struct CASE {
        const char* name;
        uint8_t highest_index;
        Bytes palette;
        Bytes alphas;
        size_t kept_entries;
        Bytes kept_alphas;  // empty: no tRNS written
    };
    const Bytes colours = {255, 0, 0, 0, 255, 0, 0, 0, 0, 0, 0, 0};  // red, green, black, black
    const CASE cases[] = {
        {"black tail unused", 1, colours, {0, 128, 255, 255}, 2, {0, 128}},
        {"black entry in use stays", 2, colours, {0, 255, 255, 255}, 3, {0}},
        {"last entry in use", 3, colours, {255, 255, 255, 255}, 4, {}},
        {"one black entry", 0, {0, 0, 0, 0, 0, 0}, {}, 1, {}},
    };
    for (const CASE& c : cases) {
        KZPNG_IMAGE image;
        ASSERT_TRUE(image.SetHeader(Header(4, 1, 8, 3)));
        std::memcpy(image.AddChunk("PLTE", uint32_t(c.palette.size()))->Data(), c.palette.data(), c.palette.size());
        if (!c.alphas.empty()) {
            std::memcpy(image.AddChunk("tRNS", uint32_t(c.alphas.size()))->Data(), c.alphas.data(), c.alphas.size());
        }
        const uint8_t indices[4] = {0, c.highest_index, 0, 0};
        std::memcpy(image.scanlines, indices, 4);
        Bytes file = WritePng(&image);
        bool has_trns = false;
        for (const CHUNK& chunk : Chunks(file)) {
            if (chunk.type == "PLTE") {
                EXPECT_EQ(chunk.data, Bytes(c.palette.begin(), c.palette.begin() + c.kept_entries * 3)) << c.name;
            }
            if (chunk.type == "tRNS") {
                has_trns = true;
                EXPECT_EQ(chunk.data, c.kept_alphas) << c.name;
            }
        }
        EXPECT_EQ(has_trns, !c.kept_alphas.empty()) << c.name;
        // Every index in use stays inside the palette for other decoders.
        Bytes decoded;
        uint32_t width = 0, height = 0;
        ASSERT_TRUE(LibpngDecode(file, &decoded, &width, &height)) << c.name;
        EXPECT_EQ(decoded, Decode(&image)) << c.name;
    }
}

TEST(KZPngTest, NonPaletteImagesKeepOnlyAStandardKey) {
    struct CASE {
        uint8_t colour_type;
        uint32_t trns_length;
        int written_length;  // -1: removed
    };
    const CASE cases[] = {{0, 2, 2}, {0, 4, 2}, {0, 1, -1}, {2, 6, 6}, {2, 8, 6}, {2, 2, -1}, {4, 2, -1}, {6, 6, -1}};
    for (const CASE& c : cases) {
        KZPNG_IMAGE image;
        ASSERT_TRUE(image.SetHeader(Header(2, 2, 8, c.colour_type)));
        std::memset(image.AddChunk("PLTE", 6)->Data(), 1, 6);
        std::memset(image.AddChunk("tRNS", c.trns_length)->Data(), 0, c.trns_length);
        int written = -1;
        for (const CHUNK& chunk : Chunks(WritePng(&image))) {
            EXPECT_NE(chunk.type, "PLTE");
            if (chunk.type == "tRNS") written = int(chunk.data.size());
        }
        EXPECT_EQ(written, c.written_length) << int(c.colour_type) << " " << c.trns_length;
    }
}

TEST(KZPngTest, ImageDataSplitsIntoChunksOfTheGivenLength) {
    KZPNG_IMAGE image;
    ASSERT_TRUE(image.SetHeader(Header(64, 64, 8, 6)));
    Bytes noise = RandomBytes(64 * 64 * 4, 7);
    ASSERT_TRUE(image.EncodeRgba8(noise.data(), 256));
    Bytes file = WritePng(&image, 1000);
    std::vector<CHUNK> chunks = Chunks(file);
    ASSERT_GE(chunks.size(), 4u);
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(chunks.back().type, "IEND");
    for (size_t i = 1; i + 2 < chunks.size(); ++i) EXPECT_EQ(chunks[i].data.size(), 1000u);
    KZPNG_IMAGE reread;
    ASSERT_TRUE(ReadPng(&reread, file, false));
    EXPECT_EQ(Decode(&reread), noise);
}

// --- keys, gamma, text --------------------------------------------------------

TEST(KZPngTest, TransparentKeys) {
    struct CASE {
        const char* name;
        uint8_t depth, colour_type;
        Bytes row;  // two pixels, packed
        Bytes key;
        uint8_t alphas[2];
    };
    const CASE cases[] = {
        {"8-bit grey key 0x00FF: white", 8, 0, {255, 254}, {0x00, 0xFF}, {0, 255}},
        {"truecolour key", 8, 2, {1, 2, 3, 1, 2, 4}, {0, 1, 0, 2, 0, 3}, {0, 255}},
        {"16-bit truecolour key compares all 16 bits", 16, 2, {0, 1, 0, 2, 0, 3, 1, 1, 0, 2, 0, 3},
         {1, 1, 0, 2, 0, 3}, {255, 0}},
        {"2-bit grey key", 2, 0, {0x70}, {0, 1}, {0, 255}},
        {"grey key of the wrong length is ignored", 8, 0, {5, 6}, {0, 5, 0}, {255, 255}},
    };
    for (const CASE& c : cases) {
        KZPNG_IMAGE image;
        ASSERT_TRUE(image.SetHeader(Header(2, 1, c.depth, c.colour_type)));
        std::memcpy(image.AddChunk("tRNS", uint32_t(c.key.size()))->Data(), c.key.data(), c.key.size());
        std::memcpy(image.scanlines, c.row.data(), c.row.size());
        Bytes rgba = Decode(&image);
        EXPECT_EQ(rgba[3], c.alphas[0]) << c.name;
        EXPECT_EQ(rgba[7], c.alphas[1]) << c.name;
    }
}

TEST(KZPngTest, GammaFromTheGamaChunk) {
    struct CASE {
        int64_t value;  // -1: no chunk
        float gamma;
    };
    const CASE cases[] = {{100000, 1.0f}, {-1, 0.45454547f}, {45455, 45455.0f * 0.00001f}, {0, 0.45454547f},
                          {0x80000000, 0.45454547f}, {220000, 220000.0f * 0.00001f}};
    for (const CASE& c : cases) {
        KZPNG_IMAGE image;
        ASSERT_TRUE(image.SetHeader(Header(1, 1, 8, 0)));
        if (c.value >= 0) {
            KZPNG_CHUNK* chunk = image.AddChunk("gAMA", 4);
            for (int i = 0; i < 4; ++i) chunk->Data()[i] = uint8_t(uint32_t(c.value) >> (24 - 8 * i));
        }
        EXPECT_EQ(image.GetGamma(), c.gamma) << c.value;
    }
}

TEST(KZPngTest, FloatDecodingAndLinearLight) {
    KZPNG_IMAGE image;
    ASSERT_TRUE(image.SetHeader(Header(2, 1, 16, 4)));
    const uint8_t row[8] = {0xFF, 0xFF, 0x80, 0x00, 0x00, 0x00, 0xFF, 0xFF};  // grey 1.0 alpha ~0.5; grey 0 alpha 1
    std::memcpy(image.scanlines, row, 8);
    float pixels[8];
    ASSERT_TRUE(image.DecodeRgbaFloat(pixels, 32, false));
    EXPECT_EQ(pixels[0], 1.0f);
    EXPECT_EQ(pixels[3], float(32768.0 / 65535.0));
    EXPECT_EQ(pixels[4], 0.0f);
    EXPECT_EQ(pixels[7], 1.0f);
    // No gAMA: the sRGB curve, alpha untouched.
    const uint8_t half[8] = {0x80, 0x00, 0x80, 0x00, 0x0A, 0x00, 0xFF, 0xFF};
    std::memcpy(image.scanlines, half, 8);
    ASSERT_TRUE(image.DecodeRgbaFloat(pixels, 32, true));
    float c = float(32768.0 / 65535.0);
    EXPECT_EQ(pixels[0], std::pow((c + 0.055f) / 1.055f, 2.4f));
    EXPECT_EQ(pixels[3], c);
    EXPECT_EQ(pixels[4], float(2560.0 / 65535.0) / 12.92f);
    // A gAMA of exactly 1.0 leaves the values; 0.5 squares them.
    KZPNG_CHUNK* gama = image.AddChunk("gAMA", 4);
    const uint8_t one[4] = {0x00, 0x01, 0x86, 0xA0};
    std::memcpy(gama->Data(), one, 4);
    EXPECT_FALSE(image.UsesSrgbCurve());
    ASSERT_TRUE(image.DecodeRgbaFloat(pixels, 32, true));
    EXPECT_EQ(pixels[0], c);
    const uint8_t half_gamma[4] = {0x00, 0x00, 0xC3, 0x50};
    std::memcpy(gama->Data(), half_gamma, 4);
    ASSERT_TRUE(image.DecodeRgbaFloat(pixels, 32, true));
    EXPECT_EQ(pixels[0], std::pow(c, 1.0f / 0.5f));
    image.AddChunk("sRGB", 1)->Data()[0] = 0;
    EXPECT_TRUE(image.UsesSrgbCurve());
}

TEST(KZPngTest, CommentKeywordIsCaseSensitive) {
    struct CASE {
        Bytes text;
        const char* comment;  // null: none
    };
    const CASE cases[] = {
        {{'C', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'e', 'l', 'l', 'o'}, "hello"},
        {{'c', 'o', 'm', 'm', 'e', 'n', 't', 0, 'h', 'e', 'l', 'l', 'o'}, nullptr},
        {{'C', 'o', 'm', 'm', 'e', 'n', 't', 0}, ""},
        {{'C', 'o', 'm', 'm', 'e', 'n', 't'}, nullptr},  // the keyword fills the chunk
        {{'C', 'o', 'm', 'm', 'e', 'n', 't', 's', 0, 'x'}, nullptr},
    };
    for (const CASE& c : cases) {
        PNG_BUILDER builder;
        builder.Ihdr(Header(1, 1, 8, 0)).Chunk("tEXt", {'A', 0, 'b'}).Chunk("tEXt", c.text).Idat({0, 0}).Iend();
        KZPNG_IMAGE image;
        ASSERT_TRUE(ReadPng(&image, builder.bytes, false));
        char* comment = image.GetComment();
        EXPECT_EQ(image.FindCommentChunk() != nullptr, c.comment != nullptr);
        if (c.comment) {
            ASSERT_NE(comment, nullptr);
            EXPECT_STREQ(comment, c.comment);
        } else {
            EXPECT_EQ(comment, nullptr);
        }
        KZHeap_Free(comment);
    }
}

// --- header changes and pixel packing --------------------------------------

TEST(KZPngTest, InterlaceOnlyHeaderChangeKeepsPixels) {
    struct CASE {
        uint8_t depth, colour_type;
    };
    const CASE cases[] = {{1, 0}, {2, 0}, {4, 0}, {8, 0}, {16, 0}, {8, 2}, {8, 6}, {16, 6}, {3, 0}, {12, 4}};
    for (const CASE& c : cases) {
        SCOPED_TRACE(testing::Message() << "depth " << int(c.depth) << " type " << int(c.colour_type));
        KZPNG_IMAGE image;
        ASSERT_TRUE(image.SetHeader(Header(11, 10, c.depth, c.colour_type)));
        Bytes source = RandomBytes(11 * 10 * 4, c.depth + c.colour_type * 100u);
        ASSERT_TRUE(image.EncodeRgba8(source.data(), 44));
        Bytes before = Decode(&image);
        ASSERT_TRUE(image.SetHeader(Header(11, 10, c.depth, c.colour_type, 1)));
        EXPECT_EQ(Decode(&image), before);
        // From filtered rows, as they come from a file, and back to plain.
        KZPNG_IMAGE reread;
        ASSERT_TRUE(ReadPng(&reread, WritePng(&image), false));
        ASSERT_TRUE(reread.SetHeader(Header(11, 10, c.depth, c.colour_type, 0)));
        EXPECT_EQ(Decode(&reread), before);
    }
}

TEST(KZPngTest, EncodeRoundsToTheDepthAndDecodeScalesBack) {
    struct CASE {
        uint8_t depth;
        uint8_t input, decoded;
    };
    // round(v × (2^d − 1) / 255), then round(s × 255 / (2^d − 1)).
    const CASE cases[] = {{1, 127, 0}, {1, 128, 255}, {2, 42, 0}, {2, 43, 85}, {4, 8, 0}, {4, 9, 17},
                          {3, 18, 0}, {3, 19, 36}, {8, 77, 77}, {16, 77, 77}, {5, 200, 197}};
    for (const CASE& c : cases) {
        KZPNG_IMAGE image;
        ASSERT_TRUE(image.SetHeader(Header(1, 1, c.depth, 0)));
        const uint8_t pixel[4] = {c.input, 0, 0, 0};
        ASSERT_TRUE(image.EncodeRgba8(pixel, 4));
        EXPECT_EQ(Decode(&image)[0], c.decoded) << int(c.depth) << " " << int(c.input);
    }
    KZPNG_IMAGE palette;
    ASSERT_TRUE(palette.SetHeader(Header(1, 1, 8, 3)));
    const uint8_t pixel[4] = {};
    EXPECT_FALSE(palette.EncodeRgba8(pixel, 4));
}

TEST(KZPngTest, DeepSamplesSurviveBitExactly) {
    // A 57-bit grey sample spanning eight bytes at an odd bit offset.
    KZPNG_IMAGE image;
    ASSERT_TRUE(image.SetHeader(Header(3, 1, 57, 0)));
    const uint8_t white[12] = {255, 255, 255, 255, 0, 0, 0, 0, 255, 255, 255, 255};
    ASSERT_TRUE(image.EncodeRgba8(white, 4));
    Bytes rgba = Decode(&image);
    EXPECT_EQ(rgba, (Bytes{255, 255, 255, 255, 0, 0, 0, 255, 255, 255, 255, 255}));
    // All 171 bits: ones, zeros, ones.
    Bytes row(image.scanlines, image.scanlines + 22);
    EXPECT_EQ(row[0], 0xFF);
    EXPECT_EQ(row[7] & 0x80, 0x80);
    EXPECT_EQ(row[7] & 0x7F, 0);
    EXPECT_EQ(row[14] & 0x3F, 0x3F);
    KZPNG_IMAGE reread;
    ASSERT_TRUE(ReadPng(&reread, WritePng(&image), false));
    EXPECT_EQ(Decode(&reread), rgba);
}

TEST(KZPngTest, ChunkListKeepsPaletteAndKeyPointers) {
    KZPNG_IMAGE image;
    ASSERT_TRUE(image.SetHeader(Header(1, 1, 8, 3)));
    for (int i = 0; i < 20; ++i) ASSERT_NE(image.AddChunk("zzZz", 3), nullptr);
    KZPNG_CHUNK* plte = image.AddChunk("PLTE", 3);
    KZPNG_CHUNK* trns = image.AddChunk("tRNS", 1);
    EXPECT_EQ(image.plte, plte);
    EXPECT_EQ(image.trns, trns);
    EXPECT_EQ(image.chunk_count, 23u);
    EXPECT_TRUE(image.RemoveChunk(21));
    EXPECT_EQ(image.plte, nullptr);
    EXPECT_EQ(image.trns, trns);
    EXPECT_FALSE(image.RemoveChunk(22));
    EXPECT_FALSE(image.RemoveChunk(0));  // the header
    EXPECT_TRUE(image.chunks[0]->IsType("IHDR"));
    EXPECT_EQ(image.chunks[21], trns);
    image.Clear();
    EXPECT_EQ(image.chunk_count, 0u);
    EXPECT_EQ(image.trns, nullptr);
    EXPECT_EQ(image.scanlines, nullptr);
}


// Every byte of a libpng file and of a file built by hand, flipped in turn,
// and every cut copy: the strict read refuses each one without a fault.
TEST(KZPngTest, TheStrictReadRefusesEveryCorruptedCopy) {
    LIBPNG_IMAGE rgba;
    rgba.width = 5;
    rgba.height = 4;
    rgba.depth = 8;
    rgba.colour_type = PNG_COLOR_TYPE_RGBA;
    rgba.interlace = PNG_INTERLACE_ADAM7;
    rgba.packed_rows = RandomBytes(5 * 4 * 4, 9);
    const Bytes files[] = {LibpngEncode(rgba), SmallGrey().bytes};
    for (const Bytes& file : files) {
        KZPNG_IMAGE image;
        ASSERT_TRUE(ReadPng(&image, file, false));
        for (size_t at = 0; at < file.size(); ++at)
            for (uint8_t flip : {0x01, 0x40}) {
                Bytes broken = file;
                broken[at] ^= flip;
                EXPECT_FALSE(ReadPng(&image, broken, false)) << "byte " << at << " flip " << int(flip);
            }
        for (size_t keep = 0; keep < file.size(); ++keep) {
            Bytes cut(file.begin(), file.begin() + static_cast<std::ptrdiff_t>(keep));
            EXPECT_FALSE(ReadPng(&image, cut, false)) << "cut at " << keep;
        }
    }
}

}  // namespace
