// Lookups on the current play data: the image the last play-data package
// made current (see playdata_resource.h). All run on the main thread.
//
// A play reference (PLAY_REF) packs a call: bits 0-3 the call kind (signed:
// 1..3 a play of play list 1..3, 4 a call with no record, 5 a focus call,
// 6 a team action, 7 a defensive call, 0 nothing, negative none), bits 4-19
// the index, bits 20-22 the focus player's slot, 23-25 the second player's,
// 26-28 the inbounder's.
#pragma once

#include <cstdint>

struct PLAY_RECORD;
struct PLAYDATA_IMAGE;

constexpr uint32_t PLAY_REF_KIND_BITS = 0xFu;
constexpr int PLAY_REF_INDEX_SHIFT = 4;
constexpr uint32_t PLAY_REF_INDEX_MASK = 0xFFFFu;
constexpr uint32_t PLAY_REF_LIST1 = 1;

// PLAY_INFO: bits of a play record's info word.
constexpr int PLAY_INFO_FOCUS_SHIFT = 0;
constexpr int PLAY_INFO_SECOND_SHIFT = 3;
constexpr int PLAY_INFO_HOLDER_SHIFT = 6;
constexpr int PLAY_INFO_KIND_SHIFT = 9;
constexpr int PLAY_INFO_TYPE_SHIFT = 12;
constexpr int PLAY_INFO_SLOTS_SHIFT = 16;
constexpr uint32_t PLAY_KIND_HALF_COURT = 0;
constexpr uint32_t PLAY_KIND_INBOUND = 4;
constexpr uint32_t PLAY_KIND_INBOUND_OTHER = 5;

inline int PlayRef_GetKind(uint32_t reference) {
    const int kind = static_cast<int>(reference & PLAY_REF_KIND_BITS);
    return kind >= 8 ? kind - 16 : kind;
}
inline uint32_t PlayRef_GetIndex(uint32_t reference) {
    return (reference >> PLAY_REF_INDEX_SHIFT) & PLAY_REF_INDEX_MASK;
}
inline uint32_t PlayRef_Make(int kind, uint32_t index) {
    return ((index & PLAY_REF_INDEX_MASK) << PLAY_REF_INDEX_SHIFT) | (static_cast<uint32_t>(kind) & PLAY_REF_KIND_BITS);
}

// The current image; null until a play-data package is set up.
const PLAYDATA_IMAGE* PlayData_GetCurrentImage();
void PlayData_SetCurrentImage(const PLAYDATA_IMAGE* image);

// The record a reference of kind 1..3 names; null for every other kind, for
// an index beyond its list and while no image is current.
const PLAY_RECORD* PlayData_GetPlay(uint32_t reference);
// Index of the id in play list 1 (sorted by id, unsigned), -1 when absent.
int PlayData_FindPlayIndex(uint32_t id);
// Play list 1 (null, 0 while no image is current).
void PlayData_GetFirstList(const PLAY_RECORD** records, int* count);
// Text id of a play type's display name (0 for types without one).
uint32_t PlayData_GetPlayTypeNameId(int type);
bool PlayData_IsInboundPlay(const PLAY_RECORD* play);
