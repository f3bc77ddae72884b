#include "kzlibrary/featurecode/kzfeaturecode.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <string>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/report/kzreport_testing.h"

namespace {

using kzreport_testing::CAPTURED_OUTPUT;

constexpr string_crc kCleanMode = KZStringCrcConst("KZREPORT_CLEAN_MODE");
constexpr string_crc kIncludeOnly = KZStringCrcConst("KZDEBUGMESSAGE_INCLUDE_ONLY");
constexpr string_crc kEventEnabled = KZStringCrcConst("KZEVENT_ENABLED");
constexpr string_crc kTestFloat = KZStringCrcConst("KZTEST_FLOAT");
constexpr string_crc kTestText = KZStringCrcConst("KZTEST_TEXT");
constexpr string_crc kTestCount = KZStringCrcConst("KZTEST_COUNT");
constexpr string_crc kTestDuplicate = KZStringCrcConst("KZTEST_DUPLICATE");

// Feature codes of this test program; each counts its notifications.
class COUNTING_FEATURECODE : public KZFEATURECODE_INSTANCE {
public:
    void OnValueChanged() override { ++notified; }
    int notified = 0;
};

struct KZFEATURECODE_KZTEST_FLOAT : COUNTING_FEATURECODE {
    KZFEATURECODE_KZTEST_FLOAT() { ConstructFloat(kTestFloat, 2.5f); }
};
struct KZFEATURECODE_KZTEST_TEXT : COUNTING_FEATURECODE {
    KZFEATURECODE_KZTEST_TEXT() { ConstructString(kTestText, "default"); }
};
struct KZFEATURECODE_KZTEST_COUNT : COUNTING_FEATURECODE {
    KZFEATURECODE_KZTEST_COUNT() { ConstructInt64(kTestCount, 5); }
};
struct KZFEATURECODE_KZTEST_DUPLICATE : COUNTING_FEATURECODE {
    explicit KZFEATURECODE_KZTEST_DUPLICATE(int32_t value) { ConstructSignedInt64(kTestDuplicate, value); }
};

KZFEATURECODE_KZTEST_FLOAT g_test_float;
KZFEATURECODE_KZTEST_TEXT g_test_text;
KZFEATURECODE_KZTEST_COUNT g_test_count;
KZFEATURECODE_KZTEST_DUPLICATE g_first_duplicate(1);
KZFEATURECODE_KZTEST_DUPLICATE g_second_duplicate(2);

KZFEATURECODES* Codes() { return KZFeatureCode_GetList(); }

void ApplyText(const std::string& text) {
    Codes()->ApplyDebugText(text.data(), static_cast<int32_t>(text.size()));
}

TEST(KzFeatureCodeParse, IntegersTakeSignAndEitherHexCase) {
    struct Case {
        const char* text;
        int64_t value;
    };
    const Case cases[] = {
        {"0xF5F9064", 0x0F5F9064},
        {"0xf5f9064", 0x0F5F9064},  // lower-case digits are digits too
        {"0XfF", 255},
        {"0x12G4", 0x12},
        {"value=-12x", -12},
        {"+7", 7},
        {"-0x10", -16},
        {"none", 0},
        {"", 0},
        {"99999999999999999999", static_cast<int64_t>(7766279631452241919ull)},  // wraps, never traps
    };
    for (const Case& c : cases) EXPECT_EQ(KZFeatureCode_ParseInteger(c.text), c.value) << c.text;
    EXPECT_EQ(KZFeatureCode_ParseHex("FFz", -1), -255);
    EXPECT_EQ(KZFeatureCode_ParseInteger(nullptr), 0);
}

TEST(KzFeatureCodeParse, FloatsInSinglePrecision) {
    struct Case {
        const char* text;
        float value;
    };
    const Case cases[] = {
        {"-1.5e2", -150.0f}, {"x.5", 0.5f},   {"2E-1", 2.0f / 10.0f}, {"+3", 3.0f},
        {"1e99", INFINITY},  {"none", 0.0f}, {"7.25", 7.25f},        {"#WHAT", 0.0f},
    };
    for (const Case& c : cases) EXPECT_EQ(KZFeatureCode_ParseFloat(c.text), c.value) << c.text;
    EXPECT_EQ(KZFeatureCode_ParseFloat("#INF"), INFINITY);
    for (const char* nan : {"#NAN", "#SNAN", "#QNAN"}) {
        EXPECT_EQ(std::bit_cast<uint32_t>(KZFeatureCode_ParseFloat(nan)), 0xFFC00000u) << nan;
    }
}

TEST(KzFeatureCodeParse, AddressesNeedFourNumbers) {
    struct Case {
        const char* text;
        KZFIELDLIST_ADDRESS address;
    };
    const Case cases[] = {
        {"192.168.1.2:80:9", {0xC0A80102u, 80, 9}},
        {"ip 10. 0.x0.1", {0x0A000001u, 0, 0}},
        {"1.2.3.260:70000", {0x01020304u, 4464, 0}},
        {"1.2.3", {0, 0, 0}},
        {"none", {0, 0, 0}},
    };
    for (const Case& c : cases) {
        const KZFIELDLIST_ADDRESS address = KZFeatureCode_ParseAddress(c.text);
        EXPECT_EQ(address.ipv4, c.address.ipv4) << c.text;
        EXPECT_EQ(address.port, c.address.port) << c.text;
        EXPECT_EQ(address.second, c.address.second) << c.text;
    }
}

TEST(KzFeatureCodes, DefaultsAreRegisteredAndTheFirstDuplicateWins) {
    KZFEATURECODES* codes = Codes();
    EXPECT_EQ(codes->GetHash(kCleanMode), KZStringCrcConst("NONE"));
    EXPECT_EQ(codes->GetHash(KZStringCrcConst("KZREPORT_DEFAULT_OFFLINE_ACTION")), KZStringCrcConst("BREAK"));
    EXPECT_EQ(codes->GetBool(kEventEnabled), 1);
    EXPECT_EQ(codes->HasItem(kIncludeOnly), 1);
    EXPECT_EQ(codes->GetHash(kIncludeOnly), KZStringCrcConst("*"));
    EXPECT_EQ(codes->GetS64(kTestDuplicate), 1);
    EXPECT_TRUE(g_first_duplicate.IsLinked());
    EXPECT_FALSE(g_second_duplicate.IsLinked());
    EXPECT_EQ(codes->GetHeap(), KZFeatureCodes_GetHeap());

    CAPTURED_OUTPUT output;
    const int first = g_first_duplicate.notified;
    codes->NotifyAll();
    EXPECT_EQ(g_first_duplicate.notified, first + 1);
    EXPECT_EQ(g_second_duplicate.notified, 0);
}

TEST(KzFeatureCodes, DebugTextSetsValuesByTheirTypes) {
    CAPTURED_OUTPUT output;
    ApplyText("KZREPORT_CLEAN_MODE 0xF5F9064\n"
              "KZEVENT_ENABLED TRUE KZTEST_FLOAT #INF\tKZTEST_TEXT hello KZTEST_COUNT -3");
    EXPECT_EQ(Codes()->GetHash(kCleanMode), 0x0F5F9064u);
    EXPECT_EQ(Codes()->GetHash(kCleanMode), KZStringCrcConst("BATCH"));
    EXPECT_EQ(Codes()->GetBool(kEventEnabled), 1);
    EXPECT_EQ(Codes()->GetFloat(kTestFloat), INFINITY);
    EXPECT_STREQ(Codes()->GetString(kTestText), "hello");
    EXPECT_EQ(Codes()->GetInt64(kTestCount), static_cast<uint64_t>(-3));

    struct Case {
        const char* text;
        uint8_t value;
    };
    for (const Case& c : {Case{"True", 1}, Case{"tRUE", 1}, Case{"yes", 0}, Case{"1", 0}, Case{"TRUE", 1}}) {
        ApplyText(std::string("KZEVENT_ENABLED ") + c.text);
        EXPECT_EQ(Codes()->GetBool(kEventEnabled), c.value) << c.text;
    }
    ApplyText("KZTEST_FLOAT -1.5e2");
    EXPECT_EQ(Codes()->GetFloat(kTestFloat), -150.0f);
}

TEST(KzFeatureCodes, ACommaSeparatesValuesOnlyAfterABlank) {
    CAPTURED_OUTPUT output;
    ApplyText("KZDEBUGMESSAGE_INCLUDE_ONLY 1 , 2");
    ASSERT_EQ(Codes()->HasItem(kIncludeOnly), 2);
    EXPECT_EQ(Codes()->GetHash(kIncludeOnly, 0), 1u);
    EXPECT_EQ(Codes()->GetHash(kIncludeOnly, 1), 2u);

    kzreport_testing::SetWordList(kIncludeOnly, {KZStringCrcConst("*")});
    // "1," is one token: the number 1; "2" then reads as a name no code has.
    ApplyText("KZDEBUGMESSAGE_INCLUDE_ONLY 1, 2 KZTEST_COUNT 9");
    EXPECT_EQ(Codes()->HasItem(kIncludeOnly), 1);
    EXPECT_EQ(Codes()->GetHash(kIncludeOnly), 1u);
    EXPECT_EQ(Codes()->GetInt64(kTestCount), 9u);

    // An unknown name makes the next token a name; a zero byte ends the text.
    const char text[] = "NOSUCHCODE KZTEST_COUNT 4\0KZTEST_COUNT 5";
    Codes()->ApplyDebugText(text, sizeof text - 1);
    EXPECT_EQ(Codes()->GetInt64(kTestCount), 4u);
}

TEST(KzFeatureCodes, OverridesApplyElementZeroOfTheSameTypeAndReportUnknownNames) {
    CAPTURED_OUTPUT output;
    KZReport_SetChannelEnabled(KZREPORT_CHANNEL_DEBUG, 1);
    KZFIELDLIST overrides;
    KZRESULT result;
    overrides.SetInt32(&result, kCleanMode, KZStringCrcConst("BATCH"));
    overrides.SetInt32(&result, kCleanMode, 77, 1);
    overrides.SetString(&result, KZStringCrcConst("NO_SUCH_FEATURE"), "x");
    overrides.SetU32(&result, kTestCount, 123);  // another type: ignored silently
    overrides.SetString(&result, kTestText, "override");
    const int notified = g_test_text.notified;
    Codes()->ApplyOverrides(&overrides);
    EXPECT_EQ(Codes()->GetHash(kCleanMode), KZStringCrcConst("BATCH"));
    EXPECT_EQ(Codes()->HasItem(kCleanMode), 1);
    EXPECT_EQ(Codes()->GetInt64(kTestCount), 5u);
    EXPECT_STREQ(Codes()->GetString(kTestText), "override");
    EXPECT_EQ(g_test_text.notified, notified + 1);
    EXPECT_EQ(output.lines, std::vector<std::string>{"unknown feature code\n"});
}

// The development device, standing in for "DEBUG:" while a test runs. A
// "DEBUG:" device the file module's start-up mounted (when an earlier test ran
// the process's init list) steps aside meanwhile and comes back afterwards.
class DEBUG_DEVICE {
public:
    DEBUG_DEVICE() {
        KZRESULT result;
        mounted_ = KZFile_Get()->FindDevice(kName);
        if (mounted_) KZFile_Get()->UnregisterDevice(&result, kName);
        KZFile_Get()->RegisterDevice(&result, &device);
        EXPECT_EQ(result, KZRESULT_SUCCESS);
    }
    ~DEBUG_DEVICE() {
        KZRESULT result;
        KZFile_Get()->UnregisterDevice(&result, kName);
        if (mounted_) KZFile_Get()->RegisterDevice(&result, mounted_);
    }
    static constexpr string_crc kName = KZStringCrcConst("DEBUG:");
    kzfile_testing::LOGGING_DEVICE device{"DEBUG:"};

private:
    KZFILEDEVICE* mounted_ = nullptr;
};

// The registration switch as a test found it: the process's init list (which
// an earlier test may have run) closes it for good.
class FEATURECODE_REGISTRATION {
public:
    FEATURECODE_REGISTRATION() : was_open_(Codes()->registration_open) { Codes()->registration_open = true; }
    ~FEATURECODE_REGISTRATION() { Codes()->registration_open = was_open_; }

private:
    bool was_open_;
};

TEST(KzFeatureCodes, TheDebugFileIsReadWholeOrNotAtAll) {
    CAPTURED_OUTPUT output;
    DEBUG_DEVICE debug;
    const int notified = g_test_float.notified;
    Codes()->ReadDebugFile();  // no file: nothing happens
    EXPECT_EQ(g_test_float.notified, notified);

    std::string text = "KZTEST_COUNT 11 ";
    text.resize(1025, ' ');
    debug.device.files["kzfeaturecodes.dbg"] = text;
    Codes()->ReadDebugFile();
    EXPECT_EQ(Codes()->GetInt64(kTestCount), 5u);
    EXPECT_EQ(g_test_float.notified, notified);

    text.resize(1024);
    debug.device.files["kzfeaturecodes.dbg"] = text;
    Codes()->ReadDebugFile();
    EXPECT_EQ(Codes()->GetInt64(kTestCount), 11u);
    EXPECT_EQ(g_test_float.notified, notified + 1);
}

TEST(KzFeatureCodes, ApplyingTheChannelCodesOpensTheFilterAndInitDumpsTheList) {
    FEATURECODE_REGISTRATION registration;
    CAPTURED_OUTPUT output;
    DEBUG_DEVICE debug;
    debug.device.files["kzfeaturecodes.dbg"] = "KZTEST_COUNT 6";
    KZFEATURECODES::INIT init;
    EXPECT_TRUE(Codes()->IsRegistrationOpen());
    init.Init();
    EXPECT_FALSE(Codes()->IsRegistrationOpen());
    const std::string all = output.All();
    EXPECT_EQ(all.rfind("-------------------------------------------------------------------------------\n"
                        "KZFEATURECODES\n{\n",
                        0),
              0u)
        << all;
    EXPECT_NE(all.find(" //KZFEATURECODES\n"), std::string::npos);
    EXPECT_NE(all.find(" : 6"), std::string::npos);

    // Once registration is closed a new instance keeps its value but is never told.
    COUNTING_FEATURECODE late;
    late.ConstructBool(KZStringCrcConst("KZTEST_LATE"), 1);
    EXPECT_FALSE(late.IsLinked());
    EXPECT_EQ(Codes()->GetBool(KZStringCrcConst("KZTEST_LATE")), 1);
    Codes()->NotifyAll();
    EXPECT_EQ(late.notified, 0);
}

TEST(KzFeatureCodes, CachedOverridesTravelInTheWireForm) {
    CAPTURED_OUTPUT output;
    kzfile_testing::LOGGING_DEVICE device("KZTESTCACHE:");
    KZRESULT result;
    KZFile_Get()->RegisterDevice(&result, &device);
    KZFIELDLIST overrides;
    overrides.SetFloat(&result, kTestFloat, 0.75f);
    EXPECT_EQ(*KZFeatureCodes_WriteCachedOverrides(&result, &overrides, "KZTESTCACHE:fc.bin"), KZRESULT_SUCCESS);
    EXPECT_EQ(device.files["fc.bin"].size(), overrides.GetWireSize());
    EXPECT_EQ(*KZFeatureCodes_ApplyCachedOverrides(&result, "KZTESTCACHE:fc.bin"), KZRESULT_SUCCESS);
    EXPECT_EQ(Codes()->GetFloat(kTestFloat), 0.75f);

    device.files["fc.bin"].resize(20);
    Codes()->SetFloat(&result, kTestFloat, 1.0f);
    const int notified = g_test_float.notified;
    EXPECT_EQ(*KZFeatureCodes_ApplyCachedOverrides(&result, "KZTESTCACHE:fc.bin"), KZRESULT_INVALID_PACKET);
    EXPECT_EQ(Codes()->GetFloat(kTestFloat), 1.0f);
    EXPECT_EQ(g_test_float.notified, notified);
    EXPECT_EQ(*KZFeatureCodes_ApplyCachedOverrides(&result, "KZTESTCACHE:missing.bin"), KZRESULT_FILE_NOT_FOUND);
    KZFile_Get()->UnregisterDevice(&result, KZStringCrcConst("KZTESTCACHE:"));
}

}  // namespace
