#include "kzlibrary/resource/kztextureexport.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/core/kzstring.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfiledevice.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/lzma/kzlzma.h"
#include "kzlibrary/png/kzpng.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/texture/kzdds.h"
#include "kzlibrary/zip/kzziparchive.h"

namespace {

constexpr uint32_t kHeaderBlockSize = 200;
constexpr uint32_t kSectionTableAt = 0x30;
constexpr uint32_t kResourceTableAt = 0xA0;
constexpr uint32_t kRecordAt = 0xA8;
constexpr string_crc kTextureType = 0x5C369069u;  // "TXTR"
constexpr int32_t kPngCompressionLevel = 9;
constexpr uint32_t kLargestIdat = 0x40000000u;

constexpr const char* kUsageNames[8] = {"ARGB", "XRGB", "HEIGHT", "NORMAL", "CUSTOM", "LINEAR", nullptr, nullptr};
constexpr const char* kAccessNames[8] = {"READONLY", "WRITEONLY", "READWRITE", "NONE", nullptr, nullptr, nullptr,
                                         nullptr};

struct RANGE {
    uint32_t first_face, face_count, first_mip, mip_count;
};

// Faces within the array, levels within the chain; a backwards range is its
// first element alone.
RANGE ClampRange(const KZTEXTUREEXPORT_SOURCE* texture, uint32_t first_face, uint32_t last_face, uint32_t first_mip,
                 uint32_t last_mip) {
    auto clamp = [](uint32_t first, uint32_t last, uint32_t count, uint32_t* out_first) {
        const uint32_t top = count ? count - 1 : 0;
        *out_first = first < top ? first : top;
        uint32_t end = last > *out_first ? last : *out_first;
        if (end > top) end = top;
        return end - *out_first + 1;
    };
    RANGE range{};
    range.face_count = clamp(first_face, last_face, texture->GetArraySize(), &range.first_face);
    range.mip_count = clamp(first_mip, last_mip, texture->GetMipCount(), &range.first_mip);
    return range;
}

uint32_t ExportShifted(uint32_t value, uint32_t shift) { return shift < 32 && value >> shift ? value >> shift : 1; }

// Brackets a texture's reads: what BeginRead made goes again on every way out.
class READING {
public:
    explicit READING(const KZTEXTUREEXPORT_SOURCE* texture) : texture_(texture), ready_(texture->BeginRead()) {}
    ~READING() {
        if (ready_) texture_->EndRead();
    }
    READING(const READING&) = delete;
    READING& operator=(const READING&) = delete;
    bool Ready() const { return ready_; }

private:
    const KZTEXTUREEXPORT_SOURCE* texture_;
    bool ready_;
};

// The first level's faces (and slices) stacked one below the other.
bool WritePngRange(const KZTEXTUREEXPORT_SOURCE* texture, KZSTREAM* target, const RANGE& range) {
    const READING reading(texture);
    if (!reading.Ready()) return false;
    const uint32_t width = ExportShifted(texture->GetWidth(), range.first_mip);
    const uint32_t height = ExportShifted(texture->GetHeight(), range.first_mip);
    const uint32_t slices = ExportShifted(texture->GetDepth(), range.first_mip);
    const uint64_t picture_rows = uint64_t{height} * slices * range.face_count;
    if (picture_rows > 0x7FFFFFFF || uint64_t{width} * 4 * picture_rows > (uint64_t{1} << 32)) return false;
    std::vector<uint8_t> pixels(uint64_t{width} * 4 * picture_rows);
    uint64_t at = 0;
    for (uint32_t face = 0; face < range.face_count; ++face)
        for (uint32_t slice = 0; slice < slices; ++slice) {
            if (!texture->ReadLevelRgba8(range.first_face + face, range.first_mip, slice, pixels.data() + at))
                return false;
            at += uint64_t{width} * 4 * height;
        }
    KZPNG_HEADER header{};
    const uint32_t rows = static_cast<uint32_t>(picture_rows);
    const uint8_t be[8] = {uint8_t(width >> 24), uint8_t(width >> 16), uint8_t(width >> 8), uint8_t(width),
                           uint8_t(rows >> 24),  uint8_t(rows >> 16),  uint8_t(rows >> 8),  uint8_t(rows)};
    std::memcpy(header.width, be, 4);
    std::memcpy(header.height, be + 4, 4);
    header.bit_depth = 8;
    header.colour_type = 6;
    KZPNG_IMAGE png;
    return png.SetHeader(header) && png.EncodeRgba8(pixels.data(), uint64_t{width} * 4) &&
           png.Write(target, kPngCompressionLevel, kLargestIdat);
}

// The name goes into JSON text: quotes, backslashes and control characters
// are escaped so no name can change the document's structure.
std::string JsonEscaped(const char* text) {
    std::string out;
    for (const char* at = text; *at; ++at) {
        const unsigned char c = static_cast<unsigned char>(*at);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", c);
            out += escape;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

void AppendLine(std::string* text, const char* format, const char* value) {
    char line[256];
    std::snprintf(line, sizeof line, format, value);
    *text += line;
}

}  // namespace

bool KZTextureExport_BuildMetadata(const char* export_name, const KZTEXTUREEXPORT_SOURCE* texture,
                                   uint32_t first_face, uint32_t last_face, uint32_t first_mip, uint32_t last_mip,
                                   int32_t kind, uint32_t metadata_format, char* out, uint64_t capacity) {
    if (!export_name || !texture || !out || (kind != KZTEXTUREEXPORT_KIND_DDS && kind != KZTEXTUREEXPORT_KIND_PNG))
        return false;
    std::string text;
    const char* binary = kind == KZTEXTUREEXPORT_KIND_DDS ? "texture.dds" : "texture.png";
    // Appended piece by piece: GCC misreads the operator chain as overlapping copies.
    text += '"';
    text += JsonEscaped(export_name);
    text += "\": {\n";
    AppendLine(&text, "\t\"Binary\": \"%s\"\n", binary);
    if (const uint32_t usage = texture->GetUsage() & 7; usage && kUsageNames[usage])
        AppendLine(&text, "\t\"TexelUsage\": \"%s\"\n", kUsageNames[usage]);
    if (metadata_format) AppendLine(&text, "\t\"Format\": \"%s\"\n", KZDds_GetFormatName(metadata_format));
    if (const uint32_t access = texture->GetAccess() & 7; access && kAccessNames[access])
        AppendLine(&text, "\t\"GpuAccess\": \"%s\"\n", kAccessNames[access]);
    if (kind == KZTEXTUREEXPORT_KIND_PNG) {
        const RANGE range = ClampRange(texture, first_face, last_face, first_mip, last_mip);
        char line[64];
        if (last_mip > first_mip && range.mip_count > 1) {
            std::snprintf(line, sizeof line, "\t\"Mips\": %u\n", range.mip_count);
            text += line;
        }
        if (last_face > first_face && range.face_count > 1) {
            std::snprintf(line, sizeof line, "\t\"Faces\": %u\n", range.face_count);
            text += line;
        }
        if (const uint32_t depth = ExportShifted(texture->GetDepth(), range.first_mip); depth > 1) {
            std::snprintf(line, sizeof line, "\t\"Depth\": %u\n", depth);
            text += line;
        }
    }
    text += "}";
    if (text.size() + 1 > capacity) return false;
    std::memcpy(out, text.c_str(), text.size() + 1);
    return true;
}

bool KZTexture_WritePng(const KZTEXTUREEXPORT_SOURCE* texture, KZSTREAM* target, uint32_t first_face,
                        uint32_t last_face, uint32_t mip) {
    if (!texture || !target) return false;
    return WritePngRange(texture, target, ClampRange(texture, first_face, last_face, mip, mip));
}

KZTEXTUREEXPORT_UNIT KZTextureExport_GetUnit(uint32_t dxgi_format) {
    const bool pairs = dxgi_format == 68 || dxgi_format == 69;
    const uint32_t across = KZDds_IsBlockCompressedFormat(dxgi_format) ? 4 : pairs ? 2 : 1;
    const uint32_t down = across == 4 ? 4 : 1;
    return {across, down, KZDds_GetRowPitch(dxgi_format, across)};
}

bool KZTEXTUREEXPORT_SOURCE::ReadRegion(uint32_t face, uint32_t level, uint32_t x, uint32_t y, uint32_t slice,
                                        uint32_t width, uint32_t height, void* out, uint64_t row_pitch) const {
    const KZTEXTUREEXPORT_UNIT unit = KZTextureExport_GetUnit(GetFormat());
    const uint32_t level_width = ExportShifted(GetWidth(), level), level_height = ExportShifted(GetHeight(), level);
    const uint64_t across = (uint64_t{level_width} + unit.across - 1) / unit.across;
    const uint64_t down = (uint64_t{level_height} + unit.down - 1) / unit.down;
    if (!unit.bytes || !out || x > across || width > across - x || y > down || height > down - y) return false;
    const uint64_t slice_size = KZDds_GetLevelSize(GetFormat(), level_width, level_height, 1);
    const uint64_t level_pitch = across * unit.bytes;
    if (!slice_size || slice_size < level_pitch * down) return false;
    std::vector<uint8_t> whole(slice_size);
    if (!ReadLevel(face, level, slice, whole.data(), slice_size)) return false;
    for (uint32_t row = 0; row < height; ++row)
        std::memcpy(static_cast<uint8_t*>(out) + row * row_pitch, whole.data() + (y + row) * level_pitch + x * unit.bytes,
                    width * unit.bytes);
    return true;
}

namespace {

constexpr uint64_t kStripBytes = 16 * 1024;
constexpr uint64_t kLargestPieceBits = 131072;

// One depth slice of a level, strip by strip; false when a read fails.
bool WriteSliceInStrips(const KZTEXTUREEXPORT_SOURCE* texture, KZSTREAM* target, uint32_t face, uint32_t level,
                        uint32_t slice, const KZTEXTUREEXPORT_UNIT& unit, uint8_t* buffer) {
    const uint32_t across = (ExportShifted(texture->GetWidth(), level) + unit.across - 1) / unit.across;
    const uint32_t down = (ExportShifted(texture->GetHeight(), level) + unit.down - 1) / unit.down;
    const uint64_t row_bytes = uint64_t{across} * unit.bytes;
    const uint64_t strip_rows = std::max<uint64_t>(1, kStripBytes / row_bytes);
    const uint64_t piece_units = std::max<uint64_t>(1, kLargestPieceBits / (unit.bytes * 8));
    for (uint32_t row = 0; row < down;) {
        const uint32_t rows = static_cast<uint32_t>(std::min<uint64_t>(strip_rows, down - row));
        if (rows > 1) {
            if (!texture->ReadRegion(face, level, 0, row, slice, across, rows, buffer, row_bytes)) return false;
            target->Write(buffer, rows * row_bytes);
        } else {
            // A row longer than the buffer goes piece by piece.
            uint64_t written = 0;
            for (uint32_t x = 0; x < across;) {
                const uint32_t units = static_cast<uint32_t>(std::min<uint64_t>(piece_units, across - x));
                if (!texture->ReadRegion(face, level, x, row, slice, units, 1, buffer, units * unit.bytes)) return false;
                target->Write(buffer, units * unit.bytes);
                written += units * unit.bytes;
                x += units;
            }
            if (written < row_bytes) {
                std::memset(buffer, 0, std::min(kStripBytes, row_bytes - written));
                target->Write(buffer, row_bytes - written);
            }
        }
        row += rows;
    }
    return true;
}

}  // namespace

int KZTextureExport_WriteDds(const KZTEXTUREEXPORT_SOURCE* texture, KZSTREAM* target, uint32_t first_face,
                             uint32_t last_face, uint32_t first_mip, uint32_t last_mip) {
    if (!texture || !target) return 0;
    const READING reading(texture);
    if (!reading.Ready()) return 0;
    const RANGE range = ClampRange(texture, first_face, last_face, first_mip, last_mip);
    const uint32_t format = texture->GetFormat();
    const KZTEXTUREEXPORT_UNIT unit = KZTextureExport_GetUnit(format);
    // A unit larger than a piece has no format: every format's unit fits.
    if (!unit.bytes || unit.bytes > kStripBytes) return 0;
    const bool cube = range.face_count % 6 == 0 && texture->IsCubeKind();
    KZDDS_HEADER header;
    if (!header.Setup(format, ExportShifted(texture->GetWidth(), range.first_mip),
                      ExportShifted(texture->GetHeight(), range.first_mip), ExportShifted(texture->GetDepth(), range.first_mip),
                      range.face_count, range.mip_count, cube))
        return 0;
    header.Write(target);
    std::vector<uint8_t> strip(kStripBytes);
    for (uint32_t face = 0; face < range.face_count; ++face)
        for (uint32_t level = range.first_mip; level < range.first_mip + range.mip_count; ++level)
            for (uint32_t slice = 0; slice < ExportShifted(texture->GetDepth(), level); ++slice)
                if (!WriteSliceInStrips(texture, target, range.first_face + face, level, slice, unit, strip.data()))
                    return 0;
    return 1;
}

bool KZTextureExport_WritePackage(const char* export_name, const KZTEXTUREEXPORT_SOURCE* texture, KZSTREAM* target,
                                  uint32_t first_face, uint32_t last_face, uint32_t first_mip, uint32_t last_mip,
                                  int32_t kind, uint32_t, uint32_t metadata_format) {
    if ((kind != KZTEXTUREEXPORT_KIND_DDS && kind != KZTEXTUREEXPORT_KIND_PNG) || !export_name || !texture || !target)
        return false;
    KZMEMORYSTREAM texels;
    if (!texels.AttachNew(nullptr, 0)) return false;
    const bool exported = kind == KZTEXTUREEXPORT_KIND_DDS
                              ? KZTextureExport_WriteDds(texture, &texels, first_face, last_face, first_mip, last_mip)
                              : KZTexture_WritePng(texture, &texels, first_face, last_face, first_mip);
    if (!exported) return false;
    char metadata[1024];
    if (!KZTextureExport_BuildMetadata(export_name, texture, first_face, last_face, first_mip, last_mip, kind,
                                       metadata_format, metadata, sizeof metadata))
        return false;

    KZZIPARCHIVE archive;
    archive.AddEntry("metadata.json", false)->SetUncompressedData(metadata, std::strlen(metadata), false);
    archive.AddEntry(kind == KZTEXTUREEXPORT_KIND_DDS ? "texture.dds" : "texture.png", false)
        ->SetUncompressedData(texels.buffer, texels.size, false);
    const uint32_t flags = (kind == KZTEXTUREEXPORT_KIND_DDS ? 0xFF0Eu : 0xFF00u) |
                           (KZLzma_DictionaryCode(texels.size) & 0x7F) << 16;
    KZMEMORYSTREAM zip;
    if (!zip.AttachNew(nullptr, 0)) return false;
    KZRESULT result = KZRESULT_SUCCESS;
    archive.Write(&result, &zip, flags);
    if (result != KZRESULT_SUCCESS) return false;

    alignas(8) uint8_t block[kHeaderBlockSize] = {};
    auto* header = reinterpret_cast<KZSTATICCONTEXT_FILE*>(block);
    header->magic = KZStringCrcConst("KZSTATICCONTEXT");
    header->header_size = kHeaderBlockSize;
    header->relocated = 1;
    header->section_count = 2;
    header->section_table = reinterpret_cast<uint64_t>(block + kSectionTableAt);
    header->resource_count = 1;
    header->resource_table = reinterpret_cast<uint64_t>(block + kResourceTableAt);
    const KZSTATICCONTEXT_SECTION sections[2] = {
        {KZRESOURCE_SECTION::TEMP, KZRESOURCE_SECTION::TEMP, 1, 0, zip.size, 0, kHeaderBlockSize, zip.size, 0},
        {KZRESOURCE_SECTION::DRAM, KZStringCrcConst("PTR"), 8, 0, 8, 0, kHeaderBlockSize + zip.size, 8, 0}};
    std::memcpy(block + kSectionTableAt, sections, sizeof sections);
    const uint64_t record_address = reinterpret_cast<uint64_t>(block + kRecordAt);
    std::memcpy(block + kResourceTableAt, &record_address, 8);
    KZSTATICCONTEXT_RESOURCE record{KZString_CrcNarrow(export_name, KZSTRING_WHOLE_TEXT), kTextureType, 2, 0, 0, 0};
    std::memcpy(block + kRecordAt, &record, sizeof record);
    if (!KZSTATICCONTEXT::PrepareHeaderForFile(header)) return false;

    static const uint8_t kZeros[8] = {};
    const bool wrote_header = target->Write(block, kHeaderBlockSize) == kHeaderBlockSize;
    const bool wrote_archive = target->Write(zip.buffer, zip.size) == zip.size;
    const bool wrote_cell = target->Write(kZeros, 8) == 8;
    return wrote_header && wrote_archive && wrote_cell;
}

bool KZTextureExport_WritePackageToFile(const char* export_name, const KZTEXTUREEXPORT_SOURCE* texture,
                                        const char* path, uint32_t first_face, uint32_t last_face, uint32_t first_mip,
                                        uint32_t last_mip, int32_t kind, uint32_t unused, uint32_t metadata_format) {
    KZFILEHANDLE handle;
    KZRESULT result = KZRESULT_SUCCESS;
    KZFile_Get()->OpenSimple(&result, &handle, path, KZFILE_NO_READ, KZFILE_WRITE, KZFILE_CREATE_NEW_ALWAYS);
    if (result != KZRESULT_SUCCESS) return false;
    const bool written = KZTextureExport_WritePackage(export_name, texture, &handle, first_face, last_face, first_mip,
                                                      last_mip, kind, unused, metadata_format);
    handle.Close(&result);
    return written && result == KZRESULT_SUCCESS;
}
