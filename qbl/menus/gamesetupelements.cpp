// What the game set-up screen draws: one element callback set shared by the
// thirteen set-up menus. Every callback first asks GameSetup_CanDraw and,
// during the first frame after the screen was entered, draws nothing, so a
// layout never shows the previous visit's teams or users.
#include <cstdint>

#include "common/lockstep/lockstep.h"
#include "common/menus/codemenutables.h"
#include "common/menus/menustack.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kztext.h"
#include "qbl/gamemodes/gamemode.h"
#include "qbl/menus/courtpreview.h"
#include "qbl/menus/gamesetupmenus.h"
#include "qbl/roster/team.h"

namespace {

constexpr uint32_t kElementsDark = 0xFF101010u;
constexpr uint32_t kElementsLight = 0xFFC0C0C0u;
// The arrow and schedule strip owner of most rows.
constexpr string_crc kElementsOwner = 0x3DE9AD19u;
constexpr string_crc kElementsStripAnimation = 0x133ECDE3u;
constexpr float kElementsStripSpan = 86.0f;

GAME_SETUP_STATE& ElementsState() { return *GameSetup_GetState(); }

void ElementsPrint(KZTEXT* text, uint32_t text_id) {
    if (text) text->Print(text_id, nullptr);
}

void ElementsPrintNumber(KZTEXT* text, uint32_t text_id, int32_t value) {
    if (!text) return;
    const KZFORMAT_ARGUMENT argument = KZArg(value);
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &argument};
    text->Print(text_id, &pack);
}

int32_t ElementsTeamId(const TEAMDATA* team) { return team ? Team_GetTeamId(team) : -1; }

// The common start of a text callback: false when nothing may be drawn.
bool ElementsTextMayDraw() { return GameSetup_CanDraw() && !ElementsState().first_frame; }

int32_t ElementsSide(const int64_t* p) { return p && p[0] == 1 ? 1 : 0; }

// -- text callbacks --

void ElementsTeamName(void* arguments) {
    auto* a = static_cast<MENUKIT_TEXT_ELEMENT_ARGS*>(arguments);
    if (!GameSetup_CanDraw()) return;
    const int32_t side = ElementsSide(a->parameters);
    if (ElementsState().online && ElementsState().ready[side]) return;
    if (ElementsState().first_frame) {
        ElementsPrint(a->text, side == 0 ? 0x54AFD15Eu : 0x07FC3D4Eu);
        return;
    }
    ElementsPrintNumber(a->text, 0x7CF83B02u, ElementsTeamId(ElementsState().teams[side]));
}

void ElementsTeamHeader(void* arguments) {
    auto* a = static_cast<MENUKIT_TEXT_ELEMENT_ARGS*>(arguments);
    if (!ElementsTextMayDraw()) return;
    ElementsPrintNumber(a->text, 0xF932B462u, ElementsTeamId(ElementsState().teams[ElementsSide(a->parameters)]));
}

void ElementsReady(void* arguments) {
    auto* a = static_cast<MENUKIT_TEXT_ELEMENT_ARGS*>(arguments);
    if (!ElementsTextMayDraw()) return;
    if (ElementsState().online && ElementsState().ready[ElementsSide(a->parameters)]) ElementsPrint(a->text, 0x0C7881A6u);
}

void ElementsSideTitle(void* arguments) {
    auto* a = static_cast<MENUKIT_TEXT_ELEMENT_ARGS*>(arguments);
    if (!ElementsTextMayDraw()) return;
    ElementsPrint(a->text, ElementsSide(a->parameters) == 0 ? 0xA101E5C3u : 0x821D5E4Cu);
}

void ElementsRatingLabel(void* arguments) {
    auto* a = static_cast<MENUKIT_TEXT_ELEMENT_ARGS*>(arguments);
    if (!ElementsTextMayDraw()) return;
    static const uint32_t labels[] = {0x809F51E0u, 0x595EF94Bu, 0x14829D49u};
    const int64_t category = a->parameters ? a->parameters[0] : 0;
    if (category >= 0 && category < 3) ElementsPrint(a->text, labels[category]);
}

