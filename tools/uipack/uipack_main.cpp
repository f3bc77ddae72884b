// kz_uipack OUTPUT.iff LAYOUT.ui...: writes the element trees of the layout
// texts as "KZUIELEMENT" resources (one per top-level element, named by it)
// into one package; a ".nav" text adds the navigation menus and menu lists
// of the menu HUD it describes. Exit status 0 when the package was written.
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "common/kzui/kzuielement.h"
#include "common/kzui/kzuielementresource.h"
#include "common/kzui/kzuilayoutsource.h"
#include "common/menus/menuhud/menuhudresource.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

bool EndsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

bool ReadFile(const char* path, std::string* text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    text->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return true;
}

// The written tree must load: its links resolve inside its own bytes.
bool Loads(const std::string& bytes) {
    std::vector<uint64_t> words(bytes.size() / 8 + 1);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    return KZUIElement_ResolveTree(reinterpret_cast<KZUIELEMENT*>(words.data()), words.data(),
                                   words.data() + words.size());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: kz_uipack OUTPUT.iff LAYOUT.ui...\n");
        return 2;
    }
    constexpr string_crc kDram = KZRESOURCE_SECTION::DRAM;
    KZPACKAGEWRITER_PACKAGE package{{{kDram, kDram, 16, false}}, {}};
    for (int i = 2; i < argc; ++i) {
        std::string text, error;
        std::vector<KZUIELEMENT_SOURCE> layouts;
        if (!ReadFile(argv[i], &text)) {
            std::fprintf(stderr, "kz_uipack: cannot read %s\n", argv[i]);
            return 1;
        }
        if (EndsWith(argv[i], ".nav")) {
            std::vector<MENUHUD_WRITTEN_RESOURCE> written;
            if (!MenuHud_ParseResources(text, &written, &error)) {
                std::fprintf(stderr, "kz_uipack: %s: %s\n", argv[i], error.c_str());
                return 1;
            }
            for (const MENUHUD_WRITTEN_RESOURCE& resource : written)
                package.records.push_back({resource.name, resource.type, {resource.bytes}});
            continue;
        }
        if (!KZUILayout_Parse(text, &layouts, &error)) {
            std::fprintf(stderr, "kz_uipack: %s: %s\n", argv[i], error.c_str());
            return 1;
        }
        for (const KZUIELEMENT_SOURCE& layout : layouts) {
            std::string bytes;
            if (!KZUIElement_Write(layout, &bytes) || !Loads(bytes)) {
                std::fprintf(stderr, "kz_uipack: %s: a layout cannot be written\n", argv[i]);
                return 1;
            }
            package.records.push_back({layout.name, KZUIELEMENT_TYPE, {bytes}});
        }
    }
    std::string bytes;
    if (!KZPackageWriter_Write(package, &bytes)) {
        std::fprintf(stderr, "kz_uipack: the package does not fit the format\n");
        return 1;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "kz_uipack: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %zu resources, %zu bytes\n", argv[1], package.records.size(), bytes.size());
    return 0;
}
