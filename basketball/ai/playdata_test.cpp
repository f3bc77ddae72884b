#include "basketball/ai/playdata.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>

#include "basketball/ai/playdata_resource.h"
#include "basketball/ai/playdata_source.h"
#include "basketball/ai/playdata_testing.h"
#include "kzlibrary/resource/kzresource_testing.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "qbl/coaching/playdata.h"

namespace {

using kzresource_testing::PACKAGE;
using playdata_testing::AUTHORED_PLAYS;

const PLAY_RECORD* FirstList(int* count) {
    const PLAY_RECORD* records = nullptr;
    PlayData_GetFirstList(&records, count);
    return records;
}

TEST(PlayDataLookups, ReferencesResolveOnlyKindsOneToThreeWithinTheirLists) {
    AUTHORED_PLAYS plays;
    ASSERT_TRUE(plays.loaded()) << plays.error();
    int count = 0;
    const PLAY_RECORD* list1 = FirstList(&count);
    ASSERT_EQ(count, 2);
    EXPECT_EQ(PlayData_GetPlay(0x00000011u), &list1[1]);
    EXPECT_EQ(PlayData_GetPlay(0x00000001u), &list1[0]);
    EXPECT_EQ(PlayData_GetPlay(0x00000018u), nullptr);  // kind nibble 8: negative, none
    EXPECT_EQ(PlayData_GetPlay(0x00000014u), nullptr);  // kind 4: a call without a record
    EXPECT_EQ(PlayData_GetPlay(0x00000000u), nullptr);
    EXPECT_EQ(PlayData_GetPlay(0x00000021u), nullptr);  // index 2 is past list 1
    EXPECT_EQ(PlayData_GetPlay(0xFFFFFFF1u), nullptr);  // what a failed search times 16 plus 1 makes
    // Lists 2 and 3 hold one play each; the slot bits above the index are ignored.
    ASSERT_NE(PlayData_GetPlay(0x00700002u), nullptr);
    EXPECT_EQ(PlayData_GetPlay(0x00700002u)->Id, KZStringCrcConst("Two Man Game"));
    EXPECT_EQ(PlayData_GetPlay(0x00000003u)->Id, KZStringCrcConst("Shell Drill"));
    EXPECT_EQ(PlayData_GetPlay(0x00000013u), nullptr);
}

TEST(PlayDataLookups, SearchFindsTheEndsOfTheSortedListAndNothingBetween) {
    AUTHORED_PLAYS plays;
    ASSERT_TRUE(plays.loaded()) << plays.error();
    int count = 0;
    const PLAY_RECORD* list1 = FirstList(&count);
    ASSERT_LT(list1[0].Id, list1[1].Id);  // written sorted, compared unsigned
    EXPECT_EQ(PlayData_FindPlayIndex(list1[0].Id), 0);
    EXPECT_EQ(PlayData_FindPlayIndex(list1[1].Id), 1);
    EXPECT_EQ(PlayData_FindPlayIndex(list1[0].Id + 1), -1);
    EXPECT_EQ(PlayData_FindPlayIndex(KZStringCrcConst("Horns Flex")) >= 0, true);
    EXPECT_EQ(PlayData_FindPlayIndex(KZStringCrcConst("Two Man Game")), -1);  // list 2 is not searched
}

TEST(PlayDataLookups, IdsAboveTheSignBitSortLast) {
    static PLAY_RECORD kPlays[4] = {};
    const uint32_t sorted_ids[4] = {0x00000010u, 0x7FFFFFFFu, 0x80000001u, 0xF0000000u};
    for (int i = 0; i < 4; ++i) kPlays[i].Id = sorted_ids[i];
    PlayData_SetPlayList(kPlays, 4);
    EXPECT_EQ(PlayData_FindPlayIndex(0x80000001u), 2);
    EXPECT_EQ(PlayData_FindPlayIndex(0xF0000000u), 3);
    EXPECT_EQ(PlayData_FindPlayIndex(0x00000010u), 0);
    EXPECT_EQ(PlayData_FindPlayIndex(0x80000000u), -1);
    PlayData_SetPlayList(kPlays, 0);
    EXPECT_EQ(PlayData_FindPlayIndex(0x00000010u), -1);  // an empty list finds nothing

    PLAYDATA_SOURCE source;
    std::string error;
    // Names whose hashes fall on both sides of the sign bit, in source order.
    std::string text;
    std::vector<uint32_t> ids;
    for (const char* name : {"A", "B", "C", "D", "E", "F", "G", "H"}) {
        text += std::string("play 1 ") + name + "\nend\n";
        ids.push_back(KZStringCrcConst(name));
    }
    ASSERT_TRUE(PlayDataSource_Parse(text, &source, &error)) << error;
    std::string bytes = PlayDataSource_BuildImage(source);
    std::vector<uint64_t> words((bytes.size() + 7) / 8);
    std::memcpy(words.data(), bytes.data(), bytes.size());
    auto* image = reinterpret_cast<PLAYDATA_IMAGE*>(words.data());
    ASSERT_TRUE(PlayData_RelocateImage(image, words.data(), reinterpret_cast<char*>(words.data()) + bytes.size()));
    const auto* list = reinterpret_cast<const PLAY_RECORD*>(image->Plays[0]);
    for (int i = 1; i < image->PlayCounts[0]; ++i) EXPECT_LT(list[i - 1].Id, list[i].Id);
}

TEST(PlayDataLookups, WithoutAnImageEveryLookupIsEmpty) {
    PlayData_SetCurrentImage(nullptr);
    int count = 7;
    EXPECT_EQ(FirstList(&count), nullptr);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(PlayData_GetPlay(0x00000001u), nullptr);
    EXPECT_EQ(PlayData_FindPlayIndex(1), -1);
}

TEST(PlayDataLookups, PlayKindsAndTypeNames) {
    AUTHORED_PLAYS plays;
    ASSERT_TRUE(plays.loaded()) << plays.error();
    const PLAY_RECORD* inbound = PlayData_GetPlay(
        PlayRef_Make(1, static_cast<uint32_t>(PlayData_FindPlayIndex(KZStringCrcConst("Box Inbound")))));
    const PLAY_RECORD* set = PlayData_GetPlay(
        PlayRef_Make(1, static_cast<uint32_t>(PlayData_FindPlayIndex(KZStringCrcConst("Horns Flex")))));
    ASSERT_TRUE(inbound && set);
    EXPECT_TRUE(PlayData_IsInboundPlay(inbound));
    EXPECT_FALSE(PlayData_IsInboundPlay(set));
    EXPECT_FALSE(PlayData_IsInboundPlay(nullptr));
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(set->Name)), u"Horns Flex");
    EXPECT_EQ(set->StartSpots[1][0], -650);
    EXPECT_EQ(set->StartSpots[1][1], 1150);
    EXPECT_EQ(PlayData_GetPlayTypeNameId(0), 0x2B73288Bu);
    EXPECT_EQ(PlayData_GetPlayTypeNameId(13), 0xACD55CE8u);
    EXPECT_EQ(PlayData_GetPlayTypeNameId(14), 0u);
    EXPECT_EQ(PlayData_GetPlayTypeNameId(-1), 0u);
}

