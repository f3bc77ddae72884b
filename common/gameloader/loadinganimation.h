// The base of every loading screen: its package, the queue of load states
// that decides when the game may start, an optional next screen, and the
// answers to the loading-screen menu's events. The manager creates one
// current screen and steps its queue each pass.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct MENUKIT_MENU_STACK;
struct KZUIELEMENT;

// One load state: a link of the circular queue it sits in (one queue at a
// time; unlinked it points to itself).
class LOADING_ANIMATION_STATE {
public:
    explicit LOADING_ANIMATION_STATE(const char* name) : name_(name) {}
    virtual ~LOADING_ANIMATION_STATE() = default;
    virtual void Enter(MENUKIT_MENU_STACK*) {}
    virtual void Exit(MENUKIT_MENU_STACK*) {}
    virtual void Abort(MENUKIT_MENU_STACK*) {}
    virtual int32_t IsDone(MENUKIT_MENU_STACK*) { return 0; }

    const char* GetName() const { return name_; }
    void Unlink();
    bool IsLinked() const { return next != this; }

    LOADING_ANIMATION_STATE* next = this;
    LOADING_ANIMATION_STATE* previous = this;

private:
    const char* name_;
};

struct LOADING_ANIMATION_SETUP {
    int32_t needs_team_logos;
    string_crc music_category;
    int32_t loop_music;
    const char* package_file;
    string_crc package_context;
    string_crc layout_name;
    int32_t next_kind;  // 0 means the lineup screen (3); -1 none
};

class LOADING_ANIMATION {
public:
    explicit LOADING_ANIMATION(const LOADING_ANIMATION_SETUP& setup);
    virtual ~LOADING_ANIMATION();
    LOADING_ANIMATION(const LOADING_ANIMATION&) = delete;
    LOADING_ANIMATION& operator=(const LOADING_ANIMATION&) = delete;

    virtual void Enter(MENUKIT_MENU_STACK* stack);
    virtual void Exit(MENUKIT_MENU_STACK*) {}
    virtual void Advance(MENUKIT_MENU_STACK* stack);
    // The back button never leaves a loading screen: it is consumed.
    virtual void OnBack(MENUKIT_MENU_STACK* stack);
    virtual void Update(MENUKIT_MENU_STACK* stack);
    virtual void Draw() {}
    virtual void LoadScreenResources() {}
    virtual void UnloadScreenResources() {}
    virtual int32_t CanAdvance();
    virtual int32_t UsesStudioPresentation() { return 0; }
    virtual int32_t UpdateScreen() { return 0; }
    virtual int32_t ShowsLoadingBar() { return 0; }
    virtual int32_t ArePhotosReady() { return 0; }
    virtual void BuildStateQueue();

    // The queue.
    int32_t StepStates(MENUKIT_MENU_STACK* stack);
    bool IsStateQueueEmpty() const { return queue_.next == &queue_; }
    LOADING_ANIMATION_STATE* GetFirstState() { return IsStateQueueEmpty() ? nullptr : queue_.next; }
    void AppendState(LOADING_ANIMATION_STATE* state) { InsertStateBefore(state, &queue_); }
    void InsertStateBefore(LOADING_ANIMATION_STATE* state, LOADING_ANIMATION_STATE* before);
    void InsertStateAfter(LOADING_ANIMATION_STATE* state, LOADING_ANIMATION_STATE* after);
    void RemoveState(LOADING_ANIMATION_STATE* state);
    void ClearStates();

    const LOADING_ANIMATION_SETUP& GetSetup() const { return setup_; }
    float GetStateTime() const { return state_time_; }
    void SetStateTime(float seconds) { state_time_ = seconds; }
    int32_t GetLocalPlayers() const { return local_players_; }
    void SetLocalPlayers(int32_t count) { local_players_ = count; }
    KZUIELEMENT* GetLayoutRoot() const { return layout_root_; }
    bool WasAdvanced() const { return advanced_ != 0; }

protected:
    LOADING_ANIMATION_SETUP setup_;
    LOADING_ANIMATION_STATE queue_{"queue"};
    float state_time_ = 0.0f;
    int32_t advanced_ = 0;
    int32_t local_players_ = 0;
    KZUIELEMENT* layout_root_ = nullptr;
};
