#include "basketball/ai/rhythm/rhythm.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <initializer_list>
#include <utility>

#include "basketball/ai/ai_actor_iterator.h"
#include "basketball/ai/ai_attribute_terms.h"
#include "basketball/ai/ai_player.h"
#include "basketball/ai/ai_qbl_actor.h"
#include "kzlibrary/report/kzdebugmessage.h"
#include "qbl/roster/ratings.h"

namespace {

int32_t g_RhythmSwitch = 1;

// Channel 1 and channel 2 coefficients of each event kind (channel 0 is 0).
constexpr float kRhythmCoefficients[RHYTHM_EVENT_KINDS][2] = {
    {0, 0},       {1.6f, 0},    {1.2f, 0},    {2.5f, 0},      {1.5f, 0},      {-3.5f, 0},   {9, 0},
    {6.5f, 0},    {0, -17.5f},  {0, -10},     {7.5f, 0},      {2.5f, 0},      {2, 0},       {0, 20},
    {0, 18},      {2, 0},       {0, -20},     {0, 6},         {0, -15},       {-9, 0},      {0, -12},
    {0, 5},       {1, 1},       {0, 9.5f},    {-6.5f, 0},     {1.7f, 0},      {3.5f, 0},    {10.5f, 0},
    {14, 0},      {3, 0},       {-0.5f, 0},   {0, 0},         {-4, 0},        {-6, 0},      {-6, 0},
    {1, 0},       {-3, 0},      {30, 30},     {25, 25},       {23.5f, 25},    {-5.5f, 0},   {-6, -6},
    {-7.5f, 0},   {0, -5},      {-7, 0},      {-5, -5},       {-12.5f, -12.5f}, {20, 20},   {20, 20},
    {15, 15},     {18, 17.5f},  {4.5f, 3},    {12.5f, 50},    {-3, 0},        {0, 7.5f},    {30, 30},
    {15, 15},     {1, 1},       {2, 6.5f},    {7.5f, 0},      {6.5f, 5},      {-4.5f, 0},   {0.3f, 0},
    {-1.5f, -1},  {1.2f, 0},    {0.8f, 0},    {0, 17.5f},     {0, 12.5f},     {-1.5f, -1.5f}, {-2, -2},
    {1, 1},       {1, 1},       {-1.5f, -1.5f}, {-2, -2},     {1.5f, 1.5f},   {1, 1},       {1, 1},
    {0.3f, 0.3f}, {0.2f, 0.2f}, {-0.3f, -0.5f}, {-0.5f, -1},  {-9, 0},        {-7, -6.5f},  {5, 5},
};

constexpr float kRhythmRising[RHYTHM_LEVELS] = {-FLT_MAX, -65.0f, -40.0f, 45.0f, 70.0f};
constexpr float kRhythmFalling[RHYTHM_LEVELS] = {-70.0f, -45.0f, 40.0f, 65.0f, FLT_MAX};

// The adjustment of each level at ratings 0 and 99.
struct RHYTHM_CURVE {
    float at_zero, at_top;
};
constexpr RHYTHM_CURVE kRhythmCurves[RHYTHM_LEVELS] = {{-10, -4}, {-5, -2}, {0, 0}, {2, 5}, {4, 10}};


bool RhythmIsChannel(int32_t channel) { return channel >= 0 && channel < RHYTHM_CHANNELS; }

bool RhythmInList(int32_t attribute, std::initializer_list<int32_t> singles,
                  std::initializer_list<std::pair<int32_t, int32_t>> ranges) {
    for (int32_t single : singles) {
        if (attribute == single) return true;
    }
    for (const auto& [low, high] : ranges) {
        if (attribute >= low && attribute <= high) return true;
    }
    return false;
}

const AI_PLAYER* RhythmActorOf(const PLAYERDATA* record) {
    if (!record) return nullptr;
    AI_ACTOR_ITERATOR it{};
    for (AI_QBL_ACTOR* actor = it.First(); actor; actor = it.Next()) {
        const AI_PLAYER* player = KZ_Cast<AI_PLAYER>(actor);
        if (player && player->roster_record == record) return player;
    }
    return nullptr;
}

}  // namespace

