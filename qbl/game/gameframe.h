// One step of the running game each pass of the main loop, the controllers'
// pause, timeout and practice-menu requests, the queued in-game story scene,
// and the game scene drawn into the frame.
#pragma once

#include <cstdint>

struct MENUKIT_MENU_STACK;

// Button masks of the pause logic.
constexpr uint32_t GAMEFRAME_BUTTON_PAUSE = 0x1;
constexpr uint32_t GAMEFRAME_TIMEOUT_PAIR = 0x80 | 0x40;
constexpr uint32_t GAMEFRAME_BUTTON_PRACTICE_MENU = 0x1000;
constexpr uint32_t GAMEFRAME_PRACTICE_MENU_BLOCKER = 0x4000;
// Game-clock time the timeout pair must be held before it asks for a timeout.
constexpr float GAMEFRAME_TIMEOUT_HOLD = 0.16666667f;

void Game_UpdateFrame(MENUKIT_MENU_STACK* stack);
void Game_UpdateInGame(MENUKIT_MENU_STACK* stack);
void Game_DrawFrame();
void Game_DrawScene(uint32_t flags);

// The main loop's pending game request: 1 quit the game, 2 restart it, 3 and
// 4 only clear the request.
void Game_SetPendingRequest(int32_t request, int32_t argument);
int32_t Game_GetPendingRequest();
void Game_ProcessPendingRequest();

// The queued in-game story scene: kind 87 is none.
constexpr int32_t STORYSCENE_KIND_NONE = 87;
struct QUEUED_STORY_SCENE {
    int32_t set_up;
    int32_t kind;
    void (*callback)(void*);
    void* data;
    float delay;
    int32_t playing;
    void (*previous_callback)(void*);
    void* previous_data;
};
QUEUED_STORY_SCENE* StoryScene_GetQueue();
// Clears the queue (active, kind none, no callback, delay 0) unless it was
// already set up once.
void StoryScene_ResetQueueForGame();
// Clears the set-up word so the next game resets the queue.
void StoryScene_ForgetQueue();
void StoryScene_QueueInGame(int32_t kind, float delay, void (*callback)(void*), void* data);
void StoryScene_UpdateQueue(MENUKIT_MENU_STACK* stack);
// The kind table's skip word (1: the kind is only recorded, never played).
int32_t StoryScene_IsSkippedKind(int32_t kind);
int32_t StoryScene_WaitsForKind(int32_t kind);
