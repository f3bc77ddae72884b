#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "qbl/franchise/franchisedata.h"
#include "qbl/roster/colleges.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterimage_builder.h"
#include "qbl/roster/rosterlists.h"

namespace {

struct COLLEGE_SPEC {
    int conference;
    float rating;
    int wins, losses;
};

class CollegeField : public testing::Test {
protected:
    void TearDown() override {
        Roster_Bind(nullptr);
        Franchise_ClearData();
    }
    void Bind(const std::vector<COLLEGE_SPEC>& colleges) {
        m_Builder = std::make_unique<RosterImageBuilder>();
        m_Builder->Reserve(ROSTER_TABLE_COLLEGES, static_cast<uint32_t>(colleges.size()));
        ASSERT_NE(m_Builder->Build(), nullptr);
        Roster_Bind(m_Builder->GetImage());
        for (size_t i = 0; i < colleges.size(); ++i) {
            COLLEGEDATA* college = College(static_cast<int>(i));
            College_SetConference(college, colleges[i].conference);
            college->Rating = colleges[i].rating;
            college->Wins = static_cast<uint8_t>(colleges[i].wins);
            college->Losses = static_cast<uint8_t>(colleges[i].losses);
        }
        College_BuildConferenceLists();
    }
    COLLEGEDATA* College(int i) { return Roster_GetCollegeByIndex(i); }
    int CountInBracket() {
        int count = 0;
        for (int r = 0; r < COLLEGE_BRACKET_REGIONS; ++r)
            for (int s = 0; s < COLLEGE_BRACKET_SLOTS; ++s) count += CollegeBracket_GetCollege(r, s) != nullptr;
        return count;
    }
    bool InBracket(const COLLEGEDATA* college) {
        for (int r = 0; r < COLLEGE_BRACKET_REGIONS; ++r)
            for (int s = 0; s < COLLEGE_BRACKET_SLOTS; ++s)
                if (CollegeBracket_GetCollege(r, s) == college) return true;
        return false;
    }

