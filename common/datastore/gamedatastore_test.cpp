#include "common/datastore/gamedatastore.h"

#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>

#include "common/main/loadingthread.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/file/kzfile_testing.h"
#include "kzlibrary/resource/kzcontextmanager.h"
#include "kzlibrary/resource/kzpackagewriter.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "kzlibrary/resource/kzstaticcontext.h"
#include "qbl/gamemodes/gamesetup.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rostergen_testing.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

constexpr uint32_t kLeagueSeed = 5;

// The generated league in its stored form, as the build writes it.
std::string StoredLeague() {
    RosterImageBuilder builder;
    ROSTER_DATABASE* image = RosterGen_BuildLeague(&builder, kLeagueSeed);
    if (!image) return {};
    RosterImage_MakeRelative(image);
    return std::string(reinterpret_cast<const char*>(image), builder.GetUsedSize());
}

// A roster package around the image bytes: one raw data record of the type given.
std::string RosterPackage(const std::string& image, const char* name = "ROSTER_DATA", const char* type = "RDAT") {
    KZPACKAGEWRITER_PACKAGE package{{{KZRESOURCE_SECTION::DRAM, KZRESOURCE_SECTION::DRAM, 16, false}}, {}};
    package.records.push_back({KZStringCrcConst(name), KZStringCrcConst(type), {KZPackageWriter_RawDataBlock(image)}});
    std::string bytes;
    KZPackageWriter_Write(package, &bytes);
    return bytes;
}

class GameDataStoreRoster : public ::testing::Test {
protected:
    GameDataStoreRoster() : current_("GDS:") {
        KZResource_GetGlobal()->boot_time_init.Init();
        LoadingThread_Get()->Init();
    }
    ~GameDataStoreRoster() override {
        store_.Reset();
        // The process's reading thread must not outlive this case's file device.
        LoadingThread_Get()->Stop();
    }
    kzfile_testing::CURRENT_DEVICE current_;
    GAMEDATASTORE store_;
};

TEST_F(GameDataStoreRoster, WithoutARosterFileTheLoadFailsCleanly) {
    ASSERT_TRUE(store_.LoadRoster("roster.iff", true));
    EXPECT_FALSE(store_.FinalizeRosterLoad());
    EXPECT_EQ(store_.GetRosterLoadResult(), KZCONTEXTMANAGER_RESULT_FAILED);
    EXPECT_EQ(store_.GetRosterState(), GAMEDATASTORE::ROSTER_NONE);
    EXPECT_EQ(store_.GetRosterError(), GAMEDATASTORE_ROSTER_PACKAGE_MISSING);
    EXPECT_STREQ(store_.GetRosterErrorText(), "roster.iff: the package cannot be read");
    EXPECT_EQ(store_.GetRosterDatabase(), nullptr);
    EXPECT_TRUE(LoadingThread_Get()->IsIdle());
}

TEST_F(GameDataStoreRoster, ALoadedRosterIsCopiedCheckedBoundAndGetsItsDefaultTeams) {
    const std::string stored = StoredLeague();
    ASSERT_FALSE(stored.empty());
    current_.device.files["roster.iff"] = RosterPackage(stored);
    GameMode_SetHomeTeam(nullptr);
    GameMode_SetAwayTeam(nullptr);
    ASSERT_TRUE(store_.LoadRoster("roster.iff", false));
    EXPECT_EQ(store_.GetRosterState(), GAMEDATASTORE::ROSTER_LOADING);
    EXPECT_FALSE(store_.LoadRoster("roster.iff", false));  // one load at a time
    ASSERT_TRUE(store_.FinalizeRosterLoad()) << store_.GetRosterErrorText();  // waits for the pending load
    EXPECT_EQ(store_.GetRosterState(), GAMEDATASTORE::ROSTER_BOUND);
    EXPECT_STREQ(store_.GetRosterErrorText(), "bound");
    ROSTER_DATABASE* bound = store_.GetRosterDatabase();
    ASSERT_NE(bound, nullptr);
    EXPECT_EQ(Roster_GetDatabase(), bound);
    // The same league built afresh: every player id answers the record the generator made.
    ExpectBoundRosterIsTheGeneratedLeague(kLeagueSeed);
    EXPECT_EQ(GameDataStore_GetRosterDatabase(), nullptr) << "the process's store is not this one";

    store_.Reset();
    EXPECT_EQ(store_.GetRosterState(), GAMEDATASTORE::ROSTER_NONE);
    EXPECT_EQ(Roster_GetDatabase(), nullptr);
}

