// PNG chunks, header, Read and Write.
#include "kzlibrary/png/kzpng.h"

#include <cstring>
#include <new>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/heap/kzheapinterface.h"
#include "kzlibrary/png/kzpng_internal.h"
#include "kzlibrary/zlib/kzzlib.h"

using namespace kzpng;

const KZPNG_PASS KZPNG_ADAM7_PASSES[7] = {
    {0, 0, 8, 8, 3, 3}, {4, 0, 8, 8, 3, 3}, {0, 4, 4, 8, 2, 3}, {2, 0, 4, 4, 2, 2},
    {0, 2, 2, 4, 1, 2}, {1, 0, 2, 2, 1, 1}, {0, 1, 1, 2, 0, 1},
};
const KZPNG_PASS KZPNG_SINGLE_PASS = {0, 0, 1, 1, 0, 0};

namespace {

constexpr uint8_t kSignature[8] = {0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A};
constexpr uint32_t kLargestChunk = 0x7FFFFFFF;
constexpr uint64_t kReadStep = 0x10000;

bool IsKnownColourType(uint32_t type) { return type == 0 || type == 2 || type == 3 || type == 4 || type == 6; }

bool HeaderPasses(const KZPNG_HEADER& header, bool lenient) {
    if (!KZPng_GetScanlineSize(header)) return false;
    if (lenient) return true;
    return header.compression_method == 0 && header.filter_method == 0 && header.interlace_method <= 1;
}

// The signature and IHDR chunk of the first 33 bytes; the header when they pass.
bool CheckStart(const uint8_t* bytes, bool lenient, KZPNG_HEADER* header) {
    if (std::memcmp(bytes, kSignature, sizeof kSignature) != 0) return false;
    if (std::memcmp(bytes + 12, "IHDR", 4) != 0) return false;
    uint32_t length = ReadBig32(bytes + 8);
    if (lenient ? length < 13 : length != 13) return false;
    if (!lenient && KZPng_Crc32(0, bytes + 12, 17) != ReadBig32(bytes + 29)) return false;
    std::memcpy(header, bytes + 16, sizeof *header);
    return HeaderPasses(*header, lenient);
}

uint64_t NextPowerOfTwo(uint64_t value) {
    uint64_t power = 1;
    while (power <= value) power <<= 1;
    return power;
}

}  // namespace

// --- chunks ---------------------------------------------------------------

uint32_t KZPNG_CHUNK::GetLength() const { return ReadBig32(length); }
void KZPNG_CHUNK::SetLength(uint32_t new_length) { WriteBig32(length, new_length); }
bool KZPNG_CHUNK::IsType(const char* four_characters) const { return std::memcmp(type, four_characters, 4) == 0; }

void* KZPNG_IMAGE::Allocate(uint64_t size, uint32_t alignment) const {
    return KZHeap_AllocateFrom(size, heap ? heap : KZHeap_GetGlobalHeap(), 0, KZ_FILE_HASH, __LINE__, alignment, 0);
}

void KZPNG_IMAGE::Clear() {
    for (uint32_t i = 0; i < chunk_count; ++i) KZHeap_Free(chunks[i]);
    KZHeap_Free(chunks);
    KZHeap_Free(scanlines);
    chunks = nullptr;
    chunk_count = 0;
    plte = trns = nullptr;
    filtered = 0;
    row_stride = 0;
    scanline_size = 0;
    scanlines = nullptr;
}

KZPNG_CHUNK* KZPNG_IMAGE::AddChunk(const char* type, uint32_t data_length) {
    if (!type || data_length > kLargestChunk) return nullptr;
    auto* chunk = static_cast<KZPNG_CHUNK*>(Allocate(uint64_t(data_length) + 12, 0));
    if (!chunk) return nullptr;
    chunk->SetLength(data_length);
    std::memcpy(chunk->type, type, 4);
    // The array grows to the next power of two above the count, at least 8 slots.
    uint64_t slots = chunk_count < 8 ? 8 : NextPowerOfTwo(chunk_count);
    if (chunk_count == 0 || (chunk_count >= 8 && (chunk_count & (chunk_count - 1)) == 0)) {
        auto* grown = static_cast<KZPNG_CHUNK**>(Allocate(slots * sizeof(KZPNG_CHUNK*), 0));
        if (!grown) {
            KZHeap_Free(chunk);
            return nullptr;
        }
        if (chunk_count) std::memcpy(grown, chunks, chunk_count * sizeof(KZPNG_CHUNK*));
        KZHeap_Free(chunks);
        chunks = grown;
    }
    chunks[chunk_count++] = chunk;
    if (chunk->IsType("PLTE")) plte = chunk;
    if (chunk->IsType("tRNS")) trns = chunk;
    return chunk;
}