// ---------------------------------------------------------------------------
// The resource handler

std::string AuthoredImage() {
    PLAYDATA_SOURCE source;
    std::string error;
    EXPECT_TRUE(PlayDataSource_ParseFile(playdata_testing::AuthoredSourcePath(), &source, &error)) << error;
    return PlayDataSource_BuildImage(source);
}

TEST(PlayDataResourceHandler, IsLinkedIntoTheGlobalListAtStartUp) {
    EXPECT_EQ(KZResource_GetGlobal()->Find(PLAYDATA_RESOURCE_TYPE), PlayData_GetHandler());
}

TEST(PlayDataResourceHandler, ALaterImageReplacesTheCurrentOneAndUnloadingClearsIt) {
    PlayData_SetCurrentImage(nullptr);
    const std::string image = AuthoredImage();
    PACKAGE first(kzresource_testing::DramOnly(), {{KZStringCrcConst("FIRST"), PLAYDATA_RESOURCE_TYPE, {image}}});
    PACKAGE second(kzresource_testing::DramOnly(), {{KZStringCrcConst("SECOND"), PLAYDATA_RESOURCE_TYPE, {image}}});
    PLAYDATARESOURCEHANDLER* handler = PlayData_GetHandler();

    ASSERT_EQ(handler->Init(first.record(0), first.header(), nullptr), 1);
    EXPECT_EQ(static_cast<const void*>(PlayData_GetCurrentImage()), first.block(0));
    first.record(0)->initialised = 1;
    ASSERT_EQ(handler->Init(second.record(0), second.header(), nullptr), 1);
    EXPECT_EQ(static_cast<const void*>(PlayData_GetCurrentImage()), second.block(0));
    ASSERT_NE(PlayData_GetPlay(0x00000011u), nullptr);
    EXPECT_EQ(reinterpret_cast<const char*>(PlayData_GetPlay(0x00000011u)) - second.block(0),
              static_cast<ptrdiff_t>(sizeof(PLAYDATA_IMAGE) + PLAYDATA_PLAY_SIZE));

    // Set up again within the same load, the image is not relocated twice.
    second.record(0)->initialised = 1;
    ASSERT_EQ(handler->Init(second.record(0), second.header(), nullptr), 1);
    const PLAY_RECORD* play = PlayData_GetPlay(0x00000001u);
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(std::u16string(reinterpret_cast<const char16_t*>(play->Name)).empty(), false);

    EXPECT_EQ(handler->Deinit(second.record(0), second.header(), nullptr), 1);
    EXPECT_EQ(PlayData_GetCurrentImage(), nullptr);  // even though the first is still loaded
    EXPECT_EQ(PlayData_GetPlay(0x00000001u), nullptr);
}