void ElementsRatingValue(void* arguments) {
    auto* a = static_cast<MENUKIT_TEXT_ELEMENT_ARGS*>(arguments);
    if (!ElementsTextMayDraw() || !a->parameters) return;
    const int64_t side = a->parameters[1] == 1 ? 1 : 0;
    const int64_t category = a->parameters[2];
    if (category < 0 || category > 2) return;
    ElementsPrintNumber(a->text, 0x81450427u, ElementsState().rating_bars[side][category].shown);
}

void ElementsNeutralUsers(void* arguments) {
    auto* a = static_cast<MENUKIT_TEXT_ELEMENT_ARGS*>(arguments);
    if (!ElementsTextMayDraw() || GameSetup_CountReadyMachines() <= 2) return;
    ElementsPrintNumber(a->text, 0x81450427u, GameSetup_CountSlotsOnSide(GAME_SETUP_NEITHER));
}

void ElementsKindTitle(void* arguments) {
    auto* a = static_cast<MENUKIT_TEXT_ELEMENT_ARGS*>(arguments);
    if (!ElementsTextMayDraw() || !a->text) return;
    uint32_t title = 0;
    switch (ElementsState().kind) {
    case GAME_SETUP_QUICK: title = 0x5B479790u; break;
    case GAME_SETUP_MODE_GAME: title = 0x0B464149u; break;
    case GAME_SETUP_SECOND_MODE_GAME: title = 0x680D7783u; break;
    case GAME_SETUP_SEASON_GAME: title = 0x62563565u; break;
    case GAME_SETUP_PRACTICE: title = 0x1748B0ACu; break;
    default: return;
    }
    a->text->colour = ElementsState().schedule_page > 0 ? kElementsLight : kElementsDark;
    ElementsPrintNumber(a->text, 0x81450427u, static_cast<int32_t>(title));
}

void ElementsTodayCaption(void* arguments) {
    auto* a = static_cast<MENUKIT_TEXT_ELEMENT_ARGS*>(arguments);
    if (!ElementsTextMayDraw() || !a->text) return;
    a->text->colour = ElementsState().schedule_page == 1 ? kElementsDark : kElementsLight;
    ElementsPrint(a->text, 0x79F460B5u);
}

// p0 row, p1 team (1 away, else home), p2 page.
void ElementsScheduleRow(void* arguments) {
    auto* a = static_cast<MENUKIT_TEXT_ELEMENT_ARGS*>(arguments);
    if (!ElementsTextMayDraw() || !a->text || !a->parameters) return;
    const GAME_SETUP_STATE& s = ElementsState();
    const int64_t row = s.first_visible + a->parameters[0];
    if (row < 0 || row >= s.schedule_count) return;
    a->text->colour = a->parameters[2] == s.schedule_page ? kElementsDark : kElementsLight;
    const TEAMDATA* team = a->parameters[1] == 1 ? s.schedule[row].away : s.schedule[row].home;
    ElementsPrintNumber(a->text, 0x65B0218Eu, ElementsTeamId(team));
}

void ElementsScheduleRowMark(void* arguments) {
    auto* a = static_cast<MENUKIT_TEXT_ELEMENT_ARGS*>(arguments);
    if (!ElementsTextMayDraw() || !a->text || !a->parameters) return;
    a->text->colour = a->parameters[0] == ElementsState().schedule_page ? kElementsDark : kElementsLight;
    ElementsPrint(a->text, 0x67E7DAD7u);
}

void ElementsScheduleDate(void* arguments) {
    auto* a = static_cast<MENUKIT_TEXT_ELEMENT_ARGS*>(arguments);
    if (!ElementsTextMayDraw()) return;
    ElementsPrintNumber(a->text, 0x0939D977u, static_cast<int32_t>(ElementsState().schedule_date));
}

// p0 side, p1 position: the slot's colour and its profile number.
void ElementsUserName(void* arguments) {
    auto* a = static_cast<MENUKIT_TEXT_ELEMENT_ARGS*>(arguments);
    if (!ElementsTextMayDraw() || !a->parameters) return;
    const int32_t side_state = a->parameters[0] == 1 ? GAME_SETUP_AWAY : GAME_SETUP_HOME;
    for (int32_t slot = 0; slot < GAME_SETUP_SLOTS; ++slot) {
        const GAME_SETUP_SLOT& entry = ElementsState().slots[slot];
        if (entry.state != side_state || entry.position != a->parameters[1]) continue;
        ElementsPrintNumber(a->text, 0xC3C6D77Eu, slot + 1);
        return;
    }
}

