#include <gtest/gtest.h>

#include <vector>

#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/graphics/kztexture.h"
#include "qbl/character/characterbinding.h"

using namespace CHARACTER_BINDING;

namespace {

// Binding data with three records:
//   "tint"  (COLOR tint, PLAYERDATA who, "mystery" odd)
//   "label" (string_crc name)
//   "pair"  (string_crc a, string_crc b)
// Section 0 starts at index 100, section 18 at index 500.
enum : uint32_t {
    N_TINT = 100, N_LABEL, N_PAIR, N_COLOR, N_PLAYERDATA, N_MYSTERY, N_HASH, N_TINT_PARAM, N_WHO, N_ODD, N_NAME, N_A,
    N_B, N_TEXTURE, N_PICTURE
};
const uint32_t kNames[] = {
    KZStringCrcConst("tint"),       KZStringCrcConst("label"),      KZStringCrcConst("pair"),
    KZStringCrcConst("COLOR"),      KZStringCrcConst("PLAYERDATA"), KZStringCrcConst("mystery"),
    KZStringCrcConst("string_crc"), KZStringCrcConst("tint_value"), KZStringCrcConst("who"),
    KZStringCrcConst("odd"),        KZStringCrcConst("name"),       KZStringCrcConst("a"),
    KZStringCrcConst("b"),          KZTEXTURE::ClassId,             KZStringCrcConst("picture"),
};
const uint32_t kParameters[] = {N_COLOR, N_TINT_PARAM, N_PLAYERDATA, N_WHO, N_MYSTERY, N_ODD,
                                N_HASH,  N_NAME,       N_HASH,       N_A,   N_HASH,    N_B,
                                N_TEXTURE, N_PICTURE};
const uint32_t kTint[] = {N_TINT, 4, 0, 500, 501, 502, 506};
const uint32_t kLabel[] = {N_LABEL, 1, 0, 503};
const uint32_t kPair[] = {N_PAIR, 2, 0, 504, 505};
const CHARACTER_BINDING_RECORD kRecords[] = {{kTint}, {kLabel}, {kPair}};

CHARACTER_BINDING_DATA MakeData() {
    CHARACTER_BINDING_DATA data{};
    data.sections[CHARACTER_BINDING_NAMES] = {100, static_cast<uint32_t>(std::size(kNames)), kNames};
    data.sections[CHARACTER_BINDING_PARAMETERS] = {500, static_cast<uint32_t>(std::size(kParameters) / 2), kParameters};
    data.records = kRecords;
    data.record_count = 3;
    return data;
}

// What the local dictionary held while the record ran.
struct SEEN {
    int runs = 0;
    int entries = -1;
    const CONSTANT_SOURCE* tint = nullptr;
    uint64_t tint_value = 0;
    int32_t tint_kind = 0;
    void* who = nullptr;
    bool odd_bound = true;
    int32_t picture_kind = 0;
    const VALUE_SOURCE* a = nullptr;
};
SEEN g_seen;

int32_t Observe(const CHARACTER_BINDING_RECORD*) {
    ++g_seen.runs;
    auto* local = static_cast<STATIC_DICTIONARY*>(CharacterBinding_GetStatic()->dictionaries.Find(CharacterBinding_LocalName()));
    if (!local) return -1;
    g_seen.entries = local->Count();
    if (auto* tint = dynamic_cast<CONSTANT_SOURCE*>(local->Find(KZStringCrcConst("tint_value")))) {
        g_seen.tint_value = tint->value;
        g_seen.tint_kind = tint->kind;
    }
    if (auto* who = dynamic_cast<PLAYERDATA_DICTIONARY*>(local->Find(KZStringCrcConst("who")))) g_seen.who = who->object;
    g_seen.odd_bound = local->Find(KZStringCrcConst("odd")) != nullptr;
    if (auto* picture = dynamic_cast<CONSTANT_SOURCE*>(local->Find(KZStringCrcConst("picture"))))
        g_seen.picture_kind = picture->kind;
    g_seen.a = local->Find(KZStringCrcConst("a"));
    return 42;
}

class CharacterBindingCalls : public ::testing::Test {
protected:
    CharacterBindingCalls() {
        g_seen = {};
        CharacterBinding_SetRecordRunner(Observe);
        CharacterBinding_GetStatic()->dictionaries.Insert({CharacterBinding_LocalName(), &outer_});
    }
    ~CharacterBindingCalls() override {
        CharacterBinding_SetRecordRunner(nullptr);
        CharacterBinding_GetStatic()->dictionaries.Remove(CharacterBinding_LocalName());
        CharacterBinding_GetStatic()->binding_data = nullptr;
        CharacterBinding_GetStatic()->instance = nullptr;
    }
    VALUE_SOURCE* Local() { return CharacterBinding_GetStatic()->dictionaries.Find(CharacterBinding_LocalName()); }
    CHARACTER_BINDING_DATA data_ = MakeData();
    STATIC_DICTIONARY outer_;  // what "local" named before the calls
};

TEST_F(CharacterBindingCalls, TypedValuesBindByTypeAndAnUnknownTypeIsLeftOut) {
    int player = 0;
    CHARACTER_BINDING_ARGUMENTS arguments{7, 4, {0xFF112233u, reinterpret_cast<uintptr_t>(&player), 5, 9}};
    EXPECT_EQ(CharacterBinding_Call(&data_, nullptr, KZStringCrcConst("tint"), &arguments), 42);
    EXPECT_EQ(g_seen.runs, 1);
    EXPECT_EQ(g_seen.entries, 3);  // "odd" has no source
    EXPECT_FALSE(g_seen.odd_bound);
    EXPECT_EQ(g_seen.tint_kind, 6);
    EXPECT_EQ(g_seen.tint_value, 0xFF112233u);
    EXPECT_EQ(g_seen.who, &player);
    EXPECT_EQ(g_seen.picture_kind, 5);
    EXPECT_EQ(arguments.first_word, 0u);
    EXPECT_EQ(Local(), &outer_);
    EXPECT_EQ(CharacterBinding_GetStatic()->binding_data, nullptr);  // the previous data is back
}

TEST_F(CharacterBindingCalls, ACountMismatchOrAMissingRecordReturnsZeroAndLeavesLocalAlone) {
    CHARACTER_BINDING_ARGUMENTS arguments{0, 2, {1, 2}};
    EXPECT_EQ(CharacterBinding_Call(&data_, nullptr, KZStringCrcConst("label"), &arguments), 0);
    EXPECT_EQ(CharacterBinding_Call(&data_, nullptr, KZStringCrcConst("absent"), &arguments), 0);
    EXPECT_EQ(g_seen.runs, 0);
    EXPECT_EQ(Local(), &outer_);
}

TEST_F(CharacterBindingCalls, WithoutDataTheInstanceAnswersItsBindingData) {
    CHARACTER_INSTANCE instance{&data_};
    CHARACTER_BINDING_ARGUMENTS arguments{0, 1, {0x1234}};
    EXPECT_EQ(CharacterBinding_CallTyped(nullptr, &instance, KZStringCrcConst("label"), &arguments), 42);
    EXPECT_EQ(CharacterBinding_GetStatic()->instance, nullptr);
    CHARACTER_INSTANCE empty{nullptr};
    EXPECT_EQ(CharacterBinding_CallTyped(nullptr, &empty, KZStringCrcConst("label"), &arguments), 0);
    EXPECT_EQ(Local(), &outer_);
}

TEST_F(CharacterBindingCalls, ConstantsBindInParameterOrderWithTheCurrentData) {
    CharacterBinding_GetStatic()->binding_data = &data_;
    CONSTANT_SOURCE a(1, 10), b(1, 20);
    CONSTANT_SOURCE* sources[] = {&a, &b};
    EXPECT_EQ(CharacterBinding_CallWithConstants(KZStringCrcConst("pair"), sources, 2), 42);
    EXPECT_EQ(g_seen.a, &a);
    EXPECT_EQ(g_seen.entries, 2);
    EXPECT_EQ(CharacterBinding_CallWithConstants(KZStringCrcConst("pair"), sources, 1), 0);
    EXPECT_EQ(g_seen.runs, 1);
    EXPECT_EQ(Local(), &outer_);
}

TEST_F(CharacterBindingCalls, TheInstancePassFlagHoldsOnlyDuringTheCall) {
    static int32_t pass_seen = -1;
    CharacterBinding_SetRecordRunner([](const CHARACTER_BINDING_RECORD*) {
        pass_seen = CharacterBinding_GetStatic()->instance_pass;
        return 1;
    });
    CHARACTER_BINDING_ARGUMENTS arguments{0, 1, {3}};
    EXPECT_EQ(CharacterBinding_CallInstancePass(&data_, nullptr, KZStringCrcConst("label"), &arguments), 1);
    EXPECT_EQ(pass_seen, 1);
    EXPECT_EQ(CharacterBinding_GetStatic()->instance_pass, 0);
    CharacterBinding_Call(&data_, nullptr, KZStringCrcConst("label"), &arguments);
    EXPECT_EQ(pass_seen, 0);
}

TEST(CharacterBindingRecords, IndicesOutsideASectionNameNothing) {
    const uint32_t bad[] = {99, 0, 0};  // below section 0's base
    const CHARACTER_BINDING_RECORD records[] = {{bad}, {kLabel}};
    CHARACTER_BINDING_DATA data = MakeData();
    data.records = records;
    data.record_count = 2;
    CharacterBinding_GetStatic()->binding_data = &data;
    EXPECT_EQ(CharacterBinding_FindRecord(KZStringCrcConst("label")), &records[1]);
    EXPECT_EQ(CharacterBinding_FindRecord(0), nullptr);
    CharacterBinding_GetStatic()->binding_data = nullptr;
}

}  // namespace