bool KZPNG_IMAGE::RemoveChunk(uint32_t index) {
    // The header stays first for as long as the image exists; Clear drops it.
    if (index == 0 || index >= chunk_count) return false;
    KZPNG_CHUNK* chunk = chunks[index];
    if (chunk == plte) plte = nullptr;
    if (chunk == trns) trns = nullptr;
    KZHeap_Free(chunk);
    std::memmove(chunks + index, chunks + index + 1, (chunk_count - index - 1) * sizeof(KZPNG_CHUNK*));
    --chunk_count;
    return true;
}

const KZPNG_CHUNK* KZPNG_IMAGE::FindChunk(const char* type) const {
    for (uint32_t i = 0; i < chunk_count; ++i) {
        if (chunks[i]->IsType(type)) return chunks[i];
    }
    return nullptr;
}

const KZPNG_HEADER* KZPNG_IMAGE::GetHeader() const {
    return chunk_count ? reinterpret_cast<const KZPNG_HEADER*>(chunks[0]->Data()) : nullptr;
}

uint32_t KZPNG_IMAGE::GetWidth() const { return chunk_count ? ReadBig32(GetHeader()->width) : 0; }
uint32_t KZPNG_IMAGE::GetHeight() const { return chunk_count ? ReadBig32(GetHeader()->height) : 0; }
uint32_t KZPNG_IMAGE::GetBitsPerPixel() const { return chunk_count ? BitsPerPixel(*GetHeader()) : 0; }

const KZPNG_PASS* KZPNG_IMAGE::GetPasses(uint32_t* count) const {
    if (!chunk_count) {
        *count = 0;
        return nullptr;
    }
    return Passes(*GetHeader(), count);
}

// --- header ---------------------------------------------------------------

KZPNG_HEADER KZPng_MakeHeader(uint32_t width, uint32_t height, uint8_t bit_depth, uint8_t colour_type) {
    KZPNG_HEADER header{};
    for (int i = 0; i < 4; ++i) {
        header.width[i] = uint8_t(width >> (24 - 8 * i));
        header.height[i] = uint8_t(height >> (24 - 8 * i));
    }
    header.bit_depth = bit_depth;
    header.colour_type = colour_type;
    return header;
}

uint32_t KZPng_GetChannels(uint32_t colour_type) {
    switch (colour_type) {
        case 0: return 1;
        case 2: return 3;
        case 3: return 1;
        case 4: return 2;
        case 6: return 4;
        default: return 0;
    }
}

uint32_t KZPng_GetPassWidth(const KZPNG_PASS& pass, uint32_t width) {
    return uint32_t((uint64_t(width) + pass.x_step - 1 - pass.x_start) >> pass.x_shift);
}

uint32_t KZPng_GetPassHeight(const KZPNG_PASS& pass, uint32_t height) {
    return uint32_t((uint64_t(height) + pass.y_step - 1 - pass.y_start) >> pass.y_shift);
}

uint64_t KZPng_GetScanlineSize(const KZPNG_HEADER& header) {
    if (!IsKnownColourType(header.colour_type) || header.bit_depth < 1 || header.bit_depth > 57) return 0;
    uint64_t width = ReadBig32(header.width);
    uint64_t height = ReadBig32(header.height);
    uint64_t row_bytes = (uint64_t(BitsPerPixel(header)) * width + 7) >> 3;
    // height × row bytes within 1..0x7FFFFFFF, checked without overflowing.
    if (!row_bytes || !height || row_bytes > KZPNG_MAX_IMAGE_BYTES / height) return 0;
    uint32_t count = 0;
    const KZPNG_PASS* passes = Passes(header, &count);
    uint64_t total = 0;
    for (uint32_t i = 0; i < count; ++i) {
        total += KZPng_GetPassHeight(passes[i], uint32_t(height)) * PassRowBytes(passes[i], header);
    }
    return total;
}

