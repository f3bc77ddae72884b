// Colleges by conference and the 68-college tournament field that the
// franchise seeds into a four-region bracket at the end of the college season.
#pragma once

#include <cstdint>

struct COLLEGEDATA;

constexpr int COLLEGE_CONFERENCE_COUNT = 36;
constexpr int COLLEGE_CONFERENCE_SLOTS = 16;
constexpr int COLLEGE_FIELD_SIZE = 68;
constexpr int COLLEGE_BRACKET_REGIONS = 4;
constexpr int COLLEGE_BRACKET_SLOTS = 32;
constexpr int COLLEGE_BID_AUTOMATIC = 2;

// Byte positions of the college areas in the franchise data block.
constexpr uint32_t FRANCHISE_CONFERENCE_BLOCKS = 3881608;
constexpr uint32_t FRANCHISE_CONFERENCE_BLOCK_SIZE = 136;
constexpr uint32_t FRANCHISE_COLLEGE_BRACKET = 3886504;
constexpr uint32_t FRANCHISE_COLLEGE_FLAGS = 3887580;
constexpr uint32_t FRANCHISE_COLLEGE_FIELD_BUILT = 1u;

struct CONFERENCE_DESCRIPTOR {
    int32_t BidKind;        // 2: the champion takes an automatic bid, the others none
    int32_t ExaminedCount;  // colleges looked at for the champion
    int32_t SeasonWords[4];
    float SeasonFactor;
};
const CONFERENCE_DESCRIPTOR* Conference_GetDescriptor(int conference);

int College_GetConference(const COLLEGEDATA* college);
void College_SetConference(COLLEGEDATA* college, int conference);
float College_GetScore(const COLLEGEDATA* college);
bool College_IsInPlayingConference(const COLLEGEDATA* college);
bool College_IsInConference34(const COLLEGEDATA* college);
// College_IsUsable (the player creator's test) lives with the roster lists.

// The franchise block's lists: college n of a conference, and the college in
// a bracket slot of a region (null for none).
COLLEGEDATA* Conference_GetCollege(int conference, int n);
COLLEGEDATA* CollegeBracket_GetCollege(int region, int slot);
int CollegeBracket_GetSlotOfSeedLine(int line);

void College_BuildConferenceLists();
uint8_t* College_BuildTournamentField();
