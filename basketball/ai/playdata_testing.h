// Test helpers for the play data: the authored play library, parsed from its
// text source and relocated in a buffer the helper owns.
#pragma once

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basketball/ai/playdata.h"
#include "basketball/ai/playdata_resource.h"
#include "basketball/ai/playdata_source.h"

namespace playdata_testing {

inline std::string AuthoredSourcePath() {
    const char* source = std::getenv("KZ_SOURCE_DIR");
    return std::string(source ? source : ".") + "/data/plays/plays.txt";
}

// The authored library, relocated and made current while it lives.
class AUTHORED_PLAYS {
public:
    AUTHORED_PLAYS() {
        loaded_ = PlayDataSource_ParseFile(AuthoredSourcePath(), &source_, &error_);
        if (!loaded_) return;
        const std::string bytes = PlayDataSource_BuildImage(source_);
        size_ = bytes.size();
        words_.assign((bytes.size() + 7) / 8, 0);
        std::memcpy(words_.data(), bytes.data(), bytes.size());
        loaded_ = PlayData_RelocateImage(image(), words_.data(), reinterpret_cast<char*>(words_.data()) + size_);
        if (loaded_) PlayData_SetCurrentImage(image());
    }
    ~AUTHORED_PLAYS() {
        if (PlayData_GetCurrentImage() == image()) PlayData_SetCurrentImage(nullptr);
    }
    AUTHORED_PLAYS(const AUTHORED_PLAYS&) = delete;
    AUTHORED_PLAYS& operator=(const AUTHORED_PLAYS&) = delete;

    bool loaded() const { return loaded_; }
    const std::string& error() const { return error_; }
    const PLAYDATA_SOURCE& source() const { return source_; }
    PLAYDATA_IMAGE* image() { return reinterpret_cast<PLAYDATA_IMAGE*>(words_.data()); }

private:
    PLAYDATA_SOURCE source_;
    std::string error_;
    std::vector<uint64_t> words_;
    size_t size_ = 0;
    bool loaded_ = false;
};

}  // namespace playdata_testing
