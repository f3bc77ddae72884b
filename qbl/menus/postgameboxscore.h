// The post-game box score's UI database.
#pragma once

#include "common/kzui/kzuivalue.h"

class POST_GAME_BOX_SCORE_UIDB final : public KZUIDATABASE {
    KZ_CLASS("POST_GAME_BOX_SCORE_UIDB", KZUIDATABASE)
};

POST_GAME_BOX_SCORE_UIDB* PostGameBoxScore_GetDatabase();
