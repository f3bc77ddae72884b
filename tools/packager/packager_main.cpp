// kz_packager MANIFEST OUTPUT.iff: writes the package the manifest describes.
// Data files are found relative to the manifest's folder. Exit status 0 when
// the package was written.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "kzlibrary/resource/kzpackagewriter.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: kz_packager MANIFEST OUTPUT.iff\n");
        return 2;
    }
    const std::string manifest_path = argv[1];
    std::ifstream in(manifest_path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "kz_packager: cannot read %s\n", argv[1]);
        return 1;
    }
    const std::string manifest{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    const size_t slash = manifest_path.find_last_of('/');
    const std::string folder = slash == std::string::npos ? "." : manifest_path.substr(0, slash);

    KZPACKAGEWRITER_PACKAGE package;
    std::string error, bytes;
    if (!KZPackageWriter_ParseManifest(manifest, folder, &package, &error)) {
        std::fprintf(stderr, "kz_packager: %s: %s\n", argv[1], error.c_str());
        return 1;
    }
    if (!KZPackageWriter_Write(package, &bytes)) {
        std::fprintf(stderr, "kz_packager: the package does not fit the format\n");
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) {
        std::fprintf(stderr, "kz_packager: cannot write %s\n", argv[2]);
        return 1;
    }
    std::printf("%s: %zu sections, %zu records, %zu bytes\n", argv[2], package.sections.size(),
                package.records.size(), bytes.size());
    return 0;
}
