// kz_playdatagen SOURCE OUTPUT: writes the stored play-data image from the
// play library's text source, after checking that the written bytes relocate
// the way the game will relocate them.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "basketball/ai/playdata_resource.h"
#include "basketball/ai/playdata_source.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kz_playdatagen SOURCE OUTPUT\n");
        return 2;
    }
    PLAYDATA_SOURCE source;
    std::string error;
    if (!PlayDataSource_ParseFile(argv[1], &source, &error)) {
        std::fprintf(stderr, "kz_playdatagen: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    const std::string bytes = PlayDataSource_BuildImage(source);
    std::vector<uint64_t> check((bytes.size() + 7) / 8);
    std::memcpy(check.data(), bytes.data(), bytes.size());
    auto* image = reinterpret_cast<PLAYDATA_IMAGE*>(check.data());
    if (!PlayData_RelocateImage(image, check.data(), reinterpret_cast<const char*>(check.data()) + bytes.size())) {
        std::fprintf(stderr, "kz_playdatagen: the written image does not relocate\n");
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "kz_playdatagen: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %zu plays, %d formations, %zu bytes\n", argv[2], source.plays.size(), image->FormationCount,
                bytes.size());
    return 0;
}