bool KZPng_Check(const void* data, uint64_t length, bool lenient) {
    KZPNG_HEADER header;
    return data && length >= 33 && CheckStart(static_cast<const uint8_t*>(data), lenient, &header);
}

uint32_t KZPng_Crc32(uint32_t running, const void* data, uint64_t length) {
    return KZCrc32_Continue(running, data, length);
}

bool KZPNG_IMAGE::SetHeader(const KZPNG_HEADER& new_header) {
    uint64_t size = KZPng_GetScanlineSize(new_header);
    if (!size || size > size_limit) return false;
    if (chunk_count) {
        const KZPNG_HEADER& old = *GetHeader();
        bool same_pixels = std::memcmp(old.width, new_header.width, 8) == 0 &&
                           BitsPerPixel(old) == BitsPerPixel(new_header);
        if (same_pixels && (old.interlace_method != 0) != (new_header.interlace_method != 0)) {
            return CarryPixels(new_header);
        }
    } else if (!AddChunk("IHDR", sizeof(KZPNG_HEADER))) {
        return false;
    }
    std::memcpy(chunks[0]->Data(), &new_header, sizeof new_header);
    row_stride = uint32_t(PassRowBytes(KZPNG_SINGLE_PASS, new_header));
    if (size == scanline_size) return true;
    auto* grown = static_cast<uint8_t*>(Allocate(size, 16));
    if (!grown) {
        Clear();
        return false;
    }
    uint64_t kept = size < scanline_size ? size : scanline_size;
    if (kept) std::memcpy(grown, scanlines, kept);
    std::memset(grown + kept, 0, size - kept);
    KZHeap_Free(scanlines);
    scanlines = grown;
    scanline_size = size;
    return true;
}

// Moves every pixel from the current layout into the new one (plain to Adam7
// or back). The buffer is plain afterwards.
bool KZPNG_IMAGE::CarryPixels(const KZPNG_HEADER& new_header) {
    if (filtered && !Unfilter()) return false;
    uint64_t size = KZPng_GetScanlineSize(new_header);
    auto* moved = static_cast<uint8_t*>(Allocate(size, 16));
    if (!moved) {
        Clear();
        return false;
    }
    std::memset(moved, 0, size);
    const KZPNG_HEADER& old = *GetHeader();
    uint32_t width = ReadBig32(old.width), height = ReadBig32(old.height), bpp = BitsPerPixel(old);
    // Where each pixel of the full image lives in a layout: its row start and bit.
    auto locate = [&](const KZPNG_HEADER& layout, uint8_t* base, uint32_t x, uint32_t y, uint64_t* bit) {
        uint32_t count = 0;
        const KZPNG_PASS* passes = Passes(layout, &count);
        uint64_t offset = 0;
        for (uint32_t p = 0; p < count; ++p) {
            const KZPNG_PASS& pass = passes[p];
            uint64_t row_bytes = PassRowBytes(pass, layout);
            if (x >= pass.x_start && y >= pass.y_start && ((x - pass.x_start) & (pass.x_step - 1)) == 0 &&
                ((y - pass.y_start) & (pass.y_step - 1)) == 0) {
                *bit = uint64_t((x - pass.x_start) >> pass.x_shift) * bpp;
                return base + offset + ((y - pass.y_start) >> pass.y_shift) * row_bytes;
            }
            offset += KZPng_GetPassHeight(pass, height) * row_bytes;
        }
        return base;
    };
    for (uint32_t y = 0; y < height; ++y) {
        for (uint32_t x = 0; x < width; ++x) {
            uint64_t from_bit = 0, to_bit = 0;
            const uint8_t* from = locate(old, scanlines, x, y, &from_bit);
            uint8_t* to = locate(new_header, moved, x, y, &to_bit);
            CopyBits(to, to_bit, from, from_bit, bpp);
        }
    }
    KZHeap_Free(scanlines);
    scanlines = moved;
    scanline_size = size;
    std::memcpy(chunks[0]->Data(), &new_header, sizeof new_header);
    row_stride = uint32_t(PassRowBytes(KZPNG_SINGLE_PASS, new_header));
    filtered = 0;
    return true;
}

