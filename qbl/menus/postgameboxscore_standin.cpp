// The post-game box-score screen is not built yet: its database answers no key.
#include "qbl/menus/postgameboxscore.h"

POST_GAME_BOX_SCORE_UIDB* PostGameBoxScore_GetDatabase() {
    static POST_GAME_BOX_SCORE_UIDB database;
    return &database;
}
