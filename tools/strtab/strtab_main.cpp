// kz_strtab TABLE.txt OUTPUT.bin: writes the string table the text describes.
// Exit status 0 when the table was written.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "kzlibrary/text/kzlocalizewriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kz_strtab TABLE.txt OUTPUT.bin\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kz_strtab: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::vector<KZLOCALIZEWRITER_ENTRY> entries;
    std::string error, bytes;
    if (!KZLocalizeWriter_ParseText(text, &entries, &error)) {
        std::fprintf(stderr, "kz_strtab: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!KZLocalizeWriter_WriteTable(entries, &bytes)) {
        std::fprintf(stderr, "kz_strtab: %s: duplicate ids or too many entries\n", argv[1]);
        return 1;
    }
    // Tables travel back to back in a package's section: whole 8-byte units
    // keep the next one as aligned as the first.
    bytes.resize((bytes.size() + 7) / 8 * 8, '\0');
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "kz_strtab: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %zu texts, %zu bytes\n", argv[2], entries.size(), bytes.size());
    return 0;
}
