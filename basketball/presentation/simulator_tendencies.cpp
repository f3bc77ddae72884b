// How the simulator's weights come from the players on the floor: lineup
// composites, the per-team tendency tables, shot-kind mixes, shot outcomes,
// positions and the box score's whole-minute correction.
#include <algorithm>
#include <cmath>
#include <iterator>

#include "basketball/ai/injurytypes.h"
#include "basketball/presentation/simulator.h"
#include "kzlibrary/system/kzrandom.h"

namespace {

// The attribute behind each entry of the injury penalty (entry k is rating slot k).
constexpr int kTendencyPenaltyAttribute[41] = {12, 15, 25, 21, 23, 17, 18, 35, 27, 14, 4,  28, 131, 37,
                                               61, 61, 74, 75, 76, 58, 106, 34, 32, 31, 135, 36, 42,
                                               43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53, 54, 55, 56};

float TendencySat(float x) { return std::clamp(x, 0.0f, 1.0f); }

float TendencyRating(const SIM_PLAYER* p, int slot) { return static_cast<float>(p->ratings[slot]); }

// pen(a) of an attribute number.
float TendencyPenaltyOf(const GAME_SIMULATOR* sim, const SIM_PLAYER* p, int attribute) {
    if (!p || p->injury == 0) return 1.0f;
    const float multiplier = AI_GetInjuryRatingFactor(p->player, static_cast<int>(p->injury), 0, attribute);
    const float effect = sim->team[p->side].injury_effect;
    return 1.0f - (1.0f - static_cast<float>(p->injury_tolerance) / 100.0f) * 2.0f * effect * (1.0f - multiplier);
}

float TendencyEff(const GAME_SIMULATOR* sim, const SIM_PLAYER* p, int slot, int attribute) {
    return TendencyPenaltyOf(sim, p, attribute) * TendencyRating(p, slot);
}

int TendencyTruncateByte(float value) { return std::clamp(static_cast<int>(value), 0, 255); }

struct TENDENCY_COMPOSITE_ROW {
    int composite;
    int slot;
    int attribute;  // -1: the raw slot without a penalty
    float weights[SIM_LINEUP_SIZE];
};

constexpr TENDENCY_COMPOSITE_ROW kTendencyCompositeRows[] = {
    {0, 0, 12, {1.25f, 1.2f, 1.0f, 0.85f, 0.8f}},   {2, 2, 25, {1.25f, 1.2f, 1.0f, 0.85f, 0.8f}},
    {3, 3, 21, {0.8f, 0.9f, 1.0f, 1.1f, 1.2f}},     {4, 4, 23, {1, 1, 1, 1, 1}},
    {7, 7, 35, {1, 1, 1, 1, 1}},                    {8, 8, -1, {1, 1, 1, 1, 1}},
    {9, 9, -1, {1, 1, 1, 1, 1}},                    {10, 10, 4, {0.8f, 0.85f, 0.95f, 1.15f, 1.25f}},
    {11, 11, 28, {0.8f, 0.85f, 0.95f, 1.15f, 1.25f}}, {12, 12, -1, {1, 1, 1, 1, 1}},
    {13, 13, 37, {1, 1, 1, 1, 1}},                  {14, 14, -1, {1, 1, 1, 1, 1}},
    {15, 15, 32, {1.15f, 1.15f, 1.0f, 0.9f, 0.8f}}, {16, 16, 31, {1.15f, 1.15f, 1.0f, 0.9f, 0.8f}},
    {29, 29, -1, {1, 1, 1, 1, 1}},                  {31, 31, 135, {1, 1, 1, 1, 1}},
};

struct TENDENCY_BEST_ROW {
    int composite;
    int slot;
    int attribute;
};
constexpr TENDENCY_BEST_ROW kTendencyBestRows[] = {{1, 1, 15}, {6, 6, 18}, {5, 5, 17}};

const SIM_PLAYER* TendencyCourtPlayer(const GAME_SIMULATOR* sim, int side, int place) {
    const int index = sim->team[side].on_court[place];
    return index >= 0 ? &sim->team[side].player[index] : nullptr;
}

float TendencyVolume(float x) { return std::clamp((x - 50.0f) * 0.0225f + 0.1f, 0.1f, 1.0f); }

int TendencyRoundNonNegative(float x) { return std::max(0, Simulator_Round(x)); }

float TendencyBlend(float individual, float team_value, float blend) {
    return individual * blend + team_value * (1.0f - blend);
}

}  // namespace

