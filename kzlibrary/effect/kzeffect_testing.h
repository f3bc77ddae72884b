// Test helper of the effect module: an effect's files kept in memory by name.
#pragma once

#include <map>
#include <string>

#include "kzlibrary/effect/kzeffect.h"

namespace kzeffect_testing {

class FILES : public KZEFFECT_FILES {
public:
    const void* GetFile(const char* name, uint64_t* size) override {
        auto found = files.find(name);
        if (found == files.end()) return nullptr;
        *size = found->second.size();
        return found->second.data();
    }
    std::map<std::string, std::string> files;
};

}  // namespace kzeffect_testing
