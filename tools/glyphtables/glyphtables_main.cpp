// kz_glyphtables TABLES.txt ICONS.bin STYLES.bin: writes the icon table and
// the font-style table the text describes. Exit status 0 when both were written.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "kzlibrary/text/kzglyphtablewriter.h"

namespace {
bool WriteFile(const char* path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}
}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: kz_glyphtables TABLES.txt ICONS.bin STYLES.bin\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kz_glyphtables: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::string icons, styles, error;
    if (!KZGlyphTableWriter_Write(text, &icons, &styles, &error)) {
        std::fprintf(stderr, "kz_glyphtables: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!WriteFile(argv[2], icons) || !WriteFile(argv[3], styles)) {
        std::fprintf(stderr, "kz_glyphtables: cannot write the tables\n");
        return 1;
    }
    std::printf("%s: %zu bytes; %s: %zu bytes\n", argv[2], icons.size(), argv[3], styles.size());
    return 0;
}