float Simulator_InjuryPenalty(const GAME_SIMULATOR* sim, const SIM_PLAYER* player, int entry) {
    if (entry < 0 || entry >= static_cast<int>(std::size(kTendencyPenaltyAttribute))) return 1.0f;
    return TendencyPenaltyOf(sim, player, kTendencyPenaltyAttribute[entry]);
}

void Simulator_BuildComposites(GAME_SIMULATOR* sim, int side) {
    SIM_TEAM& team = sim->team[side];
    SIM_COMPOSITES& out = team.composites;
    out = SIM_COMPOSITES{};
    for (const TENDENCY_COMPOSITE_ROW& row : kTendencyCompositeRows) {
        int sum = 0;
        for (int place = 0; place < SIM_LINEUP_SIZE; ++place) {
            const SIM_PLAYER* p = TendencyCourtPlayer(sim, side, place);
            if (!p) continue;
            const float value = row.attribute < 0 ? TendencyRating(p, row.slot) : TendencyEff(sim, p, row.slot, row.attribute);
            sum = TendencyTruncateByte(static_cast<float>(sum) + row.weights[place] * 0.2f * value);
        }
        out.c[row.composite] = static_cast<uint8_t>(sum);
    }
    for (const TENDENCY_BEST_ROW& row : kTendencyBestRows) {
        float values[SIM_LINEUP_SIZE] = {};
        for (int place = 0; place < SIM_LINEUP_SIZE; ++place) {
            const SIM_PLAYER* p = TendencyCourtPlayer(sim, side, place);
            values[place] = p ? TendencyEff(sim, p, row.slot, row.attribute) : 0.0f;
        }
        std::sort(values, values + SIM_LINEUP_SIZE, [](float a, float b) { return a > b; });
        static constexpr float kShare[4] = {0.4f, 0.3f, 0.2f, 0.1f};
        int sum = 0;
        for (int i = 0; i < 4; ++i) sum = TendencyTruncateByte(static_cast<float>(sum) + kShare[i] * values[i]);
        out.c[row.composite] = static_cast<uint8_t>(sum);
    }
    const auto c = [&out](int i) { return static_cast<float>(out.c[i]); };
    out.handling = TendencyVolume(0.3f * c(0) + 0.5f * c(9) + 0.2f * c(1));
    out.pressure = TendencyVolume(0.3f * c(2) + 0.5f * c(8) + 0.2f * std::max(c(3), c(4)));
}

void Simulator_ShotKindWeights(const SIM_PLAYER* o, int out[SIM_SHOT_KINDS], int focus, int scheme) {
    float b = 1.0f, a = 1.0f;
    if (scheme == 13) {
        b = 0.98f;
        a = 1.03f;
    } else if (scheme == 15) {
        b = 1.02f;
        a = 0.97f;
    }
    if (focus == 1) {
        b *= 1.02f;
        a *= 0.98f;
    } else if (focus == 2) {
        b *= 0.98f;
        a *= 1.02f;
    }
    out[SIM_SHOT_DUNK] = Simulator_Round(std::max(0.0f, 0.25f * b * TendencyRating(o, 24)));
    out[SIM_SHOT_INSIDE] = Simulator_Round(std::max(1.0f, 0.5f * b * TendencyRating(o, 25)));
    out[SIM_SHOT_CLOSE] = Simulator_Round(std::max(1.0f, 0.5f * TendencyRating(o, 26)));
    out[SIM_SHOT_MIDRANGE] = Simulator_Round(std::max(1.0f, TendencyRating(o, 27)));
    out[SIM_SHOT_THREE] = Simulator_Round(std::max(0.0f, 0.8f * a * TendencyRating(o, 28)));
    out[SIM_SHOT_FREE_THROW] = 0;
}

