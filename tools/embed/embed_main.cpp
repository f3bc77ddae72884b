// kz_embed [--raw] [--zip COPY.zip] [--package PACKAGE] NAME OUTPUT.cpp INPUT...
//
// Packs its inputs into a ZIP archive through the engine's own archive writer
// (deflate) and writes a C++ source that carries the archive as bytes:
//
//     extern const unsigned char NAME[];
//     extern const uint32_t NAME_size;
//
// and registers it as the embedded package PACKAGE (kzembeddedpackage.h; NAME
// unless given). An
// input folder adds every file below it under its path inside the folder; an
// input file is added under its own name. Entries are sorted by name and carry
// no time of their own, so the same inputs always give the same bytes.
// --raw embeds the single input file as it is (no archive). --zip also writes
// the archive to a file. NAME must be a C identifier. Exit status 0 on success.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/zip/kzziparchive.h"

namespace fs = std::filesystem;

namespace {

struct INPUT_FILE {
    std::string entry;
    fs::path path;
};

struct OPTIONS {
    bool raw = false;
    std::string zip_copy;
    std::string name;
    std::string package;
    std::string output;
    std::vector<std::string> inputs;
};

bool IsIdentifier(const std::string& name) {
    if (name.empty() || std::isdigit(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; });
}

bool ParseOptions(int argc, char** argv, OPTIONS* options) {
    int at = 1;
    for (; at < argc && argv[at][0] == '-' && argv[at][1] == '-'; ++at) {
        if (std::strcmp(argv[at], "--raw") == 0) {
            options->raw = true;
        } else if (std::strcmp(argv[at], "--zip") == 0 && at + 1 < argc) {
            options->zip_copy = argv[++at];
        } else if (std::strcmp(argv[at], "--package") == 0 && at + 1 < argc) {
            options->package = argv[++at];
        } else {
            return false;
        }
    }
    if (argc - at < 3) return false;
    options->name = argv[at];
    if (options->package.empty()) options->package = options->name;
    options->output = argv[at + 1];
    options->inputs.assign(argv + at + 2, argv + argc);
    return !(options->raw && options->inputs.size() != 1);
}

bool ReadFile(const fs::path& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

bool WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out.flush());
}

bool CollectInputs(const std::vector<std::string>& inputs, std::vector<INPUT_FILE>* files, std::string* error) {
    for (const std::string& input : inputs) {
        std::error_code code;
        if (fs::is_directory(input, code)) {
            for (const fs::directory_entry& item : fs::recursive_directory_iterator(input, code)) {
                if (item.is_regular_file())
                    files->push_back({fs::relative(item.path(), input).generic_string(), item.path()});
            }
        } else if (fs::is_regular_file(input, code)) {
            files->push_back({fs::path(input).filename().string(), input});
        } else {
            return *error = "no such file or folder: " + input, false;
        }
        if (code) return *error = input + ": " + code.message(), false;
    }
    std::sort(files->begin(), files->end(), [](const INPUT_FILE& a, const INPUT_FILE& b) { return a.entry < b.entry; });
    for (size_t i = 1; i < files->size(); ++i)
        if ((*files)[i].entry == (*files)[i - 1].entry) return *error = "two inputs named " + (*files)[i].entry, false;
    if (files->empty()) return *error = "nothing to pack", false;
    return true;
}

bool PackArchive(const std::vector<INPUT_FILE>& files, std::string* archive_bytes, std::string* error) {
    KZZIPARCHIVE archive;
    for (const INPUT_FILE& file : files) {
        std::string bytes;
        if (!ReadFile(file.path, &bytes)) return *error = "cannot read " + file.path.string(), false;
        KZZIPENTRY* entry = archive.AddEntry(file.entry.c_str(), false);
        void* copy = KZ_ALLOCATE(bytes.size() + 1);
        if (!entry || !copy) return *error = "out of memory", false;
        if (!bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
        entry->SetUncompressedData(copy, bytes.size(), true);
        // The earliest time an entry can state: the bytes do not change with
        // the day of the build.
        entry->time = 0;
    }
    KZMEMORYSTREAM stream;
    KZRESULT result = KZRESULT_SUCCESS;
    if (!stream.AttachNew(nullptr, 0)) return *error = "out of memory", false;
    // Deflate at the highest level; entries it cannot shrink stay stored.
    archive.Write(&result, &stream, uint32_t(KZZIP_METHOD_DEFLATE) | 9u << KZZIP_FLAG_LEVEL_SHIFT);
    if (result != KZRESULT_SUCCESS) return *error = "the archive cannot be written", false;
    archive_bytes->assign(reinterpret_cast<const char*>(stream.buffer), stream.size);
    return true;
}

std::string MakeSource(const OPTIONS& options, const std::string& bytes) {
    const std::string& name = options.name;
    std::string source = "// Made by kz_embed from";
    for (const std::string& input : options.inputs) source += " " + fs::path(input).filename().string();
    source += "; do not edit.\n#include <cstdint>\n\n#include \"kzlibrary/heap/kzheap.h\"\n"
              "#include \"kzlibrary/zip/kzembeddedpackage.h\"\n\n";
    source += "extern const unsigned char " + name + "[];\nextern const uint32_t " + name + "_size;\n\n";
    source += "alignas(16) const unsigned char " + name + "[] = {";
    char number[8];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(number, sizeof number, "%u,", static_cast<unsigned char>(bytes[i]));
        source += (i % 24 == 0 ? "\n    " : "") + std::string(number);
    }
    // A zero after the data lets a text file be read as a C string, and keeps
    // an empty input a valid array.
    source += "\n    0};\nconst uint32_t " + name + "_size = " + std::to_string(bytes.size()) + "u;\n\n";
    source += "namespace {\nKZEMBEDDED_PACKAGE g_package{\"" + options.package + "\", " + name + ", " + name +
              "_size, KZ_FILE_HASH, __LINE__, nullptr};\n"
              "[[maybe_unused]] const bool g_registered = KZEmbeddedPackage_Register(&g_package);\n}  // namespace\n";
    return source;
}

}  // namespace

int main(int argc, char** argv) {
    OPTIONS options;
    if (!ParseOptions(argc, argv, &options)) {
        std::fprintf(stderr, "usage: kz_embed [--raw] [--zip COPY.zip] [--package PACKAGE] NAME OUTPUT.cpp INPUT...\n");
        return 2;
    }
    // The package name is written into a string literal.
    if (!IsIdentifier(options.name) || options.package.find_first_of("\"\\\n") != std::string::npos) {
        std::fprintf(stderr, "kz_embed: %s is not a C identifier\n", options.name.c_str());
        return 2;
    }
    std::string bytes, error;
    if (options.raw) {
        if (!ReadFile(options.inputs[0], &bytes) || !fs::is_regular_file(options.inputs[0]))
            error = "cannot read " + options.inputs[0];
    } else {
        std::vector<INPUT_FILE> files;
        if (CollectInputs(options.inputs, &files, &error)) PackArchive(files, &bytes, &error);
    }
    if (error.empty() && !options.zip_copy.empty() && !WriteFile(options.zip_copy, bytes))
        error = "cannot write " + options.zip_copy;
    if (error.empty() && !WriteFile(options.output, MakeSource(options, bytes)))
        error = "cannot write " + options.output;
    if (!error.empty()) {
        std::fprintf(stderr, "kz_embed: %s: %s\n", options.name.c_str(), error.c_str());
        return 1;
    }
    return 0;
}