// -- material callbacks --

bool ElementsMaterialBegin(MENUKIT_MATERIAL_ELEMENT_ARGS* a) {
    a->visible = 0;
    return GameSetup_CanDraw();
}

void ElementsShowWhen(MENUKIT_MATERIAL_ELEMENT_ARGS* a, bool shown) { a->visible = shown ? -1 : 0; }

void ElementsChosenPage(void* arguments) {
    auto* a = static_cast<MENUKIT_MATERIAL_ELEMENT_ARGS*>(arguments);
    if (ElementsMaterialBegin(a) && a->parameters) ElementsShowWhen(a, a->parameters[0] == ElementsState().schedule_page);
}

void ElementsScheduleLogo(void* arguments) {
    auto* a = static_cast<MENUKIT_MATERIAL_ELEMENT_ARGS*>(arguments);
    if (!ElementsMaterialBegin(a) || !a->parameters) return;
    const GAME_SETUP_STATE& s = ElementsState();
    const int64_t row = s.first_visible + a->parameters[0];
    ElementsShowWhen(a, a->parameters[2] != s.schedule_page && row >= 0 && row < s.schedule_count);
}

void ElementsSeasonGame(void* arguments) {
    auto* a = static_cast<MENUKIT_MATERIAL_ELEMENT_ARGS*>(arguments);
    if (ElementsMaterialBegin(a)) ElementsShowWhen(a, ElementsState().chosen_season_game != nullptr);
}

void ElementsCrowd(void* arguments) {
    auto* a = static_cast<MENUKIT_MATERIAL_ELEMENT_ARGS*>(arguments);
    if (ElementsMaterialBegin(a)) ElementsShowWhen(a, GameSetup_CountReadyMachines() > 2 && !ElementsState().first_frame);
}

void ElementsAlwaysHidden(void* arguments) { ElementsMaterialBegin(static_cast<MENUKIT_MATERIAL_ELEMENT_ARGS*>(arguments)); }

void ElementsAlwaysShown(void* arguments) {
    auto* a = static_cast<MENUKIT_MATERIAL_ELEMENT_ARGS*>(arguments);
    if (ElementsMaterialBegin(a)) ElementsShowWhen(a, true);
}

void ElementsChangeEffect(void* arguments) {
    auto* a = static_cast<MENUKIT_MATERIAL_ELEMENT_ARGS*>(arguments);
    if (ElementsMaterialBegin(a)) ElementsShowWhen(a, ElementsState().change_timer >= 0.0f);
}

void ElementsReadyMark(void* arguments) {
    auto* a = static_cast<MENUKIT_MATERIAL_ELEMENT_ARGS*>(arguments);
    if (ElementsMaterialBegin(a))
        ElementsShowWhen(a, ElementsState().online && ElementsState().ready[ElementsSide(a->parameters)]);
}

// -- state-node callbacks --

bool ElementsNodeBegin(MENUKIT_STATE_NODE_ARGS* a) {
    a->state = 0;
    return GameSetup_CanDraw();
}

// p0 side, p1 0 centre / 1 side, p2 position.
void ElementsSidePosition(void* arguments) {
    auto* a = static_cast<MENUKIT_STATE_NODE_ARGS*>(arguments);
    if (!ElementsNodeBegin(a) || !a->parameters || ElementsState().first_frame) return;
    const bool per_side = GameSetup_CountReadyMachines() > 2;
    if (per_side != (a->parameters[1] == 1) || a->parameters[2] < 0 || a->parameters[2] > 5) return;
    const int32_t side_state = a->parameters[0] == 1 ? GAME_SETUP_AWAY : GAME_SETUP_HOME;
    for (const GAME_SETUP_SLOT& slot : ElementsState().slots)
        if (slot.state == side_state && slot.position == a->parameters[2]) a->state = 1;
}

