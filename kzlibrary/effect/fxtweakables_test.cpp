#include "kzlibrary/effect/fxtweakables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/effect/kzeffect.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/resource/kzresource_testing.h"

namespace {

using kzresource_testing::DramOnly;
using kzresource_testing::PACKAGE;
using kzresource_testing::RECORD;

constexpr string_crc TweakableCrc(const char* text) { return KZStringCrcConst(text); }

struct Record {
    uint32_t kind;
    string_crc parameter;
    string_crc name;
    std::vector<float> values;
};

struct Entry {
    string_crc key0, key1, key2;
    std::vector<Record> records;
};

void Put32(std::string* bytes, size_t at, uint32_t value) { std::memcpy(bytes->data() + at, &value, 4); }
void Put64(std::string* bytes, size_t at, int64_t value) { std::memcpy(bytes->data() + at, &value, 8); }

// A set in its stored form: header, entries, then each entry's records.
std::string BuildSet(const std::vector<Entry>& entries) {
    std::string bytes(FXTWEAKABLES_SET_SIZE + FXTWEAKABLES_ENTRY_SIZE * entries.size(), '\0');
    Put32(&bytes, 8, static_cast<uint32_t>(entries.size()));
    if (!entries.empty()) Put64(&bytes, 16, FXTWEAKABLES_SET_SIZE - 16 + 1);
    for (size_t e = 0; e < entries.size(); ++e) {
        const size_t entry = FXTWEAKABLES_SET_SIZE + FXTWEAKABLES_ENTRY_SIZE * e;
        Put32(&bytes, entry + 0, entries[e].key0);
        Put32(&bytes, entry + 4, entries[e].key1);
        Put32(&bytes, entry + 8, entries[e].key2);
        Put32(&bytes, entry + 16, static_cast<uint32_t>(entries[e].records.size()));
        if (!entries[e].records.empty()) Put64(&bytes, entry + 24, static_cast<int64_t>(bytes.size() - (entry + 24) + 1));
        for (const Record& record : entries[e].records) {
            const uint32_t n = static_cast<uint32_t>(record.values.size());
            std::string words(4 * (FXTWEAKABLES_RECORD_HEADER_WORDS + 3 * n), '\0');
            Put32(&words, 0, record.kind | (n << 3));
            Put32(&words, 4, record.parameter);
            Put32(&words, 8, record.name);
            std::memcpy(words.data() + 24, record.values.data(), 4 * n);
            bytes += words;
        }
    }
    return bytes;
}

// A binding over a hand-made effect: float4 "Tint", float "Gloss", float4
// "Shared" (fed from an object binding) and int "Mode".
class Tweakables : public ::testing::Test {
protected:
    Tweakables() {
        FxTweakables_InitModule();
        AddParameter(TweakableCrc("Tint"), "float", 4, 16);
        AddParameter(TweakableCrc("Gloss"), "float", 1, 32);
        AddParameter(TweakableCrc("Shared"), "float", 4, 48);
        AddParameter(TweakableCrc("Mode"), "int", 1, 64);
        parameters[2].binding_offset = 80;
        const uint32_t object = TweakableCrc("Player");
        std::memcpy(block + 80 + offsetof(KZEFFECT_PARAMETER_LINK, references), &object, 4);
        effect.parameters = parameters;
        effect.parameter_count = 4;
        binding.effect = &effect;
        binding.data = block;
    }
    ~Tweakables() override {
        effect.parameters = nullptr;  // not the effect's own memory
        effect.parameter_count = 0;
    }
    void AddParameter(string_crc name, const char* type, uint8_t columns, uint32_t offset) {
        KZEFFECT_PARAMETER& p = parameters[count++];
        p.name_hash = name;
        p.base_type_hash = TweakableCrc(type);
        p.element_size = 4;
        p.rows = 1;
        p.columns = columns;
        p.array_count = 1;
        p.array_stride = 16;
        p.offset = offset;
    }
    float FloatAt(uint32_t offset) const {
        float value;
        std::memcpy(&value, block + offset, 4);
        return value;
    }
    uint32_t WordAt(uint32_t offset) const {
        uint32_t value;
        std::memcpy(&value, block + offset, 4);
        return value;
    }
    static int Load(PACKAGE* package) {
        return FxTweakables_GetHandler()->Init(package->record(0), package->header(), nullptr);
    }
    static int Unload(PACKAGE* package) {
        return FxTweakables_GetHandler()->Deinit(package->record(0), package->header(), nullptr);
    }
    static PACKAGE* Package(const std::string& set) {
        return new PACKAGE(DramOnly(), std::vector<RECORD>{{TweakableCrc("fx"), FXTWEAKABLES_TYPE, {set}}});
    }