// --- Read -----------------------------------------------------------------

namespace {

// At least half of the pixel data a header claims must arrive.
bool HoldsMostOfTheImage(uint64_t claimed, uint64_t arrived) { return arrived >= claimed - claimed / 2; }

// The reused block chunk data is read into. It grows with the bytes that have
// actually arrived, so a chunk length larger than the data costs no memory.
struct SCRATCH {
    const KZPNG_IMAGE* image;
    uint8_t* block = nullptr;
    uint64_t capacity = 0;

    ~SCRATCH() { KZHeap_Free(block); }

    bool Reserve(uint64_t needed, void* (*allocate)(const KZPNG_IMAGE*, uint64_t)) {
        if (needed <= capacity) return true;
        uint64_t size = NextPowerOfTwo(needed);
        if (size < 1024) size = 1024;
        auto* grown = static_cast<uint8_t*>(allocate(image, size));
        if (!grown) return false;
        if (capacity) std::memcpy(grown, block, capacity);
        KZHeap_Free(block);
        block = grown;
        capacity = size;
        return true;
    }
};

bool EndCrcPasses(KZSTREAM* source) {
    uint8_t crc[4];
    static const uint8_t kType[4] = {'I', 'E', 'N', 'D'};
    return source->Read(crc, 4) == 4 && ReadBig32(crc) == KZPng_Crc32(0, kType, 4);
}

}  // namespace

bool KZPNG_IMAGE::Read(KZSTREAM* source, bool lenient) {
    Clear();
    if (!source) return false;
    uint8_t start[33];
    KZPNG_HEADER header;
    if (source->Read(start, sizeof start) != sizeof start || !CheckStart(start, lenient, &header)) return false;
    // A longer IHDR (lenient only) carries bytes the header does not use: its
    // real CRC follows them.
    uint32_t extra = ReadBig32(start + 8) - 13;
    if (extra > kLargestChunk) return false;
    for (uint8_t skip[256]; extra;) {
        uint32_t step = extra < sizeof skip ? extra : uint32_t(sizeof skip);
        if (source->Read(skip, step) != step) return false;
        extra -= step;
    }
    if (!SetHeader(header)) return false;
    std::memset(scanlines, 0, scanline_size);

    auto* inflater = static_cast<KZZLIB_INFLATER*>(Allocate(sizeof(KZZLIB_INFLATER), 16));
    if (!inflater) return false;
    new (inflater) KZZLIB_INFLATER();
    bool ok = inflater->Init(nullptr, 0, scanlines, scanline_size, 0);
    SCRATCH scratch{this};
    auto allocate = [](const KZPNG_IMAGE* image, uint64_t size) { return image->Allocate(size, 16); };
    bool stream_good = ok;
    bool read_on = ok;
    uint8_t chunk_header[8];
    if (read_on && source->Read(chunk_header, 8) != 8) ok = read_on = false;
    while (read_on) {
        uint32_t length = ReadBig32(chunk_header);
        const char* type = reinterpret_cast<const char*>(chunk_header + 4);
        if (std::memcmp(type, "IEND", 4) == 0) {
            // The strict read takes the end chunk like any other: empty, with
            // its CRC there and right, so that a cut file is never accepted.
            if (!lenient && (length || !EndCrcPasses(source))) ok = false;
            break;
        }
        if (length > kLargestChunk) {
            ok = false;
            break;
        }
        // Type, data and CRC in one block, read in steps as the data arrives.
        uint64_t total = uint64_t(length) + 8;
        if (!scratch.Reserve(total < kReadStep ? total : kReadStep, allocate)) {
            ok = false;
            break;
        }
        std::memcpy(scratch.block, type, 4);
        uint64_t got = 4;
        while (got < total) {
            uint64_t step = total - got;
            if (step > got && step > kReadStep) step = got > kReadStep ? got : kReadStep;
            if (!scratch.Reserve(got + step, allocate) || source->Read(scratch.block + got, step) != step) break;
            got += step;
        }
        if (got < total) {
            ok = false;
            break;
        }
        const uint8_t* data = scratch.block + 4;
        if (!lenient && KZPng_Crc32(0, scratch.block, uint64_t(length) + 4) != ReadBig32(data + length)) {
            ok = false;
            break;
        }
        if (std::memcmp(type, "IHDR", 4) == 0) {
            if (!lenient) ok = false;
            break;
        }
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (stream_good) {
                inflater->SetInput(data, length);
                stream_good = inflater->Step(false);
                if (!lenient && (!stream_good || inflater->GetInputLeft())) ok = false;
            }
        } else {
            KZPNG_CHUNK* chunk = AddChunk(type, length);
            if (!chunk) {
                ok = false;
                break;
            }
            std::memcpy(chunk->Data(), data, length);
        }
        if (source->Read(chunk_header, 8) != 8) {
            ok = false;
            break;
        }
    }
    bool finished = stream_good && inflater->IsFinished();
    bool input_left = stream_good && inflater->GetInputLeft() != 0;
    bool output_full = inflater->GetOutputLeft() == 0;
    // Lenient reading forgives a damaged or cut-short stream, not an image
    // whose pixels mostly never came: a header alone would otherwise make
    // the reader's caller convert an image of any size the file does not hold.
    if (lenient && !HoldsMostOfTheImage(scanline_size, scanline_size - inflater->GetOutputLeft())) ok = false;
    bool ended = inflater->End(input_left);
    inflater->~KZZLIB_INFLATER();
    KZHeap_Free(inflater);
    if (!lenient && !(ended && finished && !input_left && output_full)) ok = false;
    filtered = 1;

    if (GetHeader()->colour_type == 3 && !plte) {
        if (!lenient) return false;
        // Without a palette the indices are all that is left: they read as grey levels.
        chunks[0]->Data()[offsetof(KZPNG_HEADER, colour_type)] = 0;
    }
    return ok;
}

