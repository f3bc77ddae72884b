#include "basketball/ai/playdata.h"

#include "basketball/ai/playdata_resource.h"
#include "qbl/coaching/playdata.h"

namespace {

const PLAYDATA_IMAGE* g_CurrentPlayData = nullptr;

constexpr uint32_t kPlayTypeNameIds[16] = {0x2B73288Bu, 0x8DA4E81Du, 0x81C9329Fu, 0xD592C5C2u,
                                           0xD468213Eu, 0xC8C0506Cu, 0xBD208C31u, 0x74487196u,
                                           0x48800F7Bu, 0xA48DC158u, 0x1FFE17A4u, 0x624A194Du,
                                           0xBF92EB75u, 0xACD55CE8u, 0u,          0u};

const PLAY_RECORD* PlayDataList(int list, int* count) {
    *count = 0;
    if (!g_CurrentPlayData || list < 0 || list >= static_cast<int>(PLAYDATA_PLAY_LISTS)) return nullptr;
    *count = g_CurrentPlayData->PlayCounts[list] > 0 ? g_CurrentPlayData->PlayCounts[list] : 0;
    return reinterpret_cast<const PLAY_RECORD*>(g_CurrentPlayData->Plays[list]);
}

}  // namespace

const PLAYDATA_IMAGE* PlayData_GetCurrentImage() { return g_CurrentPlayData; }

void PlayData_SetCurrentImage(const PLAYDATA_IMAGE* image) { g_CurrentPlayData = image; }

const PLAY_RECORD* PlayData_GetPlay(uint32_t reference) {
    const int kind = PlayRef_GetKind(reference);
    if (kind < 1 || kind > static_cast<int>(PLAYDATA_PLAY_LISTS)) return nullptr;
    int count = 0;
    const PLAY_RECORD* records = PlayDataList(kind - 1, &count);
    const uint32_t index = PlayRef_GetIndex(reference);
    return records && index < static_cast<uint32_t>(count) ? records + index : nullptr;
}

int PlayData_FindPlayIndex(uint32_t id) {
    int count = 0;
    const PLAY_RECORD* records = PlayDataList(0, &count);
    int low = 0, high = count;
    while (low < high) {
        const int probe = low + (high - low) / 2;
        if (records[probe].Id == id) return probe;
        if (id < records[probe].Id)
            high = probe;
        else
            low = probe + 1;
    }
    return -1;
}

void PlayData_GetFirstList(const PLAY_RECORD** records, int* count) {
    int found = 0;
    const PLAY_RECORD* list = PlayDataList(0, &found);
    if (records) *records = list;
    if (count) *count = found;
}

uint32_t PlayData_GetPlayTypeNameId(int type) { return type >= 0 && type < 16 ? kPlayTypeNameIds[type] : 0; }

bool PlayData_IsInboundPlay(const PLAY_RECORD* play) {
    if (!play) return false;
    const uint32_t kind = (play->Info >> PLAY_INFO_KIND_SHIFT) & 7u;
    return kind == PLAY_KIND_INBOUND || kind == PLAY_KIND_INBOUND_OTHER;
}