void Simulator_BuildTendencies(GAME_SIMULATOR* sim, int x_side, SIM_TENDENCIES* table, int y_side) {
    const SIM_TEAM& X = sim->team[x_side];
    const SIM_TEAM& Y = sim->team[y_side];
    const auto xc = [&X](int i) { return static_cast<float>(X.composites.c[i]); };
    const auto yc = [&Y](int i) { return static_cast<float>(Y.composites.c[i]); };
    *table = SIM_TENDENCIES{};
    table->event[0] = static_cast<int>(std::clamp(460.0f + (xc(29) - 40.0f) * 1.5f, 460.0f, 520.0f));
    table->event[1] = TendencyRoundNonNegative(30.0f + 10.0f * X.slider_a + 10.0f * Y.slider_b +
                                               60.0f * (1.0f - X.composites.handling) + 20.0f * Y.composites.pressure);
    table->event[2] = TendencyRoundNonNegative(0.5f * (100.0f - yc(8)) + 25.0f * Y.slider_b + (yc(12) - 35.0f));
    table->event[3] = 0;
    if (sim->injuries_enabled && X.available > 8) {
        const int w = TendencyRoundNonNegative(0.04f * (100.0f - xc(31)) + 0.01f * (100.0f - xc(7)));
        const float e = 1.0f;  // the game's injury-frequency setting at its middle value
        table->event[3] = std::max(0, static_cast<int>(static_cast<float>(w) * e) + X.available - X.players);
    }
    table->assist[0] = 50;
    table->assist[1] = TendencyRoundNonNegative((xc(9) - 35.0f) * 0.5f + 5.0f + (xc(1) - 35.0f) * 2.0f);

    static constexpr float kTurnoverByPosition[SIM_LINEUP_SIZE] = {1.3f, 1.06f, 0.88f, 0.91f, 0.85f};
    static constexpr float kAssistByPosition[SIM_LINEUP_SIZE] = {1.58f, 1.19f, 0.89f, 0.75f, 0.58f};
    const float blend = Y.defensive_blend;
    const bool late = sim->period >= 3 && X.late_game;
    for (int place = 0; place < SIM_LINEUP_SIZE; ++place) {
        const SIM_PLAYER* o = TendencyCourtPlayer(sim, x_side, place);
        const SIM_PLAYER* u = TendencyCourtPlayer(sim, y_side, place);
        if (!o) continue;
        const float n = late ? static_cast<float>(2 + KZRandom_Next(KZRandom_GetGlobal()) % 5) : 0.0f;
        const int position = o->position;
        const bool placed = position >= 0 && position < SIM_LINEUP_SIZE;
        const float u8 = u ? TendencyRating(u, 8) : yc(8);
        const float u4 = u ? TendencyRating(u, 4) : yc(4);
        table->shooter[place] = Simulator_Round(std::clamp((TendencyRating(o, 29) - 25.0f) * 140.0f / 74.0f + 10.0f, 10.0f, 150.0f));
        Simulator_ShotKindWeights(o, table->shot_kind[place], X.coach_settings[1], Y.coach_settings[2]);
        const float P = n + TendencyRating(o, 9);
        table->turnover[place] =
            Simulator_Round(std::max(2.0f, 25.0f + 0.5f * TendencyRating(o, 29)) * (placed ? kTurnoverByPosition[position] : 0.0f));
        const float R = TendencyBlend(u8, yc(8), blend);
        table->turnover_kind[place][SIM_TURNOVER_STEAL] = TendencyRoundNonNegative(
            50.0f + 5.0f * Y.slider_b + R + 3.0f * (TendencyBlend(u4, yc(4), blend) - 35.0f));
        table->turnover_kind[place][SIM_TURNOVER_OFFENSIVE_FOUL] = TendencyRoundNonNegative(0.5f * R + 0.5f * (100.0f - P));
        table->turnover_kind[place][SIM_TURNOVER_LOST_BALL] =
            TendencyRoundNonNegative(40.0f + 5.0f * X.slider_a + 5.0f * (100.0f - P) + 5.0f * Y.slider_b);
        table->turnover_kind[place][SIM_TURNOVER_SHOT_CLOCK] = 0;
        const float passing = std::clamp((TendencyEff(sim, o, 1, 15) - 35.0f) * 100.0f / 65.0f, 0.0f, 100.0f);
        table->assister[place] =
            Simulator_Round(std::clamp(0.96f * passing + 3.0f, 3.0f, 99.0f) * (placed ? kAssistByPosition[position] : 0.0f));
        table->blocker[place] = Simulator_Round(std::clamp((TendencyEff(sim, o, 3, 21) - 30.0f) * 0.7f + 1.0f, 1.0f, 50.0f));
        table->stealer[place] = Simulator_Round(std::max(2.0f, (TendencyEff(sim, o, 4, 23) - 35.0f) * 0.5f - 5.0f));
        table->fouler[place] = Simulator_Round(
            std::max(2.0f, 25.0f + 0.25f * (100.0f - (n + TendencyRating(o, 8))) + (TendencyRating(o, 12) - 35.0f)));
        const int big_man_bonus = position == 4 ? 5 : 0;
        const float defensive =
            static_cast<float>(Simulator_Round(std::clamp((TendencyEff(sim, o, 6, 18) - 25.0f) * 85.0f / 75.0f + 15.0f, 15.0f, 100.0f)));
        table->defensive_rebounder[place] =
            Simulator_Round(defensive * std::clamp(0.9f + 0.2f * X.slider_c, 0.9f, 1.1f)) + big_man_bonus;
        const float offensive =
            static_cast<float>(Simulator_Round(std::clamp((TendencyEff(sim, o, 5, 17) - 25.0f) * 85.0f / 75.0f + 15.0f, 15.0f, 100.0f)));
        table->offensive_rebounder[place] =
            Simulator_Round(offensive * std::clamp(0.9f + 0.2f * X.slider_d, 0.9f, 1.1f)) + big_man_bonus;
        table->injured[place] =
            Simulator_Round(2.0f * (100.0f - TendencyEff(sim, o, 31, 135)) + 10.0f + (100.0f - TendencyEff(sim, o, 7, 35)));
    }
    const int focus = X.coach_settings[1];
    if (focus == 3 || focus == 6) {
        const int slot = focus == 3 ? 10 : 9;
        int best = -1;
        for (int place = 0; place < SIM_LINEUP_SIZE; ++place) {
            const SIM_PLAYER* o = TendencyCourtPlayer(sim, x_side, place);
            if (o && (best < 0 || o->ratings[slot] > TendencyCourtPlayer(sim, x_side, best)->ratings[slot])) best = place;
        }
        if (best >= 0) table->shooter[best] = Simulator_Round(static_cast<float>(table->shooter[best]) * 1.05f);
    }
}

