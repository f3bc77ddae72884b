#include "common/frontend/legalterms.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// A resource as the writer lays it out: two links, then the title and body.
std::vector<uint8_t> MakeLegalTerms(const std::u16string& title, const std::u16string& body) {
    std::vector<uint8_t> bytes(16);
    auto append = [&bytes](const std::u16string& text) {
        const uint64_t at = bytes.size();
        bytes.resize(at + (text.size() + 1) * 2, 0);
        std::memcpy(bytes.data() + at, text.data(), text.size() * 2);
        return at;
    };
    const int64_t title_link = static_cast<int64_t>(append(title)) - 0 + 1;
    const int64_t body_link = static_cast<int64_t>(append(body)) - 8 + 1;
    std::memcpy(bytes.data(), &title_link, 8);
    std::memcpy(bytes.data() + 8, &body_link, 8);
    return bytes;
}

class LegalTerms : public ::testing::Test {
protected:
    ~LegalTerms() override {
        LegalTerms_SetResource(nullptr);
        LegalTerms_SetState(0);
    }
};

TEST_F(LegalTerms, LinksBecomeAddressesAndTheTextsShowWhileWanted) {
    std::vector<uint8_t> resource = MakeLegalTerms(u"Terms", u"Body text");
    ASSERT_TRUE(LegalTermsResource_Init(resource.data(), resource.size()));
    LegalTerms_SetResource(resource.data());
    EXPECT_TRUE(LegalTerms_IsLoaded());
    EXPECT_EQ(LegalTerms_GetTitle(), nullptr) << "not wanted yet";
    LegalTerms_SetState(LEGALTERMS_WANTED);
    ASSERT_NE(LegalTerms_GetTitle(), nullptr);
    EXPECT_EQ(std::u16string(LegalTerms_GetTitle()), u"Terms");
    EXPECT_EQ(std::u16string(LegalTerms_GetBody()), u"Body text");
}

TEST_F(LegalTerms, NothingShowsWithoutAResource) {
    LegalTerms_SetState(LEGALTERMS_WANTED);
    EXPECT_FALSE(LegalTerms_IsLoaded());
    EXPECT_EQ(LegalTerms_GetBody(), nullptr);
}

TEST_F(LegalTerms, BadLinksAreRefusedAndLeaveNoAddress) {
    struct Case {
        const char* what;
        int64_t body_link;
    };
    const Case cases[] = {{"past the end", 4096}, {"into the links", -7}, {"before the resource", -100}};
    for (const Case& c : cases) {
        std::vector<uint8_t> resource = MakeLegalTerms(u"T", u"B");
        std::memcpy(resource.data() + 8, &c.body_link, 8);
        EXPECT_FALSE(LegalTermsResource_Init(resource.data(), resource.size())) << c.what;
        const uint64_t zero[2] = {};
        EXPECT_EQ(std::memcmp(resource.data(), zero, 16), 0) << c.what;
    }
}

TEST_F(LegalTerms, AnUnterminatedTextAndATruncatedResourceAreRefused) {
    std::vector<uint8_t> resource = MakeLegalTerms(u"T", u"Body");
    resource.resize(resource.size() - 2);  // the body loses its terminator
    EXPECT_FALSE(LegalTermsResource_Init(resource.data(), resource.size()));
    EXPECT_FALSE(LegalTermsResource_Init(resource.data(), 15));
}

TEST_F(LegalTerms, AZeroLinkMeansNoText) {
    std::vector<uint8_t> resource = MakeLegalTerms(u"T", u"B");
    std::memset(resource.data(), 0, 8);
    ASSERT_TRUE(LegalTermsResource_Init(resource.data(), resource.size()));
    LegalTerms_SetResource(resource.data());
    LegalTerms_SetState(LEGALTERMS_WANTED);
    EXPECT_EQ(LegalTerms_GetTitle(), nullptr);
    EXPECT_EQ(std::u16string(LegalTerms_GetBody()), u"B");
}

}  // namespace
