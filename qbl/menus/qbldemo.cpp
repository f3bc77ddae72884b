#include "qbl/menus/qbldemo.h"

#include "common/audio/gameservices.h"
#include "common/conversation/gamestate.h"
#include "common/gameloader/loadinganimationmanager.h"
#include "common/kzui/kzui.h"
#include "common/main/main_frame.h"
#include "common/menus/menukitmenu.h"
#include "common/menus/menustack.h"
#include "common/settings/gamesettings.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "qbl/game/game.h"
#include "qbl/menus/elementhandler.h"
#include "qbl/menus/exhibitionstart.h"
#include "qbl/roster/rosterdb.h"

namespace {

constexpr uint32_t kQblDemoSource = KZStringCrcConst("qbldemo");

QBLDEMO_STATE g_qbldemo;

const QBLDEMO_MATCHUP& QblDemoCurrentMatchup() { return g_qbldemo.matchups[g_qbldemo.matchupIndex]; }

float QblDemoFrameTime() {
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    return stack ? stack->frame_time : Main_GetFrameTime();
}

void QblDemoPress() {
    if (g_qbldemo.countdown != 0) return;
    MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack();
    g_qbldemo.demoController = stack ? stack->GetActiveController() : 0;
    g_qbldemo.countdown = QBLDEMO_COUNTDOWN_UPDATES;
}

void QblDemoBlinkPrompt() {
    g_qbldemo.promptTimer -= QblDemoFrameTime();
    if (g_qbldemo.promptTimer > 0.0f) return;
    g_qbldemo.promptVisible = g_qbldemo.promptVisible ? 0 : 1;
    g_qbldemo.promptTimer = g_qbldemo.promptVisible ? QBLDEMO_PROMPT_SHOWN_SECONDS : QBLDEMO_PROMPT_HIDDEN_SECONDS;
}

void QblDemoCountDown() {
    if (g_qbldemo.countdown == 0) return;
    const int32_t before = g_qbldemo.countdown--;
    if (g_qbldemo.countdown == 0) {
        Menu_QueueDeferredCall(Menu_GetInterface(), QblDemo_StartGame, 0, kQblDemoSource, __LINE__);
    } else if (before == 3) {
        // The loading screen's resources load while the last updates pass.
        LoadingAnimationManager_SelectContext(QBLDEMO_LOADING_CONTEXT);
        LoadingAnimationManager_LoadScreenResources();
    }
}

void QblDemoStepMatchup(int32_t step) {
    if (g_qbldemo.countdown != 0 || g_qbldemo.matchupCount <= 0) return;
    g_qbldemo.matchupIndex = (g_qbldemo.matchupIndex + step + g_qbldemo.matchupCount) % g_qbldemo.matchupCount;
}

void QblDemoStartMusic() {
    Music_SetEnabled(1);
    Music_SelectDefaultEntry();
    if (Music_GetCurrentContext() != QBLDEMO_MUSIC_CONTEXT) Music_PushContext(QBLDEMO_MUSIC_CONTEXT);
    Music_StartPlayback();
}

class QBLDEMO_GAMEEVENT_HANDLER final : public KZUIGAMEEVENTHANDLER {
    KZ_CLASS("QBLDEMO_GAMEEVENT_HANDLER", KZUIGAMEEVENTHANDLER)
    int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE& argument, const KZUIVALUE&, KZUIELEMENT*) override {
        if (event.GetStringCrc() != QBLDEMO_GAME_EVENT) return 0;
        switch (argument.GetStringCrc()) {
            case KZStringCrcConst("PRIMARY"): QblDemoPress(); break;
            case KZStringCrcConst("BACK"):
                if (MENUKIT_MENU_STACK* stack = Main_GetMainMenuStack()) stack->MarkInputHandled();
                break;
            case KZStringCrcConst("UPDATE"):
                QblDemoBlinkPrompt();
                QblDemoCountDown();
                break;
            case QBLDEMO_COMMAND_NEXT_MATCHUP: QblDemoStepMatchup(1); break;
            case QBLDEMO_COMMAND_PREVIOUS_MATCHUP: QblDemoStepMatchup(-1); break;
            case KZStringCrcConst("INIT"): QblDemoStartMusic(); break;
            default: break;
        }
        return 1;
    }
};
QBLDEMO_GAMEEVENT_HANDLER g_qbldemo_events;

