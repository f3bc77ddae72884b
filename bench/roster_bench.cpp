// The roster image at load time and the id lookups every subsystem leans on:
// relocating a stored copy of the generated league and binding it (which
// builds the id index), and finding every player by id.
#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "qbl/roster/ratings.h"
#include "qbl/roster/rosterdb.h"
#include "qbl/roster/rostergen.h"
#include "qbl/roster/rosterimage_builder.h"

namespace {

struct STORED_LEAGUE {
    RosterImageBuilder builder;
    std::vector<uint64_t> stored;
    STORED_LEAGUE() {
        ROSTER_DATABASE* image = RosterGen_BuildLeague(&builder, 1);
        RosterImage_MakeRelative(image);
        stored.assign(builder.GetUsedSize() / 8 + 1, 0);
        memcpy(stored.data(), image, builder.GetUsedSize());
    }
};

STORED_LEAGUE& League() {
    static STORED_LEAGUE league;
    return league;
}

void BM_RosterRelocateAndBind(benchmark::State& state) {
    STORED_LEAGUE& league = League();
    std::vector<uint64_t> work(league.stored.size());
    for (auto _ : state) {
        state.PauseTiming();
        memcpy(work.data(), league.stored.data(), work.size() * 8);
        state.ResumeTiming();
        auto* image = reinterpret_cast<ROSTER_DATABASE*>(work.data());
        RosterImage_Relocate(image);
        Roster_Bind(image);
        benchmark::DoNotOptimize(Roster_GetIdIndexRecord());
    }
    Roster_Bind(nullptr);
}
BENCHMARK(BM_RosterRelocateAndBind);

void BM_RosterValidateStoredImage(benchmark::State& state) {
    STORED_LEAGUE& league = League();
    for (auto _ : state)
        benchmark::DoNotOptimize(RosterImage_Validate(league.stored.data(), league.builder.GetUsedSize(), nullptr));
}
BENCHMARK(BM_RosterValidateStoredImage);

void BM_RosterFindEveryPlayerById(benchmark::State& state) {
    STORED_LEAGUE& league = League();
    std::vector<uint64_t> work(league.stored);
    auto* image = reinterpret_cast<ROSTER_DATABASE*>(work.data());
    RosterImage_Relocate(image);
    Roster_Bind(image);
    std::vector<uint16_t> ids;
    for (uint32_t i = 0; i < Roster_GetPlayerCount(); ++i) ids.push_back(Roster_GetPlayerByIndex(i)->PlayerId);
    for (auto _ : state)
        for (uint16_t id : ids) benchmark::DoNotOptimize(Roster_FindPlayerById(id));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(ids.size()));
    Roster_Bind(nullptr);
}
BENCHMARK(BM_RosterFindEveryPlayerById);

// The rating getters of attributes 0-57 run for every actor and rating check
// of a game frame: all 58 for every league player, each with a boost entry
// and a modifier record to add.
void BM_PlayerAttributesForPlay(benchmark::State& state) {
    STORED_LEAGUE& league = League();
    std::vector<uint64_t> work(league.stored);
    auto* image = reinterpret_cast<ROSTER_DATABASE*>(work.data());
    RosterImage_Relocate(image);
    Roster_Bind(image);
    PLAYERACCESSORYDATA boost = {};
    boost.Kind = 2;
    boost.Value = 3;
    PLAYERBOOSTDATA modifier = {};
    modifier.Values[12] = -2;
    uint32_t players = Roster_GetPlayerCount();
    for (uint32_t i = 0; i < players; ++i) {
        Roster_GetPlayerByIndex(i)->BoostList = &boost;
        Roster_GetPlayerByIndex(i)->ModifierList = &modifier;
    }
    for (auto _ : state) {
        int sum = 0;
        for (uint32_t i = 0; i < players; ++i) {
            const PLAYERDATA* player = Roster_GetPlayerByIndex(i);
            for (int attribute = 0; attribute < RATED_ATTRIBUTE_COUNT; ++attribute)
                sum += Player_GetAttributeByIndex(player, attribute);
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * players * RATED_ATTRIBUTE_COUNT);
    Roster_Bind(nullptr);
}
BENCHMARK(BM_PlayerAttributesForPlay);

}  // namespace