    KZEFFECT effect;
    KZEFFECT_PARAMETER parameters[4] = {};
    int count = 0;
    alignas(16) unsigned char block[128] = {};
    KZEFFECT_BINDING binding = {};
};

constexpr string_crc K0 = 0x100, K1 = 0x101, K2 = 0x102;

TEST(TweakablesModule, ApplyAnswers0UntilTheModuleStarts) {
    KZEFFECT_BINDING binding = {};
    EXPECT_EQ(FxTweakables_Apply(&binding, K1, K0, K2), 0);
    FxTweakables_InitModule();
    EXPECT_EQ(KZResource_GetGlobal()->Find(FXTWEAKABLES_TYPE), FxTweakables_GetHandler());
    EXPECT_EQ(FxTweakables_GetSetCount(), 0);
}

TEST(TweakablesModule, SrgbBecomesLinear) {
    EXPECT_NEAR(FxTweakables_SrgbToLinear(0.5f), 0.214f, 0.0005f);
    EXPECT_NEAR(FxTweakables_SrgbToLinear(0.04f), 0.0031f, 0.00005f);
    EXPECT_EQ(FxTweakables_SrgbToLinear(0.0f), 0.0f);
    EXPECT_NEAR(FxTweakables_SrgbToLinear(1.0f), 1.0f, 1e-6f);
}

TEST_F(Tweakables, TheEarliestLoadedSetWins) {
    std::unique_ptr<PACKAGE> first(Package(BuildSet({{K0, K1, K2, {{0, TweakableCrc("Gloss"), 0, {0.25f}}}}})));
    std::unique_ptr<PACKAGE> second(Package(BuildSet({{K0, K1, K2, {{0, TweakableCrc("Gloss"), 0, {0.75f}}}}})));
    ASSERT_EQ(Load(first.get()), 1);
    ASSERT_EQ(Load(second.get()), 1);
    EXPECT_EQ(FxTweakables_GetSetCount(), 2);
    EXPECT_EQ(FxTweakables_Apply(&binding, K1, K0, K2), 1);
    EXPECT_EQ(FloatAt(32), 0.25f);
    EXPECT_NE(binding.values_changed, 0u);
    // The keys are matched exactly and in their own places.
    EXPECT_TRUE(FxTweakables_Exists(K1, K0, K2));
    EXPECT_FALSE(FxTweakables_Exists(K0, K1, K2));
    EXPECT_EQ(FxTweakables_Apply(&binding, K0, K1, K2), 0);
    EXPECT_EQ(Unload(first.get()), 1);
    EXPECT_EQ(Unload(second.get()), 1);
    EXPECT_EQ(FxTweakables_GetSetCount(), 0);
}

TEST_F(Tweakables, MissingAndSharedParametersAreSkippedAndTheOthersApplied) {
    std::unique_ptr<PACKAGE> package(Package(BuildSet({{K0, K1, K2,
                                                         {{0, TweakableCrc("Nowhere"), 0, {9.0f}},
                                                          {0, TweakableCrc("Shared"), 0, {1, 2, 3, 4}},
                                                          {1, TweakableCrc("Gloss"), 0, {0.5f}},
                                                          {2, TweakableCrc("Tint"), 0, {0.5f, 0.04f, 1.0f, 0.5f}},
                                                          {4, TweakableCrc("Mode"), 0, {1.5f}},
                                                          {6, TweakableCrc("Gloss"), 0, {7.0f}}}}})));
    ASSERT_EQ(Load(package.get()), 1);
    EXPECT_EQ(FxTweakables_Apply(&binding, K1, K0, K2), 1);
    EXPECT_EQ(FloatAt(48), 0.0f);  // shared
    EXPECT_EQ(FloatAt(32), 0.5f);  // kind 6 is ignored
    EXPECT_NEAR(FloatAt(16), 0.214f, 0.0005f);
    EXPECT_NEAR(FloatAt(20), 0.0031f, 0.00005f);
    EXPECT_NEAR(FloatAt(24), 1.0f, 1e-6f);
    EXPECT_EQ(FloatAt(28), 0.5f);  // the fourth component is copied
    float raw = 1.5f;
    uint32_t bits;
    std::memcpy(&bits, &raw, 4);
    EXPECT_EQ(WordAt(64), bits);  // kind 4 goes through the raw writer
    EXPECT_EQ(Unload(package.get()), 1);
}

TEST_F(Tweakables, AColourWithFewerComponentsLeavesTheRestZero) {
    std::memset(block + 16, 0xFF, 16);
    std::unique_ptr<PACKAGE> package(Package(BuildSet({{K0, K1, K2, {{3, TweakableCrc("Tint"), 0, {0.5f, 0.5f}}}}})));
    ASSERT_EQ(Load(package.get()), 1);
    FxTweakables_Apply(&binding, K1, K0, K2);
    EXPECT_NEAR(FloatAt(20), 0.214f, 0.0005f);
    EXPECT_EQ(FloatAt(24), 0.0f);
    EXPECT_EQ(FloatAt(28), 0.0f);
    Unload(package.get());
}

TEST_F(Tweakables, UnloadTurnsPointersBackSoAReloadBehavesTheSame) {
    const std::string stored = BuildSet({{K0, K1, K2, {{0, TweakableCrc("Gloss"), TweakableCrc("g"), {0.25f}}}}, {1, 2, 3, {}}});
    std::unique_ptr<PACKAGE> package(Package(stored));
    const char* data = package->block(0);
    ASSERT_EQ(Load(package.get()), 1);
    EXPECT_EQ(Load(package.get()), 1);  // twice: converted only once
    EXPECT_EQ(FxTweakables_GetSetCount(), 1);
    EXPECT_EQ(Unload(package.get()), 1);
    EXPECT_EQ(std::string(data, stored.size()), stored);
    EXPECT_FALSE(FxTweakables_Exists(K1, K0, K2));
    EXPECT_EQ(Unload(package.get()), 1);  // not loaded: left as it is
    EXPECT_EQ(std::string(data, stored.size()), stored);
    ASSERT_EQ(Load(package.get()), 1);
    EXPECT_EQ(FxTweakables_Apply(&binding, K1, K0, K2), 1);
    EXPECT_EQ(FloatAt(32), 0.25f);
    EXPECT_NE(FxTweakables_FindParameter(data, K1, K0, K2, TweakableCrc("g")), nullptr);
    Unload(package.get());
}

TEST_F(Tweakables, FindParameterAnswersTheLastRecordOfAName) {
    std::unique_ptr<PACKAGE> package(Package(BuildSet({{K0, K1, K2,
                                                         {{0, TweakableCrc("A"), TweakableCrc("n"), {1}},
                                                          {0, TweakableCrc("B"), TweakableCrc("n"), {2}},
                                                          {0, TweakableCrc("C"), TweakableCrc("m"), {3}}}}})));
    ASSERT_EQ(Load(package.get()), 1);
    const void* set = package->block(0);
    const uint32_t* found = FxTweakables_FindParameter(set, K1, K0, K2, TweakableCrc("n"));
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found[1], TweakableCrc("B"));
    EXPECT_EQ(FxTweakables_FindParameter(set, K1, K0, K2, TweakableCrc("x")), nullptr);
    EXPECT_EQ(FxTweakables_FindParameter(set, K0, K0, K2, TweakableCrc("n")), nullptr);
    EXPECT_EQ(FxTweakables_FindParameter(nullptr, K1, K0, K2, TweakableCrc("n")), nullptr);
    Unload(package.get());
}