namespace {

// A team of five or fewer cannot risk fouls: it commits no non-shooting
// foul and no offensive foul.
void TendencyApplyShortRoster(GAME_SIMULATOR* sim) {
    for (int side = 0; side < SIM_SIDES; ++side) {
        if (sim->team[side].players > SIM_LINEUP_SIZE) continue;
        sim->tendencies[1 - side].event[2] = 0;
        for (int place = 0; place < SIM_LINEUP_SIZE; ++place)
            sim->tendencies[side].turnover_kind[place][SIM_TURNOVER_OFFENSIVE_FOUL] = 0;
    }
}

}  // namespace

void Simulator_RebuildAfterLineupChange(GAME_SIMULATOR* sim, int side) {
    Simulator_BuildComposites(sim, side);
    Simulator_BuildTendencies(sim, 0, &sim->tendencies[0], 1);
    Simulator_BuildTendencies(sim, 1, &sim->tendencies[1], 0);
    TendencyApplyShortRoster(sim);
}

void Simulator_RebuildAll(GAME_SIMULATOR* sim) {
    Simulator_BuildComposites(sim, 0);
    Simulator_BuildComposites(sim, 1);
    Simulator_BuildTendencies(sim, 0, &sim->tendencies[0], 1);
    Simulator_BuildTendencies(sim, 1, &sim->tendencies[1], 0);
    TendencyApplyShortRoster(sim);
    sim->possession = static_cast<int>(KZRandom_Next(KZRandom_GetGlobal()) & 1u);
}

