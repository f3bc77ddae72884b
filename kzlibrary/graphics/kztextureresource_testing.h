// Test support of the texture resources: an archive holding one named file,
// which the texture factory reads as a package's archive.
#pragma once

#include <cstdint>
#include <vector>

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/resource/kzscenebinary.h"

namespace kztextureresource_testing {

class ONE_FILE : public KZSCENE_RESOURCE {
public:
    ONE_FILE(const char* name, std::vector<uint8_t> bytes)
        : hash_(KZString_CrcNarrow(name, KZCRC_MAX_TEXT_LENGTH)), bytes_(std::move(bytes)) {}
    const void* GetFile(string_crc name_hash, uint64_t* size) override {
        const bool found = name_hash == hash_ && !bytes_.empty();
        if (size) *size = found ? bytes_.size() : 0;
        return found ? bytes_.data() : nullptr;
    }
    const JSON_VALUE_NODE* GetMetadata() override { return nullptr; }

private:
    string_crc hash_;
    std::vector<uint8_t> bytes_;
};

}  // namespace kztextureresource_testing