TEST_F(Tweakables, ApplyToListFillsTheFirstTargetOfEachRecordName) {
    std::unique_ptr<PACKAGE> package(Package(BuildSet({{FXTWEAKABLES_LIST_KEY0, K1, FXTWEAKABLES_LIST_KEY2,
                                                         {{0, 0, TweakableCrc("one"), {1.5f}},
                                                          {0, 0, TweakableCrc("three"), {1, 2, 3}},
                                                          {0, 0, TweakableCrc("two"), {7, 8}}}}})));
    ASSERT_EQ(Load(package.get()), 1);
    float a[3] = {}, b[3] = {}, c[3] = {}, d[3] = {};
    FXTWEAKABLES_TARGET targets[] = {{TweakableCrc("one"), a}, {TweakableCrc("one"), b}, {TweakableCrc("three"), c}, {TweakableCrc("two"), d}};
    EXPECT_TRUE(FxTweakables_ApplyToList(K1, targets, 4));
    EXPECT_EQ(a[0], 1.5f);
    EXPECT_EQ(b[0], 0.0f);
    EXPECT_EQ(c[2], 3.0f);
    EXPECT_EQ(d[0], 0.0f);  // two components: neither 1 nor 3
    EXPECT_FALSE(FxTweakables_ApplyToList(K2, targets, 4));
    Unload(package.get());
}