TEST(PlayDataResourceHandler, ThePrivateImageIsRelocatedButNeverCurrent) {
    PlayData_SetCurrentImage(nullptr);
    const std::string image = AuthoredImage();
    PACKAGE package(kzresource_testing::DramOnly(),
                    {{PLAYDATA_PRIVATE_NAME, PLAYDATA_RESOURCE_TYPE, {image}},
                     {KZStringCrcConst("EMPTY"), PLAYDATA_RESOURCE_TYPE, {std::nullopt}}});
    PLAYDATARESOURCEHANDLER* handler = PlayData_GetHandler();
    ASSERT_EQ(handler->Init(package.record(0), package.header(), nullptr), 1);
    EXPECT_EQ(PlayData_GetCurrentImage(), nullptr);
    const auto* header = reinterpret_cast<const PLAYDATA_IMAGE*>(package.block(0));
    EXPECT_EQ(header->Plays[0], reinterpret_cast<uint64_t>(package.block(0)) + sizeof(PLAYDATA_IMAGE));

    AUTHORED_PLAYS current;
    ASSERT_TRUE(current.loaded());
    EXPECT_EQ(handler->Deinit(package.record(0), package.header(), nullptr), 1);
    EXPECT_EQ(PlayData_GetCurrentImage(), current.image());
    // Without a data item there is nothing to set up, and the current image stays.
    EXPECT_EQ(handler->Init(package.record(1), package.header(), nullptr), 0);
    EXPECT_EQ(PlayData_GetCurrentImage(), current.image());
}

// A damaged image: what is changed in the authored one, and why it must be refused.
struct PLAYDATA_DAMAGE {
    const char* what;
    std::function<void(std::string&)> damage;
};

template <class T>
void Poke(std::string& bytes, size_t at, T value) {
    std::memcpy(&bytes[at], &value, sizeof(value));
}
template <class T>
T Peek(const std::string& bytes, size_t at) {
    T value;
    std::memcpy(&value, &bytes[at], sizeof(value));
    return value;
}
constexpr size_t kList1 = sizeof(PLAYDATA_IMAGE);  // the writer puts list 1 right behind the header

