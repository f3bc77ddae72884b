#include "qbl/roster/colleges.h"

#include <cstring>

#include "qbl/franchise/franchisedata.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr int kFirstPlayingConference = 1;
constexpr int kLastPlayingConference = 32;

// Bid kind and examined count of each conference; the college season's own
// words are filled by its rules.
constexpr CONFERENCE_DESCRIPTOR kConferences[COLLEGE_CONFERENCE_COUNT] = {
    {3, 0, {}, 0}, {2, 9, {}, 0},  {0, 10, {}, 0}, {1, 13, {}, 0}, {0, 15, {}, 0}, {2, 10, {}, 0},
    {0, 10, {}, 0}, {0, 10, {}, 0}, {2, 11, {}, 0}, {2, 12, {}, 0}, {0, 12, {}, 0}, {2, 9, {}, 0},
    {2, 9, {}, 0}, {2, 16, {}, 0}, {2, 9, {}, 0},  {2, 8, {}, 0},  {2, 11, {}, 0}, {2, 12, {}, 0},
    {2, 13, {}, 0}, {1, 10, {}, 0}, {1, 11, {}, 0}, {2, 10, {}, 0}, {2, 12, {}, 0}, {0, 12, {}, 0},
    {2, 10, {}, 0}, {0, 14, {}, 0}, {2, 11, {}, 0}, {2, 14, {}, 0}, {2, 10, {}, 0}, {2, 8, {}, 0},
    {2, 10, {}, 0}, {1, 10, {}, 0}, {2, 9, {}, 0},  {2, 0, {}, 0},  {0, 0, {}, 0},  {2, 0, {}, 0},
};

// Bracket slot of each seed line: line 0 (the four best) meets the winner of
// the opening game of slots 0 and 1 (lines 15 and 16).
constexpr int kSeedLineSlot[17] = {2, 10, 14, 6, 8, 16, 12, 4, 5, 13, 17, 9, 7, 15, 11, 0, 1};

struct FIELD_ENTRY {
    COLLEGEDATA* college;
    float score;
};

COLLEGEDATA** ConferenceSlots(int conference) {
    return reinterpret_cast<COLLEGEDATA**>(Franchise_GetData() + FRANCHISE_CONFERENCE_BLOCKS +
                                           conference * FRANCHISE_CONFERENCE_BLOCK_SIZE);
}
COLLEGEDATA** BracketRegion(int region) {
    return reinterpret_cast<COLLEGEDATA**>(Franchise_GetData() + FRANCHISE_COLLEGE_BRACKET) +
           region * COLLEGE_BRACKET_SLOTS;
}

bool IsPlayingConference(int conference) {
    return conference >= kFirstPlayingConference && conference <= kLastPlayingConference;
}

// Moves entry i up while it scores strictly more than the one before it, so
// equal scores keep their order of arrival.
void MoveUp(FIELD_ENTRY* list, int i) {
    for (; i > 0 && list[i].score > list[i - 1].score; --i) {
        FIELD_ENTRY held = list[i - 1];
        list[i - 1] = list[i];
        list[i] = held;
    }
}

// The champion among the conference's first examined colleges; an empty
// entry when none scores above 0.
FIELD_ENTRY FindChampion(int conference) {
    FIELD_ENTRY best = {nullptr, 0.0f};
    int examined = kConferences[conference].ExaminedCount;
    for (int n = 0; n < examined && n < COLLEGE_CONFERENCE_SLOTS; ++n) {
        COLLEGEDATA* college = Conference_GetCollege(conference, n);
        if (!college) continue;
        float score = College_GetScore(college);
        if (score > best.score) best = {college, score};
    }
    return best;
}

// Inserts into a list kept sorted and at most `capacity` long.
void InsertAtLarge(FIELD_ENTRY* list, int* count, int capacity, FIELD_ENTRY entry) {
    if (capacity <= 0) return;
    if (*count < capacity) {
        list[*count] = entry;
        MoveUp(list, (*count)++);
    } else if (entry.score > list[capacity - 1].score) {
        list[capacity - 1] = entry;  // the last kept entry drops out
        MoveUp(list, capacity - 1);
    }
}

}  // namespace

const CONFERENCE_DESCRIPTOR* Conference_GetDescriptor(int conference) {
    return conference >= 0 && conference < COLLEGE_CONFERENCE_COUNT ? &kConferences[conference] : nullptr;
}

