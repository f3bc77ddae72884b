// Test helper: writes small game data archives (table and volumes) into a folder.
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "kzlibrary/file/kzbinfiledevice.h"

namespace kzbinfile_testing {

struct ARCHIVE_FILE {
    std::string path;
    std::string bytes;
};

inline void PutLe(std::string* out, uint64_t value, int size) {
    for (int i = 0; i < size; ++i) out->push_back(static_cast<char>(i < 8 ? value >> (8 * i) : 0));
}

// Each file starts on a block boundary, in the order given. Volume k holds
// volume_blocks[k] blocks; the last volume holds what remains. Volumes are
// named "v<k>.bin" beside the table.
inline void WriteArchive(const std::string& folder, uint64_t block_size, const std::vector<ARCHIVE_FILE>& files,
                         std::vector<uint64_t> volume_blocks, const std::string& table_name = "0A") {
    std::string data;
    std::vector<KZBINFILEDEVICE::ENTRY> entries;
    for (const ARCHIVE_FILE& file : files) {
        entries.push_back({file.bytes.size(), KZBinFile_PathHash(file.path.c_str()), data.size() / block_size});
        data += file.bytes;
        data.resize((data.size() + block_size - 1) / block_size * block_size, '\0');
    }
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.path_hash < b.path_hash; });
    uint64_t total = data.size() / block_size;
    uint64_t given = 0;
    for (uint64_t blocks : volume_blocks) given += blocks;
    volume_blocks.push_back(total > given ? total - given : 0);

    std::string table;
    PutLe(&table, KZBINFILE_MAGIC, 4);
    PutLe(&table, 0, 4);
    PutLe(&table, block_size, 8);
    PutLe(&table, volume_blocks.size(), 4);
    PutLe(&table, 0, 12);
    PutLe(&table, entries.size(), 4);
    PutLe(&table, 0, 12);
    uint64_t at = 0;
    for (size_t k = 0; k < volume_blocks.size(); ++k) {
        std::string name = "v" + std::to_string(k) + ".bin";
        PutLe(&table, volume_blocks[k], 8);
        PutLe(&table, 0, 8);
        name.resize(KZBINFILE_VOLUME_NAME_LENGTH, '\0');
        table += name;
        uint64_t bytes = volume_blocks[k] * block_size;
        std::ofstream(folder + "/v" + std::to_string(k) + ".bin", std::ios::binary)
            << data.substr(std::min<uint64_t>(at, data.size()), bytes);
        at += bytes;
    }
    for (const KZBINFILEDEVICE::ENTRY& entry : entries) {
        PutLe(&table, entry.size, 8);
        PutLe(&table, entry.path_hash, 8);
        PutLe(&table, entry.first_block, 8);
    }
    std::ofstream(folder + "/" + table_name, std::ios::binary) << table;
}

}  // namespace kzbinfile_testing
