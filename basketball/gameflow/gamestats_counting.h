// Whether the game's statistics are being counted (not in a free practice;
// the box score's rule), and the recorder's notice of an assist.
#pragma once

class AI_QBL_ACTOR;

bool GameStats_IsCounting();
void GameStats_NotifyAssist(AI_QBL_ACTOR* passer);