int College_GetConference(const COLLEGEDATA* college) {
    return college ? Bits_GetSigned(college->ScheduleWord, 0, 7) : -1;
}
void College_SetConference(COLLEGEDATA* college, int conference) {
    if (college) Bits_Set(&college->ScheduleWord, 0, 7, static_cast<uint32_t>(conference));
}

float College_GetScore(const COLLEGEDATA* college) {
    int games = college->Wins + college->Losses;
    // A college without games has no win share rather than 0/0.
    float win_share = games ? static_cast<float>(college->Wins) / static_cast<float>(games) : 0.0f;
    return win_share * 0.35f + college->Rating * 0.65f;
}

bool College_IsInPlayingConference(const COLLEGEDATA* college) {
    return college && IsPlayingConference(College_GetConference(college));
}
bool College_IsInConference34(const COLLEGEDATA* college) { return college && College_GetConference(college) == 34; }

COLLEGEDATA* Conference_GetCollege(int conference, int n) {
    if (conference < 0 || conference >= COLLEGE_CONFERENCE_COUNT || n < 0 || n >= COLLEGE_CONFERENCE_SLOTS)
        return nullptr;
    return ConferenceSlots(conference)[n];
}

COLLEGEDATA* CollegeBracket_GetCollege(int region, int slot) {
    if (region < 0 || region >= COLLEGE_BRACKET_REGIONS || slot < 0 || slot >= COLLEGE_BRACKET_SLOTS) return nullptr;
    return BracketRegion(region)[slot];
}

int CollegeBracket_GetSlotOfSeedLine(int line) { return line >= 0 && line < 17 ? kSeedLineSlot[line] : -1; }

void College_BuildConferenceLists() {
    int filled[COLLEGE_CONFERENCE_COUNT] = {};
    for (int c = 0; c < COLLEGE_CONFERENCE_COUNT; ++c)
        memset(ConferenceSlots(c), 0, COLLEGE_CONFERENCE_SLOTS * sizeof(COLLEGEDATA*));
    for (uint32_t i = 0; i < Roster_GetCollegeCount(); ++i) {
        COLLEGEDATA* college = Roster_GetCollegeByIndex(i);
        int conference = College_GetConference(college);
        // A conference block holds 16 colleges; any further ones are left out.
        if (!IsPlayingConference(conference) || filled[conference] >= COLLEGE_CONFERENCE_SLOTS) continue;
        ConferenceSlots(conference)[filled[conference]++] = college;
    }
}

uint8_t* College_BuildTournamentField() {
    FIELD_ENTRY automatic[COLLEGE_CONFERENCE_COUNT];
    int automatic_count = 0;
    for (int c = kFirstPlayingConference; c <= kLastPlayingConference; ++c)
        if (kConferences[c].BidKind == COLLEGE_BID_AUTOMATIC) automatic[automatic_count++] = FindChampion(c);

    FIELD_ENTRY field[COLLEGE_FIELD_SIZE + COLLEGE_CONFERENCE_COUNT] = {};
    int count = 0;
    int at_large_places = COLLEGE_FIELD_SIZE - automatic_count;
    for (uint32_t i = 0; i < Roster_GetCollegeCount(); ++i) {
        COLLEGEDATA* college = Roster_GetCollegeByIndex(i);
        int conference = College_GetConference(college);
        if (!IsPlayingConference(conference) || kConferences[conference].BidKind == COLLEGE_BID_AUTOMATIC) continue;
        InsertAtLarge(field, &count, at_large_places, {college, College_GetScore(college)});
    }
    for (int i = 0; i < automatic_count; ++i) {
        field[count] = automatic[i];
        MoveUp(field, count++);
    }

    for (int r = 0; r < COLLEGE_BRACKET_REGIONS; ++r)
        memset(BracketRegion(r), 0, COLLEGE_BRACKET_SLOTS * sizeof(COLLEGEDATA*));
    for (int i = 0; i < count && i < COLLEGE_FIELD_SIZE; ++i)
        BracketRegion(i % COLLEGE_BRACKET_REGIONS)[kSeedLineSlot[i / COLLEGE_BRACKET_REGIONS]] = field[i].college;

    uint32_t flags;
    uint8_t* block = Franchise_GetData();
    memcpy(&flags, block + FRANCHISE_COLLEGE_FLAGS, sizeof flags);
    flags |= FRANCHISE_COLLEGE_FIELD_BUILT;
    memcpy(block + FRANCHISE_COLLEGE_FLAGS, &flags, sizeof flags);
    return block;
}
