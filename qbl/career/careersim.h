// What the career mode does around a simulated game: filling the simulator's
// teams from the roster, the possession length, the coach's substitutions,
// recording the result into the season, and its notifications of simulated
// events (which act only inside a career).
#pragma once

struct GAME_SIMULATOR;
struct SIM_TEAM;
struct SEASON_GAME;
struct PLAYERDATA;
struct TEAMDATA;

// Fills a side from its team: the first 13 players of the active roster with
// their simulation ratings, positions and minutes targets, the team's sliders
// and defensive blend; home is 1 for the home side.
void CareerSim_FillTeam(GAME_SIMULATOR* sim, SIM_TEAM* team, TEAMDATA* source, int home);
// The simulation ratings R0-R47 of a player for a side (home value +1 or -1).
void CareerSim_FillRatings(const PLAYERDATA* player, int home_value, unsigned char ratings[48]);
// Minutes of one possession that ends in the event.
float CareerSim_GetPossessionLength(GAME_SIMULATOR* sim, int event_type, float one_minus_slider_c, float slider_a,
                                    bool hurry, float clock_scale);
// Swaps every player on the floor who may not play for a bench player.
void CareerSim_CoachSubstitutions(GAME_SIMULATOR* sim, int team);
// Writes the finished game into its season game and the season's records.
void CareerSim_EndGame(GAME_SIMULATOR* sim);
void Sim_WriteSeasonGame(GAME_SIMULATOR* sim);
void CareerSim_ResetPerGame(GAME_SIMULATOR* sim);
void CareerSim_OnPeriodEnd(GAME_SIMULATOR* sim);
void CareerSim_ApplyInjury(GAME_SIMULATOR* sim, int team, int index);
bool CareerSim_CopyLiveGameIn(GAME_SIMULATOR* sim);
void CareerSim_WriteBackToLiveGame(GAME_SIMULATOR* sim);
void CareerSim_Finish(GAME_SIMULATOR* sim);
void CareerSim_RebindToGame(GAME_SIMULATOR* sim);
bool CareerMode_PrepareGameForSimulation(SEASON_GAME* game, void* caller_data, int flag);
bool CareerMode_IsExemptFromInjury(const PLAYERDATA* player);

// Notifications of simulated events (the career reacts only in its own games).
void CareerSim_NotifyShot(GAME_SIMULATOR* sim, int made, int free_throw, int three);
void CareerSim_NotifyThreeMade(GAME_SIMULATOR* sim);
void CareerSim_NotifyThreeMissed(GAME_SIMULATOR* sim);
void CareerSim_NotifyFreeThrowMade(GAME_SIMULATOR* sim);
void CareerSim_NotifyFreeThrowMissed(GAME_SIMULATOR* sim);
void CareerSim_NotifyAssist(GAME_SIMULATOR* sim);
void CareerSim_NotifyDefensiveRebound(GAME_SIMULATOR* sim);
void CareerSim_NotifyBlock(GAME_SIMULATOR* sim);
void CareerSim_NotifySteal(GAME_SIMULATOR* sim);
void CareerSim_NotifyTurnover(GAME_SIMULATOR* sim, int kind);
void CareerSim_NotifyFoul(GAME_SIMULATOR* sim);
void CareerSim_NotifyPeriodEnd(GAME_SIMULATOR* sim, int period, int game_over);