// p0 position: a slot on neither side stands there (two or fewer machines).
void ElementsCentrePosition(void* arguments) {
    auto* a = static_cast<MENUKIT_STATE_NODE_ARGS*>(arguments);
    if (!ElementsNodeBegin(a) || !a->parameters || GameSetup_CountReadyMachines() > 2) return;
    for (const GAME_SETUP_SLOT& slot : ElementsState().slots)
        if (slot.state == GAME_SETUP_NEITHER && slot.position == a->parameters[0]) a->state = 1;
}

void ElementsSideHasUsers(void* arguments) {
    auto* a = static_cast<MENUKIT_STATE_NODE_ARGS*>(arguments);
    if (!ElementsNodeBegin(a)) return;
    const int32_t side_state = ElementsSide(a->parameters) == 1 ? GAME_SETUP_AWAY : GAME_SETUP_HOME;
    a->state = GameSetup_CountSlotsOnSide(side_state) > 0 ? 1 : 0;
}

void ElementsNever(void* arguments) { ElementsNodeBegin(static_cast<MENUKIT_STATE_NODE_ARGS*>(arguments)); }

void ElementsPageExists(void* arguments) {
    auto* a = static_cast<MENUKIT_STATE_NODE_ARGS*>(arguments);
    if (!ElementsNodeBegin(a) || !a->parameters) return;
    const GAME_SETUP_STATE& s = ElementsState();
    const bool kind_has_pages =
        s.kind == GAME_SETUP_QUICK || s.kind == GAME_SETUP_SECOND_MODE_GAME || s.kind == GAME_SETUP_SEASON_GAME;
    if (s.online || !kind_has_pages || s.first_frame) return;
    a->state = GameSetup_PageExists(static_cast<int32_t>(a->parameters[0])) ? 1 : 0;
}

void ElementsPanel(void* arguments) {
    auto* a = static_cast<MENUKIT_STATE_NODE_ARGS*>(arguments);
    if (!ElementsNodeBegin(a) || !a->parameters) return;
    if (ElementsState().first_frame) {
        GameSetup_ResetInfoPanel();
        return;
    }
    const GAME_SETUP_STATE& s = ElementsState();
    a->state = !s.locked[0] && !s.locked[1] && s.info_panel == a->parameters[0] ? 1 : 0;
}

void ElementsMoreGames(void* arguments) {
    auto* a = static_cast<MENUKIT_STATE_NODE_ARGS*>(arguments);
    if (!ElementsNodeBegin(a)) return;
    const GAME_SETUP_STATE& s = ElementsState();
    a->state = !s.online && s.schedule_count > GAME_SETUP_SCHEDULE_PAGES && !s.first_frame ? 1 : 0;
}

// -- animation and model callbacks --

void ElementsScheduleStrip(void* arguments) {
    auto* a = static_cast<MENUKIT_ANIMATION_ELEMENT_ARGS*>(arguments);
    const GAME_SETUP_STATE& s = ElementsState();
    if (!GameSetup_CanDraw() || s.schedule_count < 5) return;
    const float step = kElementsStripSpan / static_cast<float>(s.schedule_count);
    const float first = static_cast<float>(s.first_visible + (s.schedule_page > 0 ? s.schedule_page - 1 : 0));
    a->animation = kElementsStripAnimation;
    a->track_times[0] = -(first * step);
    a->track_times[1] = -(first * step + step);
}

void ElementsModel(void* arguments) {
    auto* a = static_cast<MENUKIT_MODEL_ELEMENT_ARGS*>(arguments);
    if (ElementsState().team_apply_guard) return;
    CourtPreview_UpdateModel(ElementsSide(a->parameters), a->model_values[0], a->model_values[1]);
}

// -- parameter records and tables --

