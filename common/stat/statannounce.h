// Tells the statistics' readers (caches, ranks, overlays) that a player's
// stats changed.
#pragma once

struct PLAYERDATA;

void Stat_AnnouncePlayerChange(const PLAYERDATA* player);