// --- Write ----------------------------------------------------------------

// Trailing opaque alphas say nothing (absent entries are opaque) and trailing
// black entries nothing either, but only past the highest index the pixels
// use: a palette shorter than an index in use makes the file invalid.
void KZPNG_IMAGE::TrimPalette() {
    if (trns) {
        uint32_t length = trns->GetLength();
        while (length && trns->Data()[length - 1] == 255) --length;
        trns->SetLength(length);
        if (!length) {
            for (uint32_t i = 0; i < chunk_count; ++i) {
                if (chunks[i] == trns) RemoveChunk(i);
            }
        }
    }
    if (!plte) return;
    uint32_t depth = GetHeader()->bit_depth;
    uint32_t highest = 0;
    uint32_t count = 0;
    const KZPNG_PASS* passes = GetPasses(&count);
    const uint8_t* row = scanlines;
    for (uint32_t p = 0; p < count; ++p) {
        uint64_t row_bytes = PassRowBytes(passes[p], *GetHeader());
        uint32_t width = KZPng_GetPassWidth(passes[p], GetWidth());
        uint32_t rows = KZPng_GetPassHeight(passes[p], GetHeight());
        for (uint32_t y = 0; y < rows; ++y, row += row_bytes) {
            for (uint32_t x = 0; x < width; ++x) {
                uint64_t index = GetBits(row, uint64_t(x) * depth, depth);
                if (index > highest) highest = index > 0xFFFFFFFEu ? 0xFFFFFFFEu : uint32_t(index);
            }
        }
    }
    uint32_t entries = plte->GetLength() / 3;
    const uint8_t* colours = plte->Data();
    while (entries > 1 && entries > highest + 1 && colours[entries * 3 - 3] == 0 && colours[entries * 3 - 2] == 0 &&
           colours[entries * 3 - 1] == 0) {
        --entries;
    }
    if (entries * 3 < plte->GetLength()) plte->SetLength(entries * 3);
}