// ---------------------------------------------------------------------------
// Shot outcomes

void Simulator_ShotOutcomes(const GAME_SIMULATOR* sim, int kind, const SIM_PLAYER* o, const SIM_PLAYER* u, int defense,
                            int out[SIM_OUTCOMES]) {
    for (int i = 0; i < SIM_OUTCOMES; ++i) out[i] = 0;
    if (!o || kind < 0 || kind > SIM_SHOT_THREE) {
        out[SIM_OUTCOME_MISSED] = 500;
        return;
    }
    const SIM_TEAM& Y = sim->team[defense];
    const auto yc = [&Y](int i) { return static_cast<float>(Y.composites.c[i]); };
    const float B = Y.defensive_blend;
    const float dfat = u ? Simulator_EnergyFactor(u->energy) : 1.0f;
    const auto u_rating = [u, &yc](int slot, int composite) { return u ? TendencyRating(u, slot) : yc(composite); };
    const float K = u_rating(3, 3) * dfat * B + yc(3) * (1.0f - B);
    const float F = yc(12) * (1.0f - B) + u_rating(12, 12) * B;
    const float G = u_rating(8, 8) * dfat * B + yc(8) * (1.0f - B);
    const float H = kind <= SIM_SHOT_CLOSE ? u_rating(11, 11) * dfat * B + yc(11) * (1.0f - B)
                                           : u_rating(2, 2) * dfat * B + yc(2) * (1.0f - B);
    const float ofat = Simulator_EnergyFactor(o->energy);
    const float S = Simulator_InjuryPenalty(sim, o, 0) * TendencyRating(o, 17 + kind) * ofat;
    const float T = TendencyRating(o, 9) * ofat;
    const float r = TendencyRating(o, 23);
    const float b = Y.slider_b;
    const float draw_r = TendencySat((r - 10.0f) / 85.0f);
    const float draw_f = TendencySat((F - 10.0f) / 85.0f);
    float foul_rate = 0.0f, block_rate = 0.0f, make_rate = 0.0f;
    int fouls = 0, and_ones = 0;
    switch (kind) {
        case SIM_SHOT_DUNK: {
            foul_rate = std::clamp(0.05f + 0.3f * (0.6f * draw_r + 0.4f * draw_f), 0.05f, 0.35f);
            fouls = Simulator_Round(500.0f * foul_rate);
            and_ones = Simulator_Round(static_cast<float>(fouls) *
                                       std::clamp(0.1f + (TendencyRating(o, 17) - 50.0f) * 0.35f / 49.0f, 0.1f, 0.45f));
            block_rate = std::clamp(0.01f + (K - 35.0f) * 0.004f, 0.01f, 0.25f);
            const float c = std::clamp(0.75f + (o->energy - 0.5f) * 0.5f, 0.75f, 1.0f);
            make_rate = std::clamp(0.6f + (c * S - 5.0f) * 0.35f / 94.0f, 0.6f, 0.95f);
            break;
        }
        case SIM_SHOT_INSIDE:
            foul_rate = std::clamp(0.03f + 0.19f * (0.6f * draw_r + 0.4f * draw_f), 0.03f, 0.22f);
            fouls = Simulator_Round(500.0f * foul_rate);
            and_ones = Simulator_Round(static_cast<float>(fouls) *
                                       std::clamp(0.1f + (TendencyRating(o, 18) - 50.0f) * 0.25f / 49.0f, 0.1f, 0.35f));
            block_rate = std::clamp(0.03f + (K - 30.0f) * 0.004f, 0.03f, 0.25f);
            make_rate = std::clamp(0.4f + (S - 50.0f) * 0.3f / 49.0f, 0.4f, 0.7f) +
                        std::clamp(0.09f - 0.18f * (0.4f * TendencySat((G - 45.0f) * 0.025f) + 0.2f * b +
                                                    0.4f * TendencySat((H - 40.0f) * 0.02f)),
                                   -0.09f, 0.09f);
            break;
        case SIM_SHOT_CLOSE:
            foul_rate = std::clamp(0.03f + 0.13f * (0.4f * draw_r + 0.5f * draw_f + 0.1f * b), 0.03f, 0.16f);
            fouls = Simulator_Round(500.0f * foul_rate);
            and_ones = Simulator_Round(static_cast<float>(500 - fouls) * foul_rate *
                                       std::clamp(0.05f + (TendencyRating(o, 19) - 50.0f) * 0.13f / 49.0f, 0.05f, 0.18f));
            block_rate = std::clamp(0.03f + (K - 35.0f) * 0.0025f, 0.03f, 0.18f);
            make_rate = std::clamp(0.215f + (S - 40.0f) * 0.36f / 59.0f, 0.215f, 0.575f) +
                        std::clamp(0.06f - 0.12f * (0.35f * TendencySat((G - 40.0f) * 0.02f) + 0.3f * b +
                                                    0.35f * TendencySat((H - 40.0f) / 55.0f)),
                                   -0.06f, 0.06f);
            break;
        case SIM_SHOT_MIDRANGE:
            foul_rate = std::clamp(0.02f + 0.16f * (0.4f * draw_r + 0.4f * draw_f + 0.2f * b), 0.02f, 0.18f);
            fouls = Simulator_Round(500.0f * foul_rate);
            and_ones = Simulator_Round(static_cast<float>(500 - fouls) * foul_rate *
                                       std::clamp(0.03f + (T - 40.0f) * 0.09f / 55.0f, 0.03f, 0.12f));
            block_rate = std::clamp(0.01f + (K - 35.0f) * 0.08f / 60.0f, 0.01f, 0.09f);
            make_rate = std::clamp(0.25f + (S - 35.0f) * 0.3f / 64.0f, 0.25f, 0.55f) +
                        std::clamp(0.05f - 0.1f * (0.25f * TendencySat((G - 40.0f) * 0.02f) + 0.5f * b +
                                                   0.25f * TendencySat((H - 50.0f) / 45.0f)),
                                   -0.05f, 0.05f);
            break;
        default:
            foul_rate = std::clamp(0.03f + 0.09f * (0.3f * draw_r + 0.4f * draw_f + 0.3f * b), 0.03f, 0.12f);
            fouls = Simulator_Round(500.0f * foul_rate);
            and_ones = Simulator_Round(static_cast<float>(500 - fouls) * foul_rate *
                                       std::clamp(0.01f + (T - 40.0f) * 0.04f / 55.0f, 0.01f, 0.05f));
            block_rate = std::clamp(0.01f + (K - 35.0f) * 0.0005f, 0.01f, 0.04f);
            make_rate = std::clamp(0.1f + (S - 25.0f) * 0.37f / 74.0f, 0.1f, 0.47f) +
                        std::clamp(0.03f - 0.06f * (0.25f * TendencySat((G - 45.0f) * 0.02f) + 0.5f * b +
                                                    0.25f * TendencySat((H - 40.0f) / 55.0f)),
                                   -0.03f, 0.03f);
            break;
    }
    and_ones = std::min(and_ones, fouls);
    const int made = std::max(0, Simulator_Round(make_rate * static_cast<float>(500 - fouls)) - and_ones);
    const int blocks = Simulator_Round(block_rate * static_cast<float>(500 - fouls));
    out[SIM_OUTCOME_MADE] = made;
    out[SIM_OUTCOME_AND_ONE] = and_ones;
    out[SIM_OUTCOME_FOULED] = fouls - and_ones;
    out[SIM_OUTCOME_BLOCKED] = blocks;
    out[SIM_OUTCOME_MISSED] = std::max(0, 500 - made - and_ones - (fouls - and_ones) - blocks);
}