// Every broken package is reported by name, binds nothing and keeps the
// roster bound before it.
TEST_F(GameDataStoreRoster, ABrokenRosterPackageIsRefusedByNameAndKeepsTheBoundRoster) {
    const std::string stored = StoredLeague();
    ASSERT_GT(stored.size(), 4096u);
    std::string overrun = stored;
    {
        // The team table claims more records than the image holds.
        ROSTER_DATABASE header;
        std::memcpy(&header, overrun.data(), sizeof header);
        header.Tables[ROSTER_TABLE_TEAMS - 1].Count = 60000;
        std::memcpy(overrun.data(), &header, sizeof header);
    }
    const std::string whole = RosterPackage(stored);
    struct CASE {
        const char* name;
        std::string package;
        GAMEDATASTORE_ROSTER_ERROR error;
        const char* text;
    } cases[] = {
        {"package cut short", whole.substr(0, whole.size() / 2), GAMEDATASTORE_ROSTER_PACKAGE_MISSING,
         "roster.iff: the package cannot be read"},
        {"wrong resource type", RosterPackage(stored, "ROSTER_DATA", "TEXT"), GAMEDATASTORE_ROSTER_RESOURCE_MISSING,
         "roster.iff: it holds no ROSTER_DATA resource"},
        {"no roster resource", RosterPackage(stored, "SOMETHING_ELSE"), GAMEDATASTORE_ROSTER_RESOURCE_MISSING,
         "roster.iff: it holds no ROSTER_DATA resource"},
        {"image cut short", RosterPackage(stored.substr(0, 500)), GAMEDATASTORE_ROSTER_IMAGE_REFUSED,
         "roster.iff: the image is shorter than its header"},
        {"table overruns the image", RosterPackage(overrun), GAMEDATASTORE_ROSTER_IMAGE_REFUSED,
         "roster.iff: a table reaches outside the image"},
    };
    current_.device.files["roster.iff"] = whole;
    ASSERT_TRUE(store_.LoadRoster("roster.iff", true));
    ASSERT_TRUE(store_.FinalizeRosterLoad());
    ROSTER_DATABASE* bound = store_.GetRosterDatabase();
    const uint32_t players = Roster_GetPlayerCount();
    for (const CASE& c : cases) {
        current_.device.files["roster.iff"] = c.package;
        ASSERT_TRUE(store_.LoadRoster("roster.iff", true)) << c.name;
        EXPECT_FALSE(store_.FinalizeRosterLoad()) << c.name;
        EXPECT_EQ(store_.GetRosterError(), c.error) << c.name;
        EXPECT_STREQ(store_.GetRosterErrorText(), c.text) << c.name;
        EXPECT_EQ(store_.GetRosterDatabase(), bound) << c.name;
        EXPECT_EQ(Roster_GetDatabase(), bound) << c.name;
        EXPECT_EQ(Roster_GetPlayerCount(), players) << c.name;
        EXPECT_TRUE(LoadingThread_Get()->IsIdle()) << c.name;
    }
}

TEST(GameDataStore, BadPackageNamesAreRefused) {
    GAMEDATASTORE store;
    EXPECT_FALSE(store.LoadRoster(nullptr, true));
    EXPECT_FALSE(store.LoadRoster("", true));
    EXPECT_FALSE(store.FinalizeRosterLoad());
    EXPECT_FALSE(Roster_IsReady());
}

TEST(GameDataStore, TheScreenLockNestsAndNeverGoesBelowZero) {
    GAMEDATASTORE store;
    store.LeaveLock();
    EXPECT_EQ(store.GetLockDepth(), 0);
    store.EnterLock();
    store.EnterLock();
    store.LeaveLock();
    EXPECT_EQ(store.GetLockDepth(), 1);
    EXPECT_FALSE(store.IsWriting());
}

TEST(GameDataStore, IdleTimeCountsOnlyInAFranchise) {
    GAMEDATASTORE store;
    store.UpdateIdleTime(1.0f, 0);
    store.UpdateIdleTime(0.5f, 1);
    store.UpdateIdleTime(std::numeric_limits<float>::quiet_NaN(), 1);
    store.UpdateIdleTime(-2.0f, 1);
    store.UpdateIdleTime(1.0f, 2);
    EXPECT_DOUBLE_EQ(store.GetIdleTime(), 0.5);
}

}  // namespace
