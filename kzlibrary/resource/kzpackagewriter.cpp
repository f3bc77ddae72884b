#include "kzlibrary/resource/kzpackagewriter.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzstream.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/kzonline/kzjson.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "kzlibrary/zip/kzziparchive.h"
#include "kzlibrary/zlib/kzzlib.h"

namespace {

constexpr int32_t kPackLevel = 9;

template <class T>
void PackagePut(std::string* bytes, uint64_t at, const T& value) {
    std::memcpy(bytes->data() + at, &value, sizeof value);
}

bool PackContainer(const std::string& data, std::string* packed) {
    void* output = nullptr;
    uint64_t capacity = 0;
    KZZLIB_ENCODER encoder;
    uint64_t length =
        encoder.CompressAll(&output, &capacity, data.data(), data.size(), kPackLevel, KZZLIB_FORMAT_CONTAINER, 0);
    if (length) packed->assign(static_cast<const char*>(output), length);
    KZHeap_Free(output);
    return length != 0;
}

struct LAYOUT {
    uint64_t sections_at;
    uint64_t table_at;
    std::vector<uint64_t> records_at;
    uint64_t header_size;
};

LAYOUT PlanHeader(const KZPACKAGEWRITER_PACKAGE& package) {
    LAYOUT layout;
    layout.sections_at = sizeof(KZSTATICCONTEXT_FILE);
    layout.table_at = layout.sections_at + sizeof(KZSTATICCONTEXT_SECTION) * package.sections.size();
    uint64_t at = layout.table_at + 8 * package.records.size();
    for (const KZPACKAGEWRITER_RECORD& record : package.records) {
        layout.records_at.push_back(at);
        at += sizeof(KZSTATICCONTEXT_RESOURCE) + 8 * record.data.size();
    }
    layout.header_size = at;
    return layout;
}

}  // namespace

bool KZPackageWriter_Write(const KZPACKAGEWRITER_PACKAGE& input, std::string* bytes) {
    KZPACKAGEWRITER_PACKAGE package = input;
    const size_t section_count = package.sections.size();
    if (section_count > INT32_MAX || package.records.size() > INT32_MAX) return false;
    for (const KZPACKAGEWRITER_RECORD& record : package.records)
        if (record.data.size() > section_count) return false;
    // Lookups search the table by name hash.
    std::stable_sort(package.records.begin(), package.records.end(),
                     [](const KZPACKAGEWRITER_RECORD& a, const KZPACKAGEWRITER_RECORD& b) {
                         return a.name_hash < b.name_hash;
                     });
    const LAYOUT layout = PlanHeader(package);
    if (layout.header_size > UINT32_MAX) return false;

    // Each section's bytes: the records' data back to back in table order.
    std::vector<std::string> contents(section_count);
    std::vector<std::vector<uint64_t>> slots(package.records.size());
    for (size_t j = 0; j < package.records.size(); ++j) {
        const KZPACKAGEWRITER_RECORD& record = package.records[j];
        for (size_t i = 0; i < record.data.size(); ++i) {
            slots[j].push_back(record.data[i] ? contents[i].size() : KZSTATICCONTEXT_ABSENT_SLOT);
            if (record.data[i]) contents[i] += *record.data[i];
        }
    }

    bytes->assign(layout.header_size, '\0');
    KZSTATICCONTEXT_FILE header{};
    header.magic = KZSTATICCONTEXT_MAGIC;
    header.header_size = static_cast<uint32_t>(layout.header_size);
    header.section_count = static_cast<int32_t>(section_count);
    header.section_table = section_count ? layout.sections_at - offsetof(KZSTATICCONTEXT_FILE, section_table) + 1 : 0;
    header.resource_count = static_cast<int32_t>(package.records.size());
    header.resource_table =
        package.records.empty() ? 0 : layout.table_at - offsetof(KZSTATICCONTEXT_FILE, resource_table) + 1;
    PackagePut(bytes, 0, header);

    std::string stored_bytes;
    for (size_t i = 0; i < section_count; ++i) {
        const KZPACKAGEWRITER_SECTION& source = package.sections[i];
        KZSTATICCONTEXT_SECTION section{};
        section.allocation_hash = source.allocation_hash;
        section.lookup_hash = source.lookup_hash;
        section.alignment = source.alignment;
        section.size = contents[i].size();
        section.file_offset = layout.header_size + stored_bytes.size();
        std::string stored = contents[i];
        if (source.packed && !contents[i].empty()) {
            if (!PackContainer(contents[i], &stored)) return false;
            // The stored bytes sit wholly behind the unpacked data: in-place
            // unpacking never overtakes its input. Data that does not shrink
            // is stored as it is.
            if (stored.size() < contents[i].size())
                section.extra = stored.size();
            else
                stored = contents[i];
        }
        section.stored_size = stored.size();
        stored_bytes += stored;
        PackagePut(bytes, layout.sections_at + sizeof(KZSTATICCONTEXT_SECTION) * i, section);
    }
    for (size_t j = 0; j < package.records.size(); ++j) {
        const uint64_t entry_at = layout.table_at + 8 * j;
        PackagePut(bytes, entry_at, uint64_t{layout.records_at[j] - entry_at + 1});
        KZSTATICCONTEXT_RESOURCE record{};
        record.name_hash = package.records[j].name_hash;
        record.type_hash = package.records[j].type_hash;
        record.slot_count = static_cast<int32_t>(slots[j].size());
        PackagePut(bytes, layout.records_at[j], record);
        for (size_t i = 0; i < slots[j].size(); ++i)
            PackagePut(bytes, layout.records_at[j] + sizeof(KZSTATICCONTEXT_RESOURCE) + 8 * i, slots[j][i]);
    }
    *bytes += stored_bytes;
    return true;
}

