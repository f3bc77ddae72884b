// kz_imagegen PICTURE.txt OUTPUT.png: paints a picture described as text and
// writes it as an 8-bit RGBA PNG through the engine's own PNG writer.
// kz_imagegen PICTURE.txt OUTPUT.texture: the same picture as a texture
// resource's archive ("metadata.json" and "texture.png"), the data a package's
// texture record holds.
//
// The text: '#' starts a comment line; "scale N" repeats each cell N times
// across and down (1 to 64); "colour C RRGGBBAA" gives the cell character C
// its colour; every other line is one row of cells. Rows shorter than the
// longest are padded with the colour of ' ' (transparent black unless given).
// Exit status 0 when the picture was written.
#include <algorithm>
#include <cstring>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/png/kzpng.h"
#include "kzlibrary/resource/kztextureexport.h"
#include "kzlibrary/zip/kzziparchive.h"

namespace {

struct PICTURE {
    uint32_t scale = 1;
    std::map<char, uint32_t> colours{{' ', 0u}};
    std::vector<std::string> rows;
};

bool Parse(const std::string& text, PICTURE* picture, std::string* error) {
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '#') continue;
        std::istringstream words(line);
        std::string keyword;
        words >> keyword;
        if (keyword == "scale") {
            if (!(words >> picture->scale) || picture->scale < 1 || picture->scale > 64)
                return *error = "line " + std::to_string(number) + ": scale must be 1 to 64", false;
        } else if (keyword == "colour") {
            std::string cell, rgba;
            if (!(words >> cell >> rgba) || cell.size() != 1 || rgba.size() != 8 ||
                rgba.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
                return *error = "line " + std::to_string(number) + ": colour needs a character and RRGGBBAA", false;
            picture->colours[cell[0]] = static_cast<uint32_t>(std::stoul(rgba, nullptr, 16));
        } else if (!line.empty()) {
            for (char cell : line)
                if (!picture->colours.count(cell))
                    return *error = "line " + std::to_string(number) + ": no colour for '" + cell + "'", false;
            picture->rows.push_back(line);
        }
    }
    if (picture->rows.empty()) return *error = "no rows", false;
    return true;
}

struct PIXELS {
    uint32_t width = 0, height = 0;
    std::vector<uint8_t> rgba;
};

PIXELS Rasterise(const PICTURE& picture) {
    size_t columns = 0;
    for (const std::string& row : picture.rows) columns = std::max(columns, row.size());
    const uint32_t width = static_cast<uint32_t>(columns) * picture.scale;
    const uint32_t height = static_cast<uint32_t>(picture.rows.size()) * picture.scale;
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (uint32_t y = 0; y < height; ++y) {
        const std::string& row = picture.rows[y / picture.scale];
        for (uint32_t x = 0; x < width; ++x) {
            const size_t column = x / picture.scale;
            const uint32_t colour = picture.colours.at(column < row.size() ? row[column] : ' ');
            uint8_t* pixel = &rgba[(static_cast<size_t>(y) * width + x) * 4];
            pixel[0] = uint8_t(colour >> 24);
            pixel[1] = uint8_t(colour >> 16);
            pixel[2] = uint8_t(colour >> 8);
            pixel[3] = uint8_t(colour);
        }
    }
    return PIXELS{width, height, std::move(rgba)};
}

bool EncodePng(const PIXELS& pixels, std::string* png) {
    const KZPNG_HEADER header = KZPng_MakeHeader(pixels.width, pixels.height, 8, 6);
    KZPNG_IMAGE image;
    KZMEMORYSTREAM stream;
    if (!image.SetHeader(header) || !image.EncodeRgba8(pixels.rgba.data(), uint64_t{pixels.width} * 4) ||
        !stream.AttachNew(nullptr, 0) || !image.Write(&stream, 9, 0x40000000))
        return false;
    png->assign(reinterpret_cast<const char*>(stream.buffer), stream.size);
    return true;
}

// The picture as the texture export describes a one-level RGBA texture.
class PICTURE_TEXTURE : public KZTEXTUREEXPORT_SOURCE {
public:
    explicit PICTURE_TEXTURE(const PIXELS& pixels) : pixels_(pixels) {}
    uint32_t GetFormat() const override { return 28; }  // R8G8B8A8_UNORM
    uint32_t GetWidth() const override { return pixels_.width; }
    uint32_t GetHeight() const override { return pixels_.height; }
    uint32_t GetDepth() const override { return 1; }
    uint32_t GetArraySize() const override { return 1; }
    uint32_t GetMipCount() const override { return 1; }
    bool IsCubeKind() const override { return false; }
    uint32_t GetUsage() const override { return 0; }
    uint32_t GetAccess() const override { return 0; }
    bool ReadLevel(uint32_t face, uint32_t level, uint32_t slice, void* out, uint64_t size) const override {
        if (face || level || slice || size != pixels_.rgba.size()) return false;
        std::copy(pixels_.rgba.begin(), pixels_.rgba.end(), static_cast<uint8_t*>(out));
        return true;
    }
    bool ReadLevelRgba8(uint32_t face, uint32_t level, uint32_t slice, void* out) const override {
        return ReadLevel(face, level, slice, out, pixels_.rgba.size());
    }

private:
    const PIXELS& pixels_;
};

// The archive a texture record holds: the export's description and the PNG.
bool EncodeTextureArchive(const PIXELS& pixels, const std::string& name, std::string* archive_bytes) {
    std::string png;
    char metadata[1024];
    const PICTURE_TEXTURE texture(pixels);
    if (!EncodePng(pixels, &png) ||
        !KZTextureExport_BuildMetadata(name.c_str(), &texture, 0, 0, 0, 0, KZTEXTUREEXPORT_KIND_PNG, 28, metadata,
                                       sizeof metadata))
        return false;
    KZZIPARCHIVE archive;
    archive.AddEntry("metadata.json", false)->SetUncompressedData(metadata, std::strlen(metadata), false);
    archive.AddEntry("texture.png", false)->SetUncompressedData(png.data(), png.size(), false);
    KZMEMORYSTREAM stream;
    if (!stream.AttachNew(nullptr, 0)) return false;
    KZRESULT result = KZRESULT_SUCCESS;
    // The PNG is packed already: stored entries cost nothing to open.
    archive.Write(&result, &stream, KZZIP_METHOD_STORED);
    if (result != KZRESULT_SUCCESS) return false;
    archive_bytes->assign(reinterpret_cast<const char*>(stream.buffer), stream.size);
    return true;
}

bool EndsWith(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The texture's name: the output's file name without folder and extension.
std::string TextureName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    return name.substr(0, name.find_last_of('.'));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kz_imagegen PICTURE.txt OUTPUT.png|OUTPUT.texture\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kz_imagegen: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    PICTURE picture;
    std::string error, png;
    if (!Parse(text, &picture, &error)) {
        std::fprintf(stderr, "kz_imagegen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const PIXELS pixels = Rasterise(picture);
    const std::string output = argv[2];
    const bool encoded = EndsWith(output, ".texture") ? EncodeTextureArchive(pixels, TextureName(output), &png)
                                                      : EncodePng(pixels, &png);
    if (!encoded) {
        std::fprintf(stderr, "kz_imagegen: %s: the picture cannot be encoded\n", argv[1]);
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(png.data(), static_cast<std::streamsize>(png.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "kz_imagegen: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %zu bytes\n", argv[2], png.size());
    return 0;
}
