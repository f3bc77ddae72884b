// Whether the game's statistics are being counted (not in a free practice),
// and the recorder's notice of an assist.
#pragma once

class AI_QBL_ACTOR;

bool GameStats_IsCounting();
void GameStats_NotifyAssist(AI_QBL_ACTOR* passer);

// Until the recorder knows the game's kind, a caller says when a free
// practice counts nothing.
void GameStats_SetCounting(bool counting);