TEST_F(Tweakables, SetsWhoseOffsetsLeaveTheirDataAreRefused) {
    struct Case {
        const char* what;
        size_t at;
        int64_t value;
        bool is64;
    };
    const std::string good = BuildSet({{K0, K1, K2, {{0, TweakableCrc("Gloss"), 0, {0.25f}}}}});
    const Case cases[] = {
        {"negative entry count", 8, -1, false},
        {"too many entries", 8, 1000, false},
        {"entries before the set", 16, -4096, true},
        {"entries past the end", 16, 1 << 20, true},
        {"negative record count", FXTWEAKABLES_SET_SIZE + 16, -2, false},
        {"records past the end", FXTWEAKABLES_SET_SIZE + 16, 50, false},
        {"record offset past the end", FXTWEAKABLES_SET_SIZE + 24, 1 << 20, true},
    };
    for (const Case& c : cases) {
        std::string bad = good;
        if (c.is64)
            Put64(&bad, c.at, c.value);
        else
            Put32(&bad, c.at, static_cast<uint32_t>(c.value));
        std::unique_ptr<PACKAGE> package(Package(bad));
        EXPECT_EQ(Load(package.get()), 0) << c.what;
        EXPECT_EQ(std::string(package->block(0), bad.size()), bad) << c.what << ": left as it was";
    }
    EXPECT_EQ(FxTweakables_GetSetCount(), 0);
    // A resource without data is not a set.
    PACKAGE empty(DramOnly(), std::vector<RECORD>{{TweakableCrc("fx"), FXTWEAKABLES_TYPE, {std::nullopt}}});
    EXPECT_EQ(FxTweakables_GetHandler()->Init(empty.record(0), empty.header(), nullptr), 0);
    EXPECT_EQ(FxTweakables_GetHandler()->Deinit(empty.record(0), empty.header(), nullptr), 0);
}

}  // namespace