constexpr int64_t kElementsHome[] = {0};
constexpr int64_t kElementsAway[] = {1};
constexpr int64_t kElementsCategory[3][1] = {{0}, {1}, {2}};
constexpr int64_t kElementsRatingValue[2][3][3] = {
    {{1, 0, 0}, {1, 0, 1}, {1, 0, 2}},
    {{1, 1, 0}, {1, 1, 1}, {1, 1, 2}},
};
constexpr int64_t kElementsPages[5][1] = {{0}, {1}, {2}, {3}, {4}};
constexpr int64_t kElementsRows[4][2][3] = {
    {{0, 0, 1}, {0, 1, 1}}, {{1, 0, 2}, {1, 1, 2}}, {{2, 0, 3}, {2, 1, 3}}, {{3, 0, 4}, {3, 1, 4}},
};
constexpr int64_t kElementsSidePositions[2][2][6][3] = {
    {{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}},
     {{0, 1, 0}, {0, 1, 1}, {0, 1, 2}, {0, 1, 3}, {0, 1, 4}, {0, 1, 5}}},
    {{{1, 0, 0}, {1, 0, 1}, {1, 0, 2}, {1, 0, 3}, {1, 0, 4}, {1, 0, 5}},
     {{1, 1, 0}, {1, 1, 1}, {1, 1, 2}, {1, 1, 3}, {1, 1, 4}, {1, 1, 5}}},
};
constexpr int64_t kElementsUserNames[2][5][2] = {
    {{0, 0}, {0, 1}, {0, 2}, {0, 3}, {0, 4}},
    {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {1, 4}},
};

#define SETUP_ELEMENT(name, function, parameters) \
    { kElementsOwner, KZStringCrcConst(name), function, parameters }

const MENUKIT_ELEMENT_CALLBACK kElementsTexts[] = {
    SETUP_ELEMENT("HomeTeamName", ElementsTeamName, kElementsHome),
    SETUP_ELEMENT("AwayTeamName", ElementsTeamName, kElementsAway),
    SETUP_ELEMENT("HomeTeamHeader", ElementsTeamHeader, kElementsHome),
    SETUP_ELEMENT("AwayTeamHeader", ElementsTeamHeader, kElementsAway),
    SETUP_ELEMENT("HomeReady", ElementsReady, kElementsHome),
    SETUP_ELEMENT("AwayReady", ElementsReady, kElementsAway),
    SETUP_ELEMENT("HomeTitle", ElementsSideTitle, kElementsHome),
    SETUP_ELEMENT("AwayTitle", ElementsSideTitle, kElementsAway),
    SETUP_ELEMENT("RatingLabel0", ElementsRatingLabel, kElementsCategory[0]),
    SETUP_ELEMENT("RatingLabel1", ElementsRatingLabel, kElementsCategory[1]),
    SETUP_ELEMENT("RatingLabel2", ElementsRatingLabel, kElementsCategory[2]),
    SETUP_ELEMENT("HomeRating0", ElementsRatingValue, kElementsRatingValue[0][0]),
    SETUP_ELEMENT("HomeRating1", ElementsRatingValue, kElementsRatingValue[0][1]),
    SETUP_ELEMENT("HomeRating2", ElementsRatingValue, kElementsRatingValue[0][2]),
    SETUP_ELEMENT("AwayRating0", ElementsRatingValue, kElementsRatingValue[1][0]),
    SETUP_ELEMENT("AwayRating1", ElementsRatingValue, kElementsRatingValue[1][1]),
    SETUP_ELEMENT("AwayRating2", ElementsRatingValue, kElementsRatingValue[1][2]),
    SETUP_ELEMENT("NeutralUsers", ElementsNeutralUsers, nullptr),
    SETUP_ELEMENT("KindTitle", ElementsKindTitle, nullptr),
    SETUP_ELEMENT("TodayCaption", ElementsTodayCaption, nullptr),
    SETUP_ELEMENT("ScheduleDate", ElementsScheduleDate, nullptr),
    SETUP_ELEMENT("Row1Home", ElementsScheduleRow, kElementsRows[0][0]),
    SETUP_ELEMENT("Row1Away", ElementsScheduleRow, kElementsRows[0][1]),
    SETUP_ELEMENT("Row2Home", ElementsScheduleRow, kElementsRows[1][0]),
    SETUP_ELEMENT("Row2Away", ElementsScheduleRow, kElementsRows[1][1]),
    SETUP_ELEMENT("Row3Home", ElementsScheduleRow, kElementsRows[2][0]),
    SETUP_ELEMENT("Row3Away", ElementsScheduleRow, kElementsRows[2][1]),
    SETUP_ELEMENT("Row4Home", ElementsScheduleRow, kElementsRows[3][0]),
    SETUP_ELEMENT("Row4Away", ElementsScheduleRow, kElementsRows[3][1]),
    SETUP_ELEMENT("Row1Mark", ElementsScheduleRowMark, kElementsPages[1]),
    SETUP_ELEMENT("Row2Mark", ElementsScheduleRowMark, kElementsPages[2]),
    SETUP_ELEMENT("Row3Mark", ElementsScheduleRowMark, kElementsPages[3]),
    SETUP_ELEMENT("Row4Mark", ElementsScheduleRowMark, kElementsPages[4]),
    SETUP_ELEMENT("HomeUser0", ElementsUserName, kElementsUserNames[0][0]),
    SETUP_ELEMENT("HomeUser1", ElementsUserName, kElementsUserNames[0][1]),
    SETUP_ELEMENT("HomeUser2", ElementsUserName, kElementsUserNames[0][2]),
    SETUP_ELEMENT("HomeUser3", ElementsUserName, kElementsUserNames[0][3]),
    SETUP_ELEMENT("HomeUser4", ElementsUserName, kElementsUserNames[0][4]),
    SETUP_ELEMENT("AwayUser0", ElementsUserName, kElementsUserNames[1][0]),
    SETUP_ELEMENT("AwayUser1", ElementsUserName, kElementsUserNames[1][1]),
    SETUP_ELEMENT("AwayUser2", ElementsUserName, kElementsUserNames[1][2]),
    SETUP_ELEMENT("AwayUser3", ElementsUserName, kElementsUserNames[1][3]),
    SETUP_ELEMENT("AwayUser4", ElementsUserName, kElementsUserNames[1][4]),
    {0, 0, nullptr, nullptr},
};