    std::unique_ptr<RosterImageBuilder> m_Builder;
};

TEST(CollegeScore, WinShareAndRatingAndNoGames) {
    COLLEGEDATA college = {};
    college.Rating = 0.5f;
    EXPECT_FLOAT_EQ(College_GetScore(&college), 0.325f);  // no games: no win share, no 0/0
    college.Wins = 3;
    college.Losses = 1;
    EXPECT_FLOAT_EQ(College_GetScore(&college), 0.75f * 0.35f + 0.325f);
}

TEST(CollegeScore, ConferencePredicatesAndVisibility) {
    COLLEGEDATA college = {};
    College_SetConference(&college, 32);
    EXPECT_TRUE(College_IsInPlayingConference(&college));
    College_SetConference(&college, 33);
    EXPECT_FALSE(College_IsInPlayingConference(&college));
    College_SetConference(&college, 34);
    EXPECT_TRUE(College_IsInConference34(&college));
    EXPECT_FALSE(College_IsInPlayingConference(nullptr));
    college.IdWord = 3u << 26;
    EXPECT_FALSE(College_IsUsable(&college));
    college.IdWord = 2u << 26;
    EXPECT_TRUE(College_IsUsable(&college));
}

TEST_F(CollegeField, ConferenceListsKeepRosterOrder) {
    Bind({{5, 0, 0, 0}, {0, 0, 0, 0}, {5, 0, 0, 0}, {33, 0, 0, 0}});
    EXPECT_EQ(Conference_GetCollege(5, 0), College(0));
    EXPECT_EQ(Conference_GetCollege(5, 1), College(2));
    EXPECT_EQ(Conference_GetCollege(5, 2), nullptr);
    EXPECT_EQ(Conference_GetCollege(0, 0), nullptr);   // conferences 0 and 33 take no part
    EXPECT_EQ(Conference_GetCollege(33, 0), nullptr);
}

TEST_F(CollegeField, AConferenceHoldsSixteenCollegesAndNoMore) {
    std::vector<COLLEGE_SPEC> colleges = {{8, 0.5f, 0, 0}};
    colleges.insert(colleges.end(), 18, COLLEGE_SPEC{7, 0.5f, 0, 0});
    Bind(colleges);
    EXPECT_EQ(Conference_GetCollege(7, 15), College(16));
    EXPECT_EQ(Conference_GetCollege(7, 16), nullptr);
    // Conference 7's extra colleges do not spill into the next block.
    EXPECT_EQ(Conference_GetCollege(8, 0), College(0));
    EXPECT_EQ(Conference_GetCollege(8, 1), nullptr);
}

TEST_F(CollegeField, TwentyOneChampionsLeaveFortySevenAtLargePlaces) {
    // 60 at-large colleges of conferences without automatic bids, rising in
    // strength; conference 15 (eight examined) with a strong ninth college;
    // conference 1's only college scores nothing.
    std::vector<COLLEGE_SPEC> colleges;
    const int at_large_conferences[] = {2, 3, 4, 6, 7, 10};
    for (int i = 0; i < 60; ++i) colleges.push_back({at_large_conferences[i % 6], 0.2f + 0.01f * i, 0, 0});
    for (int i = 0; i < 8; ++i) colleges.push_back({15, 0.1f + 0.01f * i, 0, 0});
    colleges.push_back({15, 0.99f, 0, 0});
    colleges.push_back({1, 0.0f, 0, 0});
    Bind(colleges);
    uint8_t* block = College_BuildTournamentField();
    EXPECT_EQ(block, Franchise_GetData());
    EXPECT_EQ(block[FRANCHISE_COLLEGE_FLAGS] & 1, 1);

    // 47 at-large colleges and one champion; 20 automatic entries are empty.
    EXPECT_EQ(CountInBracket(), 48);
    EXPECT_TRUE(InBracket(College(59)));
    EXPECT_TRUE(InBracket(College(13)));
    EXPECT_FALSE(InBracket(College(12)));
    EXPECT_TRUE(InBracket(College(67)));   // conference 15's champion among the eight examined
    EXPECT_FALSE(InBracket(College(68)));  // not its champion: no place however strong
    EXPECT_FALSE(InBracket(College(69)));

    // The best four fill seed line 0, slot 2 of each region.
    for (int r = 0; r < 4; ++r) EXPECT_EQ(CollegeBracket_GetCollege(r, 2), College(59 - r)) << r;
    EXPECT_EQ(CollegeBracket_GetCollege(0, 10), College(55));
}

TEST_F(CollegeField, EqualScoresKeepRosterOrderAndWeakestTakeTheOpeningGame) {
    std::vector<COLLEGE_SPEC> colleges;
    for (int i = 0; i < 47; ++i) colleges.push_back({2, 0.9f - 0.01f * i, 0, 0});
    colleges[1].rating = colleges[0].rating;
    // 21 champions, each alone in its conference and weaker than every at-large college.
    int champion = 0;
    for (int c = 1; c <= 32; ++c)
        if (Conference_GetDescriptor(c)->BidKind == COLLEGE_BID_AUTOMATIC)
            colleges.push_back({c, 0.3f - 0.01f * champion++, 0, 0});
    ASSERT_EQ(champion, 21);
    Bind(colleges);
    College_BuildTournamentField();
    EXPECT_EQ(CountInBracket(), COLLEGE_FIELD_SIZE);
    EXPECT_EQ(CollegeBracket_GetCollege(0, 2), College(0));
    EXPECT_EQ(CollegeBracket_GetCollege(1, 2), College(1));
    // Field positions 64-67 (the weakest four) are seed line 16: slot 1.
    for (int r = 0; r < 4; ++r) EXPECT_EQ(CollegeBracket_GetCollege(r, 1), College(47 + 17 + r)) << r;
}

}  // namespace
