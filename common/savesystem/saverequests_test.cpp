#include "common/savesystem/saverequests.h"

#include <gtest/gtest.h>

#include <string>

#include "common/savesystem/savesystem.h"
#include "common/userdata/userprofile.h"

namespace {

std::u16string Text(const kzwchar* text) { return std::u16string(text); }

TEST(SaveRequests, EachKindTakesItsFirstPositionInTheSlotList) {
    struct Case {
        int32_t kind, slot;
    };
    for (const Case& c : {Case{1, 0}, Case{5, 1}, Case{8, 2}, Case{10, 3}, Case{7, 5}, Case{15, 6}, Case{24, 7},
                          Case{2, 8}, Case{12, 16}, Case{13, 17}, Case{3, 18}, Case{23, 19}, Case{26, 20},
                          Case{0, 21}, Case{9, 21}, Case{4, 21}, Case{27, 21}, Case{-1, 21}}) {
        EXPECT_EQ(SaveRequest_GetSlot(c.kind), c.slot) << "kind " << c.kind;
    }
}

TEST(SaveRequests, NamesCarryTheNumberAndTheKindsExtensionOnce) {
    struct Case {
        int32_t kind;
        const char16_t* default_name;
        int32_t number;
        const char16_t* display;
        const char16_t* file;
    };
    const Case cases[] = {
        {13, u"Sliders", 3, u"Sliders3", u"Sliders3.SLD"},
        {13, u"Sliders", 0, u"Sliders", u"Sliders.SLD"},
        {5, u"My League.ROS", 0, u"My League.ROS", u"My League.ROS"},
        {5, u"My League.ros", 0, u"My League.ros", u"My League.ros"},
        {5, u"v1.2 roster", 0, u"v1.2 roster", u"v1.ROS"},
        {5, u"Draft.SLD", 0, u"Draft.SLD", u"Draft.ROS"},
        {1, nullptr, 0, u"", u".STG"},
    };
    for (const Case& c : cases) {
        SAVE_REQUEST_ENTRY entry{};
        SaveRequest_BuildNames(c.kind, c.default_name, c.number, &entry);
        EXPECT_EQ(Text(entry.display_name), c.display);
        EXPECT_EQ(Text(entry.file_name), c.file);
    }
}

TEST(SaveRequests, AVeryLongNameKeepsItsExtension) {
    std::u16string long_name(100, u'x');
    SAVE_REQUEST_ENTRY entry{};
    SaveRequest_BuildNames(12, long_name.c_str(), 0, &entry);
    const std::u16string file = Text(entry.file_name);
    EXPECT_EQ(file.size(), 63u);
    EXPECT_EQ(file.substr(file.size() - 4), u".REC");
    EXPECT_EQ(Text(entry.display_name).size(), 63u);
}

TEST(SaveRequests, KindsWithoutASlotDoNothing) {
    const int32_t before = SaveManager_GetQueuedCount();
    EXPECT_EQ(SaveRequest_Prepare(0, 1, 2, 0), 0);
    EXPECT_EQ(SaveRequest_Prepare(9, 1, 2, 0), 0);
    EXPECT_EQ(SaveManager_GetQueuedCount(), before);
}

TEST(SaveRequests, PreparingFillsTheSlotAndAsksTheSaveManager) {
    EXPECT_EQ(SaveRequest_Sliders(4, 5, 3), 1);
    EXPECT_EQ(SaveManager_GetLastQueuedSlot(), 17);
    const SAVE_REQUEST_ENTRY* entry = SaveRequest_GetEntry(17);
    EXPECT_EQ(entry->status, 0);
    EXPECT_EQ(entry->first_word, 4);
    EXPECT_EQ(entry->second_word, 5);
    EXPECT_EQ(Text(entry->file_name).substr(Text(entry->file_name).size() - 5), u"3.SLD");
    // An unset word is refused by the save manager.
    EXPECT_EQ(SaveRequest_Roster(-1, 0, 0), 0);
}

TEST(SaveRequests, UserDataUsesSlotEightOnlyForTheFirstProfile) {
    UserProfile_SetPrimaryIndex(1);
    EXPECT_EQ(SaveRequest_Prepare(SAVE_KIND_USER_DATA, 1, 1, 0), 0);
    UserProfile_SetPrimaryIndex(0);
    EXPECT_EQ(SaveRequest_Prepare(SAVE_KIND_USER_DATA, 1, 1, 0), 1);
    EXPECT_EQ(SaveManager_GetLastQueuedSlot(), 8);
    // Another user's data goes to its own entry, which the save manager never queues.
    EXPECT_EQ(SaveRequest_UserData(3, 7), 0);
    EXPECT_EQ(SaveRequest_GetSecondUserEntry()->first_word, 3);
    EXPECT_EQ(Text(SaveRequest_GetSecondUserEntry()->file_name).substr(0, 1), u".");
}

TEST(SaveRequests, TheKindTableHoldsTheFixedOperations) {
    EXPECT_EQ(SaveRequest_GetKindOperation(1), &SaveRequest_Settings);
    EXPECT_EQ(SaveRequest_GetKindOperation(26), &SaveRequest_Kind26);
    EXPECT_EQ(SaveRequest_GetKindOperation(9), nullptr);
    EXPECT_STREQ(SaveKind_Get(26)->extension, "LSC");
    EXPECT_EQ(SaveKind_Get(13)->default_name_text_id, 0xFD31A6CAu);
}

}  // namespace
