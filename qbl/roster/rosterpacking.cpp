#include "qbl/roster/rosterpacking.h"

#include <cstring>

#include "kzlibrary/core/kzstring.h"

void RosterRef_Absolutise(void* field) {
    uint64_t value;
    memcpy(&value, field, sizeof value);
    if (value == 0) return;
    value += reinterpret_cast<uintptr_t>(field) - 1;
    memcpy(field, &value, sizeof value);
}

void RosterRef_Relativise(void* field) {
    uint64_t value;
    memcpy(&value, field, sizeof value);
    if (value == 0) return;
    value = value - reinterpret_cast<uintptr_t>(field) + 1;
    memcpy(field, &value, sizeof value);
}

void RosterRef_AbsolutiseRun(void* record, int offset, int count) {
    uint8_t* field = static_cast<uint8_t*>(record) + offset;
    for (int i = 0; i < count; ++i, field += 8) RosterRef_Absolutise(field);
}

void RosterRef_RelativiseRun(void* record, int offset, int count) {
    uint8_t* field = static_cast<uint8_t*>(record) + offset;
    for (int i = 0; i < count; ++i, field += 8) RosterRef_Relativise(field);
}

namespace {

// 0, 8, 24, 48 ... 128 and 352.
template <void (*RUN)(void*, int, int)>
void PlayerRuns(PLAYERDATA* player) {
    RUN(player, 0, 2);
    RUN(player, 24, 1);
    RUN(player, 48, 11);
    RUN(player, 352, 1);
}

template <void (*RUN)(void*, int, int)>
void CoachRuns(COACHDATA* coach) {
    RUN(coach, 0, 3);
    RUN(coach, 184, 3);
}

}  // namespace

void Player_AbsolutisePointers(PLAYERDATA* player) { PlayerRuns<RosterRef_AbsolutiseRun>(player); }
void Player_RelativisePointers(PLAYERDATA* player) { PlayerRuns<RosterRef_RelativiseRun>(player); }
void Coach_AbsolutisePointers(COACHDATA* coach) { CoachRuns<RosterRef_AbsolutiseRun>(coach); }
void Coach_RelativisePointers(COACHDATA* coach) { CoachRuns<RosterRef_RelativiseRun>(coach); }
void Roster_AbsolutisePointers3(void* record) { RosterRef_AbsolutiseRun(record, 0, 3); }
void Roster_RelativisePointers3(void* record) { RosterRef_RelativiseRun(record, 0, 3); }
void Roster_AbsolutisePointers2(void* record) { RosterRef_AbsolutiseRun(record, 0, 2); }
void Roster_RelativisePointers2(void* record) { RosterRef_RelativiseRun(record, 0, 2); }
void Roster_AbsolutisePointer0(void* record) { RosterRef_AbsolutiseRun(record, 0, 1); }
void Roster_RelativisePointer0(void* record) { RosterRef_RelativiseRun(record, 0, 1); }
void Roster_AbsolutisePointer8(void* record) { RosterRef_AbsolutiseRun(record, 8, 1); }
void Roster_RelativisePointer8(void* record) { RosterRef_RelativiseRun(record, 8, 1); }
void Roster_AbsolutiseBoostPool(void* pool) { RosterRef_AbsolutiseRun(pool, 0, ROSTER_BOOST_POOL_SIZE); }
void Roster_RelativiseBoostPool(void* pool) { RosterRef_RelativiseRun(pool, 0, ROSTER_BOOST_POOL_SIZE); }
void Roster_AbsolutiseModifierPool(void* pool) { RosterRef_AbsolutiseRun(pool, 0, ROSTER_MODIFIER_POOL_SIZE); }
void Roster_RelativiseModifierPool(void* pool) { RosterRef_RelativiseRun(pool, 0, ROSTER_MODIFIER_POOL_SIZE); }

namespace {

int PackedTextBytes(const kzwchar* text) { return text ? KZString_WideSizeBytes(text) : 0; }

// Copies a present text to the text cursor and points the copy's field at it.
void PackText(kzwchar** field, const kzwchar* text, uint8_t** text_cursor) {
    if (!text) {
        *field = nullptr;
        return;
    }
    int bytes = PackedTextBytes(text);
    memcpy(*text_cursor, text, static_cast<size_t>(bytes));
    *field = reinterpret_cast<kzwchar*>(*text_cursor);
    *text_cursor += bytes;
}

}  // namespace

void Player_GetPackedSize(const PLAYERDATA* player, int* record_size, int* text_size) {
    *record_size = sizeof(PLAYERDATA);
    *text_size = PackedTextBytes(player->LastName) + PackedTextBytes(player->FirstName) + PackedTextBytes(player->ThirdName);
}

void Coach_GetPackedSize(const COACHDATA* coach, int* record_size, int* text_size) {
    *record_size = coach ? static_cast<int>(sizeof(COACHDATA)) : 0;
    *text_size = coach ? PackedTextBytes(coach->NameText1) + PackedTextBytes(coach->NameText2) : 0;
}

void Body_GetPackedSize(const void* body, int* record_size) { *record_size = BODY_MEASURES_SIZE; }

void Player_Pack(const PLAYERDATA* player, uint8_t** record_cursor, uint8_t** text_cursor) {
    auto* copy = reinterpret_cast<PLAYERDATA*>(*record_cursor);
    memcpy(copy, player, sizeof(PLAYERDATA));
    PackText(&copy->LastName, player->LastName, text_cursor);
    PackText(&copy->FirstName, player->FirstName, text_cursor);
    PackText(&copy->ThirdName, player->ThirdName, text_cursor);
    for (int16_t& index : copy->StatRecordIndex) index = -1;
    *record_cursor += sizeof(PLAYERDATA);
}

void Coach_Pack(const COACHDATA* coach, uint8_t** record_cursor, uint8_t** text_cursor) {
    auto* copy = reinterpret_cast<COACHDATA*>(*record_cursor);
    memcpy(copy, coach, sizeof(COACHDATA));
    PackText(&copy->NameText1, coach->NameText1, text_cursor);
    PackText(&copy->NameText2, coach->NameText2, text_cursor);
    *record_cursor += sizeof(COACHDATA);
}

void Body_Pack(const void* body, uint8_t** cursor) {
    memcpy(*cursor, body, BODY_MEASURES_SIZE);
    *cursor += BODY_MEASURES_SIZE;
}

namespace {

void ClearRun(void* record, int offset, int count) { memset(static_cast<uint8_t*>(record) + offset, 0, 8u * count); }

}  // namespace

void Player_ClearPointers(PLAYERDATA* player) {
    PlayerRuns<ClearRun>(player);
    for (int16_t& index : player->StatRecordIndex) index = -1;
}

void Coach_SetNameTexts(COACHDATA* coach, const kzwchar* text1, const kzwchar* text2) {
    constexpr int kCapacity = 16;
    if (coach->NameText1 && text1) KZString_WideCopyN(coach->NameText1, text1, kCapacity);
    if (coach->NameText2 && text2) KZString_WideCopyN(coach->NameText2, text2, kCapacity);
}

int Roster_GetReservedCount() { return 1600; }