std::string KZPackageWriter_RawDataBlock(const std::string& bytes) {
    std::string block(16, '\0');
    const uint64_t size = bytes.size();
    // The bytes follow the link word, 8 bytes on; links are stored plus one.
    const uint64_t link = bytes.empty() ? 0 : 8 + 1;
    std::memcpy(&block[0], &size, 8);
    std::memcpy(&block[8], &link, 8);
    return block + bytes;
}

namespace {

// One keyed scene: "name": {...}, or an object whose one member is the scene.
bool IsOneScene(const std::string& description) {
    JSON_VALUE_NODE document;
    JsonNode_Init(&document);
    const char* end = JSON_VALUE_NODE::Parse(&document, description.c_str(), nullptr, 1);
    const bool keyed = document.key && document.GetType() == JSON_VALUE_NODE::OBJECT;
    const JSON_VALUE_NODE* only = document.GetType() == JSON_VALUE_NODE::OBJECT && document.GetChildCount() == 1
                                      ? document.GetChild(0)
                                      : nullptr;
    const bool ok = end && (keyed || (only && only->GetType() == JSON_VALUE_NODE::OBJECT));
    document.Release(0);
    return ok;
}

}  // namespace

bool KZPackageWriter_SceneArchive(const std::string& description,
                                  const std::vector<std::pair<std::string, std::string>>& files, std::string* archive,
                                  std::string* error) {
    if (!IsOneScene(description)) return *error = "the scene description is not one keyed JSON object", false;
    KZZIPARCHIVE zip;
    zip.AddEntry("metadata.json", false)->SetUncompressedData(description.data(), description.size(), false);
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string& name = files[i].first;
        if (name == "metadata.json") return *error = "a scene file may not be called metadata.json", false;
        for (size_t j = 0; j < i; ++j)
            if (files[j].first == name) return *error = "two scene files called " + name, false;
        zip.AddEntry(name.c_str(), false)->SetUncompressedData(files[i].second.data(), files[i].second.size(), false);
    }
    KZMEMORYSTREAM stream;
    if (!stream.AttachNew(nullptr, 0)) return *error = "out of memory", false;
    KZRESULT result = KZRESULT_SUCCESS;
    // Stored: the records are packed with their section when it asks for it.
    zip.Write(&result, &stream, KZZIP_METHOD_STORED);
    if (result != KZRESULT_SUCCESS) return *error = "the scene archive cannot be written", false;
    archive->assign(reinterpret_cast<const char*>(stream.buffer), stream.size);
    return true;
}