// One object per token the screen's texts carry.
class QBLDEMO_TEXT_HANDLER final : public KZLOCALIZE_PARAMETER_HANDLER {
    KZ_CLASS("QBLDEMO_TEXT_HANDLER", KZLOCALIZE_PARAMETER_HANDLER)
    explicit QBLDEMO_TEXT_HANDLER(string_crc token) : KZLOCALIZE_PARAMETER_HANDLER(token) {}
    void ProcessParameter(KZLOCALIZE_PARAMETER_HANDLER*, KZSTRINGBUFFER* buffer, const kzwchar**) override {
        if (token_hash == QBLDEMO_TOKEN_MATCHUP) WriteMatchup(buffer);
        if (token_hash == QBLDEMO_TOKEN_PROMPT) WritePrompt(buffer);
    }

private:
    static void WriteMatchup(KZSTRINGBUFFER* buffer) {
        if (g_qbldemo.matchupCount < 2) return;
        const QBLDEMO_MATCHUP& matchup = QblDemoCurrentMatchup();
        const KZFORMAT_ARGUMENT teams[2] = {KZArg(matchup.homeTeamId), KZArg(matchup.awayTeamId)};
        KZFORMAT_ARGUMENT_PACK pack{0, 2, teams};
        KZLocalize_AppendText(buffer, QBLDEMO_TEXT_MATCHUP, &pack);
    }
    static void WritePrompt(KZSTRINGBUFFER* buffer) {
        if (g_qbldemo.promptVisible && g_qbldemo.countdown == 0)
            KZLocalize_AppendText(buffer, QBLDEMO_TEXT_PROMPT, nullptr);
    }
};
QBLDEMO_TEXT_HANDLER g_qbldemo_matchup_text(QBLDEMO_TOKEN_MATCHUP);
QBLDEMO_TEXT_HANDLER g_qbldemo_prompt_text(QBLDEMO_TOKEN_PROMPT);

class QBLDEMO_HANDLER final : public ELEMENT_HANDLER {
    KZ_CLASS("QBLDEMO_HANDLER", ELEMENT_HANDLER)
    bool HandlesElement(string_crc name, string_crc) override { return name == QBLDEMO_ELEMENT_NAME; }
    void Init(KZUIELEMENT* element) override {
        QblDemo_ResetState();
        g_qbldemo.demoElement = element;
        KZUI_Get()->PrependGameEventHandler(&g_qbldemo_events);
        g_qbldemo_matchup_text.Register();
        g_qbldemo_prompt_text.Register();
    }
    void Deinit(KZUIELEMENT*) override {
        g_qbldemo_prompt_text.Unregister();
        g_qbldemo_matchup_text.Unregister();
        KZUI::RemoveHandler(&g_qbldemo_events);
        g_qbldemo.promptVisible = 1;
        g_qbldemo.promptTimer = QBLDEMO_PROMPT_SHOWN_SECONDS;
        g_qbldemo.demoElement = nullptr;
        g_qbldemo.countdown = 0;
        g_qbldemo.demoController = 0;
    }
};
QBLDEMO_HANDLER g_qbldemo_handler;

}  // namespace

QBLDEMO_STATE* QblDemo_GetState() { return &g_qbldemo; }

void QblDemo_ResetState() {
    KZUIELEMENT* element = g_qbldemo.demoElement;
    g_qbldemo = QBLDEMO_STATE{};
    g_qbldemo.demoElement = element;
}

TEAMDATA* QblDemo_GetHomeTeam() {
    return Roster_FindTeamById(static_cast<uint32_t>(QblDemoCurrentMatchup().homeTeamId));
}
TEAMDATA* QblDemo_GetAwayTeam() {
    return Roster_FindTeamById(static_cast<uint32_t>(QblDemoCurrentMatchup().awayTeamId));
}

void QblDemo_StartGame(MENUKIT_MENU_STACK* stack, uint64_t) {
    // Missing teams leave everything as it was.
    if (stack && QblDemo_PrepareGame()) stack->Push(Game_GetMenu());
}

bool QblDemo_PrepareGame() {
    const QBLDEMO_MATCHUP& matchup = QblDemoCurrentMatchup();
    if (!Exhibition_PrepareMatch(matchup.homeTeamId, matchup.awayTeamId, g_qbldemo.demoController)) return false;
    GameSettings_SetQuarterLength(QBLDEMO_QUARTER_MINUTES);
    // No return menu: the game ends on the home menu.
    Game_SetReturnMenu(0);
    return true;
}