float Rhythm_GetLevelCurveValue(int32_t level, float rating) {
    const RHYTHM_CURVE& curve = kRhythmCurves[std::clamp(level, 0, RHYTHM_LEVELS - 1)];
    const float t = std::clamp(rating / 99.0f, 0.0f, 1.0f);
    return curve.at_zero + (curve.at_top - curve.at_zero) * t;
}

void Rhythm_SetSwitch(int32_t on) { g_RhythmSwitch = on; }
int32_t Rhythm_GetSwitch() { return g_RhythmSwitch; }

int32_t Rhythm_GetLevel(const PLAYERDATA* record, int32_t channel) {
    if (!g_RhythmSwitch || !RhythmIsChannel(channel)) return RHYTHM_NEUTRAL_LEVEL;
    const AI_PLAYER* player = RhythmActorOf(record);
    return player ? player->rhythm_levels[channel] : RHYTHM_NEUTRAL_LEVEL;
}

float Rhythm_GetValue(const AI_PLAYER* player, int32_t channel) {
    return player && RhythmIsChannel(channel) ? player->rhythm_values[channel] : 0.0f;
}

float Rhythm_GetEventCoefficient(int32_t kind, int32_t channel) {
    if (kind < 0 || kind >= RHYTHM_EVENT_KINDS || channel <= 0 || channel >= RHYTHM_CHANNELS) return 0.0f;
    return kRhythmCoefficients[kind][channel - 1];
}

float Rhythm_GetZoneBound(int32_t level, int32_t reference_level) {
    const int32_t n = std::clamp(level, 0, RHYTHM_LEVELS - 1);
    return reference_level > level ? kRhythmFalling[n] : kRhythmRising[n];
}

int32_t Rhythm_GetAttributeChannel(int32_t attribute) {
    if (RhythmInList(attribute, {17, 84, 86}, {{0, 15}, {38, 40}, {59, 64}, {69, 80}})) return 1;
    if (RhythmInList(attribute, {18}, {{20, 28}})) return 2;
    return 0;
}

int32_t Rhythm_GetRawRatingUsingConsistency(const PLAYERDATA* record, int32_t attribute) {
    if (!record) return 0;
    const int32_t c1 = Player_GetAttribute40(record);
    const int32_t c2 = Player_GetAttribute24(record);
    if (RhythmInList(attribute, {17, 29, 30, 84, 86}, {{0, 15}, {38, 40}, {59, 64}, {69, 80}})) return c1;
    if (RhythmInList(attribute, {16, 18}, {{20, 28}})) return c2;
    if (RhythmInList(attribute, {19, 37, 41, 57, 133}, {{31, 35}})) {
        return static_cast<int32_t>(std::nearbyint(static_cast<float>(c1 + c2) / 2.0f));
    }
    if (Rhythm_GetAttributeChannel(attribute) != 0) {
        KZReport_Printf(KZREPORT_CHANNEL_DEBUG,
                        u"An attribute was assigned a zone, but hasn't been addressed in this switch-case\n");
    }
    return 0;
}

// A cold player with high consistency loses less; a hot player with a high
// attribute 41 gains more.
float Rhythm_GetAttributeAdjust(const AI_PLAYER* player, int32_t attribute) {
    if (!g_RhythmSwitch || !player) return 0.0f;
    const int32_t channel = Rhythm_GetAttributeChannel(attribute);
    const int32_t level = std::clamp(player->rhythm_levels[channel], 0, RHYTHM_LEVELS - 1);
    if (level == RHYTHM_NEUTRAL_LEVEL) return 0.0f;
    const int32_t rating = level < RHYTHM_NEUTRAL_LEVEL
                               ? Rhythm_GetRawRatingUsingConsistency(player->roster_record, attribute)
                               : Player_GetAttribute41(player->roster_record);
    return Rhythm_GetLevelCurveValue(level, static_cast<float>(rating));
}

float AI_GetRhythmTerm(const AI_PLAYER* player, int32_t attribute, float /*value*/) {
    return Rhythm_GetAttributeAdjust(player, attribute);
}