const MENUKIT_ELEMENT_CALLBACK kElementsMaterials[] = {
    SETUP_ELEMENT("Page0Chosen", ElementsChosenPage, kElementsPages[0]),
    SETUP_ELEMENT("Page1Chosen", ElementsChosenPage, kElementsPages[1]),
    SETUP_ELEMENT("Page2Chosen", ElementsChosenPage, kElementsPages[2]),
    SETUP_ELEMENT("Page3Chosen", ElementsChosenPage, kElementsPages[3]),
    SETUP_ELEMENT("Page4Chosen", ElementsChosenPage, kElementsPages[4]),
    SETUP_ELEMENT("Row1HomeLogo", ElementsScheduleLogo, kElementsRows[0][0]),
    SETUP_ELEMENT("Row1AwayLogo", ElementsScheduleLogo, kElementsRows[0][1]),
    SETUP_ELEMENT("Row2HomeLogo", ElementsScheduleLogo, kElementsRows[1][0]),
    SETUP_ELEMENT("Row2AwayLogo", ElementsScheduleLogo, kElementsRows[1][1]),
    SETUP_ELEMENT("Row3HomeLogo", ElementsScheduleLogo, kElementsRows[2][0]),
    SETUP_ELEMENT("Row3AwayLogo", ElementsScheduleLogo, kElementsRows[2][1]),
    SETUP_ELEMENT("Row4HomeLogo", ElementsScheduleLogo, kElementsRows[3][0]),
    SETUP_ELEMENT("Row4AwayLogo", ElementsScheduleLogo, kElementsRows[3][1]),
    SETUP_ELEMENT("SeasonGame", ElementsSeasonGame, nullptr),
    SETUP_ELEMENT("Crowd", ElementsCrowd, nullptr),
    SETUP_ELEMENT("Unused", ElementsAlwaysHidden, nullptr),
    SETUP_ELEMENT("Backdrop", ElementsAlwaysShown, nullptr),
    SETUP_ELEMENT("ChangeEffect", ElementsChangeEffect, nullptr),
    SETUP_ELEMENT("HomeReadyMark", ElementsReadyMark, kElementsHome),
    SETUP_ELEMENT("AwayReadyMark", ElementsReadyMark, kElementsAway),
    {0, 0, nullptr, nullptr},
};

#define SETUP_POSITION(name, side, column, position) \
    SETUP_ELEMENT(name, ElementsSidePosition, kElementsSidePositions[side][column][position])