// ---------------------------------------------------------------------------
// Positions

void Simulator_AssignPositions(GAME_SIMULATOR* sim, int side, int five[SIM_LINEUP_SIZE]) {
    SIM_TEAM& team = sim->team[side];
    int count = 0;
    int players[SIM_LINEUP_SIZE];
    for (int i = 0; i < SIM_LINEUP_SIZE; ++i)
        if (five[i] >= 0 && five[i] < team.players) players[count++] = five[i];
    const auto fit = [&](int index, int position) {
        const SIM_PLAYER& p = team.player[index];
        const bool tracked = sim->tracked_player.team == side && sim->tracked_player.index == index;
        if (tracked && position == p.position) return 1.0f;
        return p.position_fit[position];
    };
    // A player not yet on the floor starts from his own position.
    const auto current = [&](int index) {
        const SIM_PLAYER& p = team.player[index];
        return p.position >= 0 && p.position < SIM_LINEUP_SIZE ? p.position : p.primary_position;
    };
    bool placed[SIM_LINEUP_SIZE] = {};
    int holder[SIM_LINEUP_SIZE] = {-1, -1, -1, -1, -1};
    int assigned[SIM_LINEUP_SIZE] = {-1, -1, -1, -1, -1};
    int remaining = count;
    // First everyone who can keep his own position, best fit first.
    while (remaining > 0) {
        int best = -1;
        for (int i = 0; i < count; ++i) {
            if (placed[i]) continue;
            if (best < 0 || fit(players[i], current(players[i])) > fit(players[best], current(players[best]))) best = i;
        }
        const int position = current(players[best]);
        if (holder[position] >= 0) break;
        holder[position] = best;
        assigned[best] = position;
        placed[best] = true;
        --remaining;
    }
    // Then the best remaining (player, free position) pairs.
    while (remaining > 0) {
        int best_i = -1, best_position = -1;
        float best_fit = -1.0f;
        for (int i = 0; i < count; ++i) {
            if (placed[i]) continue;
            for (int position = 0; position < SIM_LINEUP_SIZE; ++position) {
                if (holder[position] >= 0) continue;
                const float value = fit(players[i], position);
                if (value > best_fit) {
                    best_fit = value;
                    best_i = i;
                    best_position = position;
                }
            }
        }
        if (best_i < 0) break;
        holder[best_position] = best_i;
        assigned[best_i] = best_position;
        placed[best_i] = true;
        --remaining;
    }
    for (int position = 0; position < SIM_LINEUP_SIZE; ++position) {
        const int index = holder[position] >= 0 ? players[holder[position]] : -1;
        five[position] = index;
        team.on_court[position] = index;
        team.five_by_position[position] = index;
        if (index >= 0) team.player[index].position = position;
    }
    (void)assigned;
}

// ---------------------------------------------------------------------------
// Minutes correction

void Simulator_NormalizeMinutes(GAME_SIMULATOR* sim, int side) {
    SIM_TEAM& team = sim->team[side];
    const float game_length = Simulator_GetGameLength(sim);
    const int wanted = Simulator_Round(5.0f * game_length);
    const auto rounded_sum = [&team]() {
        int sum = 0;
        for (int i = 0; i < team.players; ++i) sum += Simulator_Round(team.player[i].minutes_played);
        return sum;
    };
    for (int pass = 0; pass < 240 && rounded_sum() < wanted; ++pass) {
        for (int i = 0; i < team.players && rounded_sum() < wanted; ++i) {
            SIM_PLAYER& p = team.player[i];
            if (p.minutes_played > 0.0f && p.minutes_played < game_length - 1.0f) p.minutes_played += 1.0f;
        }
    }
    for (int pass = 0; pass < 240 && rounded_sum() > wanted; ++pass) {
        for (int i = 0; i < team.players && rounded_sum() > wanted; ++i) {
            SIM_PLAYER& p = team.player[i];
            if (p.minutes_played > 1.0f) p.minutes_played -= 1.0f;
        }
    }
}
