// Test helper: a string table loaded into the localisation for the life of
// the object, so texts of the given ids can be found.
#pragma once

#include <string>
#include <vector>

#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzlocalizewriter.h"

namespace kzlocalize_testing {

class LOCALIZED_TEXTS {
public:
    explicit LOCALIZED_TEXTS(std::vector<KZLOCALIZEWRITER_ENTRY> texts)
        : package_(kzresource_testing::DramOnly(), {{1, KZLOCALIZE_TABLE_TYPE, {TableBytes(std::move(texts))}}}),
          context_(&package_) {
        context_.Load(0x77, u"t", nullptr, nullptr, nullptr, nullptr, nullptr, 0, 0, 0, 0, nullptr);
        KZLocalize_GetResourceHandler()->Init(package_.record(0), package_.header(), &context_);
    }
    ~LOCALIZED_TEXTS() { KZLocalize_GetResourceHandler()->DeinitSimple(package_.record(0), package_.header()); }

private:
    static std::string TableBytes(std::vector<KZLOCALIZEWRITER_ENTRY> texts) {
        std::string bytes;
        KZLocalizeWriter_WriteTable(std::move(texts), &bytes);
        return bytes;
    }
    kzresource_testing::PACKAGE package_;
    kzresource_testing::TEST_CONTEXT context_;
};

}  // namespace kzlocalize_testing