void KZPNG_IMAGE::TrimForNonPalette() {
    uint32_t colour_type = GetHeader()->colour_type;
    uint32_t key_length = colour_type == 0 ? 2 : colour_type == 2 ? 6 : 0;
    for (uint32_t i = chunk_count; i-- > 0;) {
        KZPNG_CHUNK* chunk = chunks[i];
        if (chunk == plte || (chunk == trns && chunk->GetLength() < key_length) || (chunk == trns && !key_length)) {
            RemoveChunk(i);
        } else if (chunk == trns) {
            chunk->SetLength(key_length);
        }
    }
}

bool KZPNG_IMAGE::WriteChunk(KZSTREAM* target, const char* type, const void* data, uint32_t length) const {
    uint8_t head[8];
    WriteBig32(head, length);
    std::memcpy(head + 4, type, 4);
    uint8_t crc[4];
    WriteBig32(crc, KZPng_Crc32(KZPng_Crc32(0, head + 4, 4), data, length));
    return target->Write(head, 8) == 8 && (!length || target->Write(data, length) == length) &&
           target->Write(crc, 4) == 4;
}

bool KZPNG_IMAGE::Write(KZSTREAM* target, int32_t compression_level, uint32_t largest_idat_length) {
    if (!target || !chunk_count || !scanlines) return false;
    if (GetHeader()->colour_type == 3) {
        // The palette trim looks at the indices, which only the plain rows show.
        if (filtered && !Unfilter()) return false;
        TrimPalette();
    } else {
        TrimForNonPalette();
    }
    if (!filtered && !Filter()) return false;
    void* packed = nullptr;
    uint64_t packed_size = 0;
    if (!KZZlib_DeflateBuffer(&packed, &packed_size, scanlines, scanline_size, compression_level, heap, 15)) {
        return false;
    }
    uint32_t idat_limit = largest_idat_length && largest_idat_length <= kLargestChunk ? largest_idat_length
                                                                                 : kLargestChunk;
    bool ok = target->Write(kSignature, sizeof kSignature) == sizeof kSignature;
    for (uint32_t i = 0; ok && i < chunk_count; ++i) {
        ok = WriteChunk(target, chunks[i]->type, chunks[i]->Data(), chunks[i]->GetLength());
    }
    const auto* bytes = static_cast<const uint8_t*>(packed);
    for (uint64_t at = 0; ok && at < packed_size; at += idat_limit) {
        uint64_t length = packed_size - at < idat_limit ? packed_size - at : idat_limit;
        ok = WriteChunk(target, "IDAT", bytes + at, uint32_t(length));
    }
    ok = ok && WriteChunk(target, "IEND", nullptr, 0);
    KZHeap_Free(packed);
    return ok;
}

// --- text and gamma -------------------------------------------------------

const KZPNG_CHUNK* KZPNG_IMAGE::FindCommentChunk() const {
    static const char kKeyword[] = "Comment";
    for (uint32_t i = 0; i < chunk_count; ++i) {
        const KZPNG_CHUNK* chunk = chunks[i];
        if (chunk->IsType("tEXt") && chunk->GetLength() >= sizeof kKeyword &&
            std::memcmp(chunk->Data(), kKeyword, sizeof kKeyword) == 0) {
            return chunk;
        }
    }
    return nullptr;
}

char* KZPNG_IMAGE::GetComment() const {
    const KZPNG_CHUNK* chunk = FindCommentChunk();
    if (!chunk) return nullptr;
    uint32_t start = sizeof("Comment");
    uint32_t length = chunk->GetLength() - start;
    auto* text = static_cast<char*>(Allocate(uint64_t(length) + 1, 0));
    if (!text) return nullptr;
    std::memcpy(text, chunk->Data() + start, length);
    text[length] = 0;
    return text;
}

float KZPNG_IMAGE::GetGamma() const {
    const KZPNG_CHUNK* chunk = FindChunk("gAMA");
    if (chunk && chunk->GetLength() >= 4) {
        uint32_t value = ReadBig32(chunk->Data());
        if (value == 100000) return 1.0f;
        if (value && !(value & 0x80000000u)) return float(value) * 0.00001f;
    }
    return float(1.0 / 2.2);
}

bool KZPNG_IMAGE::UsesSrgbCurve() const { return FindChunk("sRGB") || !FindChunk("gAMA"); }
