// Test helpers of the debug messages: captures written lines instead of the
// debug output, and puts the channel filter and the feature-code values back
// as they were after the test.
#pragma once

#include <string>
#include <vector>

#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/report/kzdebugmessage.h"

namespace kzreport_testing {

class CAPTURED_OUTPUT {
public:
    CAPTURED_OUTPUT() {
        KZRESULT result;
        saved_codes_.Assign(&result, KZFeatureCode_GetList());
        KZReport_ResetChannelFilter();
        KZReport_SetOutputHook(&CAPTURED_OUTPUT::Collect, this);
    }
    ~CAPTURED_OUTPUT() {
        KZReport_SetOutputHook(nullptr, nullptr);
        KZReport_ResetChannelFilter();
        KZRESULT result;
        KZFeatureCode_GetList()->Assign(&result, &saved_codes_);
    }
    CAPTURED_OUTPUT(const CAPTURED_OUTPUT&) = delete;
    CAPTURED_OUTPUT& operator=(const CAPTURED_OUTPUT&) = delete;

    std::vector<std::string> lines;

    std::string All() const {
        std::string all;
        for (const std::string& line : lines) all += line;
        return all;
    }

private:
    static void Collect(const char* text, int32_t length, void* context) {
        static_cast<CAPTURED_OUTPUT*>(context)->lines.emplace_back(text, static_cast<size_t>(length));
    }

    KZFIELDLIST saved_codes_;
};

// Sets a STRINGCRC list feature code to exactly the given words.
inline void SetWordList(string_crc name, std::initializer_list<string_crc> words) {
    KZFEATURECODES* codes = KZFeatureCode_GetList();
    KZRESULT result;
    codes->Remove(&result, name);
    int32_t index = 0;
    for (string_crc word : words) codes->SetInt32(&result, name, word, index++);
}

}  // namespace kzreport_testing