TEST(PlayDataResourceHandler, RefusesWholeAnImageWhoseLinksOrArraysLeaveItsSection) {
    const PLAYDATA_DAMAGE damages[] = {
        {"a negative count", [](std::string& b) { Poke<int32_t>(b, offsetof(PLAYDATA_IMAGE, PlayCounts) + 4, -1); }},
        {"a list longer than the section",
         [](std::string& b) { Poke<int32_t>(b, offsetof(PLAYDATA_IMAGE, PlayCounts), 1000); }},
        {"a list link past the section", [](std::string& b) { Poke<uint64_t>(b, 0, b.size() + 64); }},
        {"a list link before the section", [](std::string& b) { Poke<uint64_t>(b, 0, uint64_t(0) - 4096); }},
        {"a misaligned list", [](std::string& b) { Poke<uint64_t>(b, 0, Peek<uint64_t>(b, 0) + 4); }},
        {"a count without a list", [](std::string& b) { Poke<uint64_t>(b, offsetof(PLAYDATA_IMAGE, Plays) + 8, 0); }},
        {"list 2 over list 1",
         [](std::string& b) { Poke<uint64_t>(b, offsetof(PLAYDATA_IMAGE, Plays) + 8, kList1 - 8 + 1); }},
        {"a list over the header", [](std::string& b) { Poke<uint64_t>(b, 0, 1 + 48); }},
        {"steps past the section",
         [](std::string& b) { Poke<uint32_t>(b, kList1 + offsetof(PLAY_RECORD, StepCount), 100000); }},
        {"a name link past the section",
         [](std::string& b) { Poke<uint64_t>(b, kList1 + offsetof(PLAY_RECORD, Name), b.size()); }},
        {"a name without its terminator",
         [](std::string& b) {
             // The last name's characters run to the section's end.
             const size_t name = kList1 + offsetof(PLAY_RECORD, Name);
             const size_t target = name + Peek<uint64_t>(b, name) - 1;
             for (size_t at = target; at + 1 < b.size(); at += 2) Poke<char16_t>(b, at, u'x');
         }},
        {"a formation whose references leave the table",
         [](std::string& b) {
             const size_t formations = offsetof(PLAYDATA_IMAGE, Formations);
             const size_t table = formations + Peek<uint64_t>(b, formations) - 1;
             Poke<int32_t>(b, table + PLAYDATA_FORMATION_REFERENCE_COUNT, 6);
         }},
    };
    const std::string authored = AuthoredImage();
    for (const PLAYDATA_DAMAGE& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string bytes = authored;
        damage.damage(bytes);
        PACKAGE package(kzresource_testing::DramOnly(), {{KZStringCrcConst("BROKEN"), PLAYDATA_RESOURCE_TYPE, {bytes}}});
        AUTHORED_PLAYS current;
        ASSERT_TRUE(current.loaded());
        EXPECT_EQ(PlayData_GetHandler()->Init(package.record(0), package.header(), nullptr), 0);
        EXPECT_EQ(PlayData_GetCurrentImage(), current.image());
        EXPECT_EQ(std::memcmp(package.block(0), bytes.data(), bytes.size()), 0) << "a refused image stays unchanged";
    }
}

// ---------------------------------------------------------------------------
// The text source

TEST(PlayDataSource, RefusesTextThatDescribesNoPlayLibrary) {
    const struct {
        const char* text;
        const char* error;
    } cases[] = {
        {"move slot=1\n", "a step outside a play"},
        {"play 4 Name\nend\n", "list 1..3"},
        {"play 1 A\nmove slot=1\npath 0 0\n", "does not close with end"},
        {"play 1 A\nmove slot=7\nend\n", "slot 0..4"},
        {"play 1 A\nmove slot=1\npath 3000 0\nend\n", "point out of range"},
        {"play 1 A\npassoption passer=0\noption to=1 branch=nowhere\nend\n", "unknown label nowhere"},
        {"play 1 A\nend\nplay 1 A\nend\n", "two plays of one id"},
        {"play 1 A\nscreen kind=6 cutter=0\nend\n", "kind must be 4 or 5"},
        {"play 1 A\nfrobnicate\n", "unknown statement"},
    };
    for (const auto& c : cases) {
        PLAYDATA_SOURCE source;
        std::string error;
        EXPECT_FALSE(PlayDataSource_Parse(c.text, &source, &error)) << c.text;
        EXPECT_NE(error.find(c.error), std::string::npos) << c.text << " -> " << error;
    }
}

TEST(PlayDataSource, TheAuthoredLibraryHoldsTheListsPlaysAndSpacingTheGameReads) {
    AUTHORED_PLAYS plays;
    ASSERT_TRUE(plays.loaded()) << plays.error();
    const PLAYDATA_IMAGE* image = plays.image();
    EXPECT_EQ(image->PlayCounts[0], 2);
    EXPECT_EQ(image->PlayCounts[1], 1);
    EXPECT_EQ(image->PlayCounts[2], 1);
    EXPECT_EQ(image->ShapeCount, 1);
    EXPECT_EQ(image->ReferenceCount, 5);
    ASSERT_EQ(image->FormationCount, 1);
    EXPECT_EQ(PlayDataSource_GetPlayIds(plays.source(), PLAY_KIND_HALF_COURT),
              std::vector<uint32_t>{KZStringCrcConst("Horns Flex")});
    EXPECT_EQ(PlayDataSource_GetPlayIds(plays.source(), PLAY_KIND_INBOUND),
              std::vector<uint32_t>{KZStringCrcConst("Box Inbound")});
    const auto formation = image->Formations;
    uint32_t id = 0;
    std::memcpy(&id, reinterpret_cast<const void*>(formation), 4);
    EXPECT_EQ(id, KZStringCrcConst("5Out"));
    uint64_t first_reference = 0;
    std::memcpy(&first_reference, reinterpret_cast<const void*>(formation + PLAYDATA_FORMATION_REFERENCES), 8);
    EXPECT_EQ(first_reference, image->References);
}

}  // namespace