// ---------------------------------------------------------------------------
// Manifests

namespace {

string_crc HashOf(const std::string& word) {
    if (word.size() > 2 && word[0] == '0' && (word[1] == 'x' || word[1] == 'X'))
        return static_cast<string_crc>(std::stoul(word, nullptr, 16));
    return KZStringCrcConst(word.c_str());
}

bool ReadWholeHostFile(const std::string& path, std::string* bytes) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

// One statement; false with the error filled in.
bool ParseStatement(std::istringstream& words, const std::string& keyword, const std::string& base_folder,
                    KZPACKAGEWRITER_PACKAGE* package, std::string* error) {
    if (keyword == "section") {
        std::string allocation, lookup, option;
        if (!(words >> allocation >> lookup)) return *error = "section needs two hashes", false;
        KZPACKAGEWRITER_SECTION section{HashOf(allocation), HashOf(lookup), 1, false};
        while (words >> option) {
            if (option == "packed") {
                section.packed = true;
            } else if (option.rfind("align=", 0) == 0) {
                section.alignment = static_cast<uint32_t>(std::stoul(option.substr(6)));
            } else {
                return *error = "unknown section option " + option, false;
            }
        }
        package->sections.push_back(section);
        return true;
    }
    if (keyword == "record") {
        std::string name, type;
        if (!(words >> name >> type)) return *error = "record needs a name and a type", false;
        package->records.push_back({HashOf(name), HashOf(type), {}});
        return true;
    }
    if (package->records.empty()) return *error = keyword + " before any record", false;
    size_t index = 0;
    if (!(words >> index) || index >= package->sections.size()) return *error = "bad section index", false;
    std::string data;
    if (keyword == "data" || keyword == "rawdata") {
        std::string file;
        if (!(words >> file)) return *error = keyword + " needs a file", false;
        std::string path = base_folder.empty() || file[0] == '/' ? file : base_folder + "/" + file;
        if (!ReadWholeHostFile(path, &data)) return *error = "cannot read " + path, false;
        if (keyword == "rawdata") data = KZPackageWriter_RawDataBlock(data);
    } else if (keyword == "scene") {
        std::string description_file, file, description;
        if (!(words >> description_file)) return *error = "scene needs a description", false;
        const auto path_of = [&](const std::string& name) {
            return base_folder.empty() || name[0] == '/' ? name : base_folder + "/" + name;
        };
        if (!ReadWholeHostFile(path_of(description_file), &description))
            return *error = "cannot read " + path_of(description_file), false;
        std::vector<std::pair<std::string, std::string>> files;
        while (words >> file) {
            std::string bytes;
            if (!ReadWholeHostFile(path_of(file), &bytes)) return *error = "cannot read " + path_of(file), false;
            files.emplace_back(file.substr(file.find_last_of('/') + 1), std::move(bytes));
        }
        if (!KZPackageWriter_SceneArchive(description, files, &data, error)) return false;
    } else if (keyword == "text") {
        std::getline(words >> std::ws, data);
    } else if (keyword == "zeros") {
        uint64_t count = 0;
        if (!(words >> count) || count > (1ull << 32)) return *error = "bad zero count", false;
        data.assign(count, '\0');
    } else {
        return *error = "unknown statement " + keyword, false;
    }
    auto& slots = package->records.back().data;
    if (slots.size() <= index) slots.resize(index + 1);
    if (slots[index]) return *error = "second data for one section", false;
    slots[index] = std::move(data);
    return true;
}

}  // namespace

bool KZPackageWriter_ParseManifest(const std::string& manifest, const std::string& base_folder,
                                   KZPACKAGEWRITER_PACKAGE* package, std::string* error) {
    std::istringstream lines(manifest);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (size_t comment = line.find('#'); comment != std::string::npos) line.erase(comment);
        std::istringstream words(line);
        std::string keyword;
        if (!(words >> keyword)) continue;
        try {
            if (!ParseStatement(words, keyword, base_folder, package, error)) {
                *error = "line " + std::to_string(number) + ": " + *error;
                return false;
            }
        } catch (const std::exception&) {
            *error = "line " + std::to_string(number) + ": bad number";
            return false;
        }
    }
    return true;
}