const MENUKIT_ELEMENT_CALLBACK kElementsNodes[] = {
    SETUP_POSITION("HomeSide0", 0, 1, 0),   SETUP_POSITION("HomeSide1", 0, 1, 1),   SETUP_POSITION("HomeSide2", 0, 1, 2),
    SETUP_POSITION("HomeSide3", 0, 1, 3),   SETUP_POSITION("HomeSide4", 0, 1, 4),   SETUP_POSITION("AwaySide0", 1, 1, 0),
    SETUP_POSITION("AwaySide1", 1, 1, 1),   SETUP_POSITION("AwaySide2", 1, 1, 2),   SETUP_POSITION("AwaySide3", 1, 1, 3),
    SETUP_POSITION("AwaySide4", 1, 1, 4),   SETUP_POSITION("HomeCentre0", 0, 0, 0), SETUP_POSITION("HomeCentre1", 0, 0, 1),
    SETUP_POSITION("AwayCentre0", 1, 0, 0), SETUP_POSITION("AwayCentre1", 1, 0, 1),
    SETUP_ELEMENT("Centre0", ElementsCentrePosition, kElementsPages[0]),
    SETUP_ELEMENT("Centre1", ElementsCentrePosition, kElementsPages[1]),
    SETUP_ELEMENT("HomeHasUsers", ElementsSideHasUsers, kElementsHome),
    SETUP_ELEMENT("AwayHasUsers", ElementsSideHasUsers, kElementsAway),
    SETUP_ELEMENT("Never", ElementsNever, nullptr),
    SETUP_ELEMENT("Page0", ElementsPageExists, kElementsPages[0]),
    SETUP_ELEMENT("Page1", ElementsPageExists, kElementsPages[1]),
    SETUP_ELEMENT("Page2", ElementsPageExists, kElementsPages[2]),
    SETUP_ELEMENT("Page3", ElementsPageExists, kElementsPages[3]),
    SETUP_ELEMENT("Page4", ElementsPageExists, kElementsPages[4]),
    SETUP_ELEMENT("Panel0", ElementsPanel, kElementsPages[0]),
    SETUP_ELEMENT("Panel1", ElementsPanel, kElementsPages[1]),
    SETUP_ELEMENT("Panel2", ElementsPanel, kElementsPages[2]),
    SETUP_ELEMENT("Panel3", ElementsPanel, kElementsPages[3]),
    SETUP_ELEMENT("Panel4", ElementsPanel, kElementsPages[4]),
    SETUP_ELEMENT("MoreGames", ElementsMoreGames, nullptr),
    {0, 0, nullptr, nullptr},
};
#undef SETUP_POSITION

const MENUKIT_ELEMENT_CALLBACK kElementsAnimations[] = {
    {kElementsOwner, kElementsStripAnimation, ElementsScheduleStrip, nullptr},
    {0, 0, nullptr, nullptr},
};

const MENUKIT_ELEMENT_CALLBACK kElementsModels[] = {
    {kElementsOwner, 0xE64CD83Eu, ElementsModel, kElementsAway},
    {kElementsOwner, 0x6458F0D7u, ElementsModel, kElementsHome},
    {0, 0, nullptr, nullptr},
};
#undef SETUP_ELEMENT

const MENUKIT_ELEMENT_CALLBACK_SET kElementsSet = {{
    kElementsTexts, kElementsMaterials, kElementsNodes, kElementsAnimations, nullptr, nullptr, kElementsModels,
}};

}  // namespace

const MENUKIT_ELEMENT_CALLBACK_SET* GameSetup_GetElementCallbacks() { return &kElementsSet; }

bool GameSetup_CanDraw() {
    GAME_SETUP_STATE& s = ElementsState();
    MENUKIT_MENU_STACK* stack = s.stack;
    const bool busy = stack && stack->IsBusy();
    if (stack && stack->IsCoveredByOverlay()) {
        if (!busy) return true;
    } else if (!busy) {
        if (s.covered) {
            s.covered = 0;
            // Teams chosen while covered are applied now.
            for (int32_t side = 0; side < 2; ++side)
                if (!s.locked[side] && s.teams[side]) GameSetup_SetTeam(side, s.teams[side]);
        }
        return true;
    }
    s.covered = 1;
    return false;
}
