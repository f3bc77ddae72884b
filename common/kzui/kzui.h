// The UI system's start and per-frame turn: a heap of its own, a canvas the
// UI lays itself out on and the capacities of its item pools.
#pragma once

#include <cstdint>

#include "common/kzui/kzuidraw.h"
#include "common/kzui/kzuielement.h"
#include "common/kzui/kzuilighting.h"

class KZHEAPINTERFACE;
class KZSITETEXT;
class KZTEXT;
class KZUI;
struct KZSCENE;
struct KZSCENE_CAMERA;
struct KZSCENE_MATERIAL;

struct KZUI_SYSTEM {
    KZHEAPINTERFACE* heap = nullptr;
    // Where the UI's passing allocations go (null: its own heap).
    KZHEAPINTERFACE* allocation_heap = nullptr;
    int32_t canvas_width = 0;
    int32_t canvas_height = 0;
    int32_t item_capacity = 0;
    int32_t value_capacity = 0;
    float time = 0.0f;
    int32_t started = 0;
};

// The UI canvas for a display: 1280 x 720 when it is flagged wide-screen and
// not taller than wide, else 960 x 720.
void KZUI_ComputeCanvas(bool wide_screen, bool narrow, int32_t* width, int32_t* height);

// Starts the UI system on the heap with the canvas (its queues, screen size,
// element resource handler and layout-menu callback); false without a heap.
bool KZUI_Start(KZHEAPINTERFACE* heap, int32_t canvas_width, int32_t canvas_height);
void KZUI_SetCanvas(int32_t width, int32_t height);
void KZUI_SetCapacities(int32_t items, int32_t values);
void KZUI_SetAllocationHeap(KZHEAPINTERFACE* heap);
// The allocation heap when one was given, else the UI's own heap.
KZHEAPINTERFACE* KZUI_GetAllocationHeap();
// Per-frame update with the running UI time: the UI system steps by the
// time passed since the last call.
void KZUI_Update(float ui_time);
KZUI_SYSTEM* KZUI_GetSystem();
// Back to the state before the start (tests).
void KZUI_Reset();

// Diagnostics of the last frame: a ring of the last eight {code, value}.
constexpr int32_t KZUI_DIAGNOSTIC_MISSING_RESOURCE = 1;
constexpr int32_t KZUI_DIAGNOSTIC_MISSING_CAMERA = 2;
constexpr int32_t KZUI_DIAGNOSTIC_RIG_WITHOUT_LIGHTS = 3;
constexpr int32_t KZUI_DIAGNOSTIC_MISSING_MATERIAL = 4;
constexpr int32_t KZUI_DIAGNOSTIC_RENDER_WITHOUT_UPDATE = 5;
constexpr int32_t KZUI_DIAGNOSTIC_UNRESOLVED_VALUE = 10;
constexpr int32_t KZUI_DIAGNOSTIC_NO_RESOURCE_NAMED = 11;
constexpr int32_t KZUI_DIAGNOSTIC_TIMED_TABLE_FULL = 13;
constexpr int32_t KZUI_DIAGNOSTIC_RING_SIZE = 8;
struct KZUI_DIAGNOSTIC {
    int32_t code;
    uint32_t value;
};
void KZUI_RecordDiagnostic(int32_t code, uint32_t value);
// The ring and the index of the next write.
const KZUI_DIAGNOSTIC* KZUI_GetDiagnostics(int32_t* next_index);
void KZUI_ClearDiagnostics();
// True when an entry of the ring has the code (and the value, unless any_value).
bool KZUI_HasDiagnostic(int32_t code, uint32_t value = 0, bool any_value = true);

// Told about game events raised by the UI (the "GameEvent" command).
class KZUIGAMEEVENTHANDLER : public KZBASECLASS {
    KZ_CLASS("KZUIGAMEEVENTHANDLER", KZBASECLASS)
    KZUIGAMEEVENTHANDLER() { back = forward = this; }
    ~KZUIGAMEEVENTHANDLER() override;
    virtual int OnGameEvent(const KZUIVALUE&) { return 0; }
    virtual int HandleGameEvent(const KZUIVALUE& event, const KZUIVALUE&, const KZUIVALUE&, KZUIELEMENT*) {
        return OnGameEvent(event);
    }
    KZUIGAMEEVENTHANDLER* back;
    KZUIGAMEEVENTHANDLER* forward;
};

// Told about happenings on elements ("PrePush", "Push", "Pop", "Popped", "Update").
class KZUIELEMENTCALLBACKHANDLER : public KZBASECLASS {
    KZ_CLASS("KZUIELEMENTCALLBACKHANDLER", KZBASECLASS)
    KZUIELEMENTCALLBACKHANDLER() { back = forward = this; }
    ~KZUIELEMENTCALLBACKHANDLER() override;
    virtual int HandleElementCallback(string_crc callback, KZUIELEMENT* element) = 0;
    KZUIELEMENTCALLBACKHANDLER* back;
    KZUIELEMENTCALLBACKHANDLER* forward;
};

// The handler an element installs for its own callbacks (asked first).
class KZUIELEMENT_HANDLER : public KZBASECLASS {
    KZ_CLASS("KZUIELEMENT_HANDLER", KZBASECLASS)
    virtual int HandleCallback(string_crc callback, KZUIELEMENT* element) = 0;
};

// Told when a scene element applies one of its "MaterialCallback" children:
// the scene's material, its replacement name, the scene element and the child.
class KZUIMATERIALCALLBACKHANDLER : public KZBASECLASS {
    KZ_CLASS("KZUIMATERIALCALLBACKHANDLER", KZBASECLASS)
    virtual int HandleCallback(KZSCENE_MATERIAL*, string_crc, KZUIELEMENT*, KZUIELEMENT*) { return 0; }
    // Asked when a tree is pushed: nonzero binds this handler to the child.
    virtual int AcceptsElement(KZUIELEMENT*, KZUIELEMENT*) { return 0; }
};
// The two handler lists: 1 applies materials, 2 binds handlers to elements.
constexpr int32_t KZUI_MATERIAL_LIST_APPLY = 1;
constexpr int32_t KZUI_MATERIAL_LIST_BIND = 2;
constexpr int32_t KZUI_MATERIAL_LIST_CAPACITY = 16;

struct KZUI_POSTED_EVENT {
    string_crc element;
    string_crc event;
};
struct KZUI_TIMED_EVENT {
    string_crc element;
    string_crc event;
    float delay;
};
struct KZUI_PENDING_ROOT {
    KZUIELEMENT* element;
    uint8_t push;
    int8_t priority;
    int32_t draw_filter;
};
struct KZUI_TRACE_ENTRY {
    uint32_t zero, event, element, state, kind;
};

constexpr int32_t KZUI_POSTED_CAPACITY = 1024;
constexpr int32_t KZUI_TIMED_CAPACITY = 512;
constexpr int32_t KZUI_PENDING_ROOT_LIMIT = 16;
constexpr int32_t KZUI_COLLECT_LIMIT = 64;
constexpr int32_t KZUI_TRACE_SIZE = 4096;
constexpr int32_t KZUI_DRAIN_LIMIT = 10000;

constexpr uint32_t KZUI_FLAG_PAUSE_REQUEST = 0x8;
constexpr uint32_t KZUI_FLAG_DRAWING_OFF = 0x8000;
constexpr uint32_t KZUI_FLAG_PAUSED = 0x10000;
constexpr uint32_t KZUI_FLAG_STARTED = 0x20000;

// What lies under the pointer (the drawing pass fills the hit; the pointer
// input the button and moved flags).
struct KZUI_POINTER_HIT {
    KZUIELEMENT* element = nullptr;  // the "SceneText" under the pointer
    const void* scene = nullptr;
    const void* text = nullptr;
    int32_t valid = 0;
    int32_t button_repeat = 0;
    int32_t button_state = 0;
    int32_t moved = 0;
    float depth_near = 0.0f;
    float depth_far = 0.0f;
};

// A placed text of a scene answers the pointer when its site word has this bit.
constexpr uint32_t KZUI_SITETEXT_PICKABLE = 0x1;

// A viewport the UI's views use instead of the whole back buffer.
struct KZUI_VIEWPORT_OVERRIDE {
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t on = 0;
};

// The UI system: every live tree, their events, their per-frame update and
// their drawing.
class KZUI {
public:
    KZUI();
    KZUI(const KZUI&) = delete;
    KZUI& operator=(const KZUI&) = delete;

    // Module start: the posted ring and the timed table (again: emptied).
    void Start();
    // Back to the constructed state (tests): roots, stash, queues, handlers.
    void Reset();

    void PushRoot(KZUIELEMENT* element, int8_t priority, int32_t draw_filter);
    void PopRoot(KZUIELEMENT* element);
    // Dropped with a report when 16 operations are pending already.
    bool QueuePushRoot(KZUIELEMENT* element, int8_t priority, int32_t draw_filter);
    bool QueueRemoveRoot(KZUIELEMENT* element);
    bool StashElement(string_crc name);
    bool RestoreStashedElement(string_crc name);
    KZUIELEMENT* GetFirstRoot() const;
    // The root after root in the list, null at the end.
    KZUIELEMENT* GetNextRoot(KZUIELEMENT* root) const;
    bool IsRoot(const KZUIELEMENT* element) const;
    bool IsStashed(const KZUIELEMENT* element) const;

    int SendEvent(KZUIELEMENT* element, string_crc event);
    int SendEventToElement(string_crc element_name, string_crc event);
    int SendEventToChildren(KZUIELEMENT* element, string_crc event);
    int SendEventToChildElements(KZUIELEMENT* element, string_crc filter, string_crc event);
    int BroadcastEvent(string_crc element_name, string_crc event);
    KZUI_POSTED_EVENT* PostEvent(string_crc element_name, string_crc event);
    KZUI_POSTED_EVENT* PostEventSimple(string_crc event) { return PostEvent(0, event); }
    void PostEventToDescendants(KZUIELEMENT* element, string_crc event);
    void PostTimedEvent(string_crc element_name, string_crc event, float delay);
    void ProcessPostedEvents();
    int SendGameEvent(const KZUIVALUE& event, const KZUIVALUE& first, const KZUIVALUE& second, KZUIELEMENT* source);
    int SendElementCallback(string_crc callback, KZUIELEMENT* element);
    // Runs an element's command list (the action interpreter); always 0.
    int RunEventCommands(const KZUI_EVENT_ENTRY* list, KZUIELEMENT* element);

    void AddGameEventHandler(KZUIGAMEEVENTHANDLER* handler);
    void PrependGameEventHandler(KZUIGAMEEVENTHANDLER* handler);
    void AddElementCallbackHandler(KZUIELEMENTCALLBACKHANDLER* handler);
    void PrependElementCallbackHandler(KZUIELEMENTCALLBACKHANDLER* handler);
    static void RemoveHandler(KZUIGAMEEVENTHANDLER* handler);
    static void RemoveHandler(KZUIELEMENTCALLBACKHANDLER* handler);

    void Update(float frame_seconds);
    void UpdateElement(KZUIELEMENT* element, float frame_seconds, bool advance);
    // Draws every root whose "DrawFilter" meets the mask (or the one element).
    void Render(KZUIELEMENT* element, int32_t draw_mask);

    // Trees that are not roots.
    void PrepareElementTree(KZUIELEMENT* element);
    void ActivateElementTree(KZUIELEMENT* element);
    void ReleaseElementTree(KZUIELEMENT* element);

    void SetScreenSize(float width, float height);
    // The pointer at x, y (0..1 across the screen) with its two button flags;
    // "moved" tells whether the position changed.
    void SetPointer(float x, float y, int32_t button_repeat, int32_t button_state);
    void SetPointerButtons(int32_t button_repeat, int32_t button_state);
    // Forgets the hit; the button and moved flags stay.
    void ClearPointerHit();
    // Called by each update while the pointer hit is valid (null: nobody).
    void SetPointerHitCallback(void (*callback)(KZUI* ui)) { pointer_hit_callback = callback; }
    void SetViewportOverride(int32_t x, int32_t y, int32_t width, int32_t height);
    // Back to the whole back buffer.
    void ClearViewportOverride();
    // A view's window: (left, top, near, 0) then (right, bottom, far, 0), the
    // override's position and size in place of the screen's corners while on.
    void GetViewWindow(float window[8]) const;
    void SetFlags(uint32_t value, uint32_t mask) { flag_word = (value & mask) | (flag_word & ~mask); }
    uint32_t GetFlags() const { return flag_word; }
    void SetPauseTimeScale(float scale) { pause_time_scale = scale; }
    // The next update lists every block of the UI heap on the "KZUI" channel.
    void RequestHeapReport() { heap_report_requested = 1; }
    void WriteHeapReport(KZHEAPINTERFACE* heap);
    int32_t heap_report_requested = 0;
    // Used blocks of 8, 16, 32 and 64 bytes, added up over the reports.
    int32_t heap_report_counts[4] = {};
    void SetPauseTimer(float seconds) { pause_timer = seconds; }

    KZUI_POINTER_HIT pointer;
    void (*pointer_hit_callback)(KZUI* ui) = nullptr;
    float pointer_position[2] = {};  // as given, 0..1
    float pointer_centred[2] = {};   // in canvas units about the centre
    KZUI_VIEWPORT_OVERRIDE viewport;
    KZUIELEMENT* current_root = nullptr;
    KZUIELEMENT* current_element = nullptr;
    float half_width = 640.0f;
    float half_height = 360.0f;
    float pause_timer = 0.0f;
    float pause_time_scale = 0.0f;
    int32_t updated_this_frame = 0;
    uint32_t flag_word = 0;
    float last_frame_time = 0.0f;
    int32_t pending_count = 0;
    int32_t timed_count = 0;
    float left_stick[2] = {};
    float right_stick_sum[2] = {};
    // Called with each root tree the render draws instead of the element
    // drawing (tests that only count what is drawn).
    void (*draw_tree)(KZUI* ui, KZUIELEMENT* root) = nullptr;

    // Draws an element and what its type draws below it into the sink.
    void DrawElement(KZUIELEMENT* element, const KZUI_MATRIX& parent);
    KZUI_DRAW_SINK* draw_sink = nullptr;
    // The camera stack (entries 0-7; null entries allowed; entry 8 is the
    // active group camera) and the lighting stack over records 0-7; record 8
    // is scratch, record 9 the default.
    int32_t camera_depth = -1;
    const KZSCENE_CAMERA* cameras[KZUI_DRAW_STACK_DEPTH + 1] = {};
    int32_t lighting_depth = -1;
    KZUILIGHTING lighting[10];
    bool CameraStackHasRoom() const { return camera_depth + 1 < KZUI_DRAW_PUSH_LIMIT; }
    bool LightingStackHasRoom() const { return lighting_depth + 1 < KZUI_DRAW_PUSH_LIMIT; }
    int32_t blink_phase = 0;
    // Open groups that keep their view and camera / their lighting for the
    // scenes below them.
    int32_t hold_view = 0;
    int32_t hold_lighting = 0;
    // Open groups whose camera comes from an animated scene.
    int32_t animated_camera_groups = 0;
    // The two views' own camera frames (used without a scene camera), their
    // projections for the pointer test (view, then projection, as rows), and
    // the view the walk draws with.
    KZUI_MATRIX view_camera[2] = {KZUI_MATRIX::Identity(), KZUI_MATRIX::Identity()};
    KZUI_MATRIX view_projection[2] = {KZUI_MATRIX::Identity(), KZUI_MATRIX::Identity()};
    int32_t current_view = 1;
    KZUI_MATRIX current_camera = KZUI_MATRIX::Identity();
    // Scene texts are tested against the pointer while on.
    int32_t text_picking = 1;
    // The shared text that frames measure their texts with (null: frames
    // are not fitted).
    KZTEXT* measuring_text = nullptr;
    // Sizes the frame pieces of a frame element ("SetWidth", "SetHeight"...)
    // to the text element's text as its placed text lays it out, and shows
    // its material children only while the text is not empty.
    void FitFramesToText(KZUIELEMENT* frame, KZUIELEMENT* text_element, KZSCENE* scene);
    // The UI view matrices taken from animated scene cameras (see
    // SetViewFromSceneCamera).
    KZUI_MATRIX view_matrix[2] = {KZUI_MATRIX::Identity(), KZUI_MATRIX::Identity()};

    // View matrix which (0 or 1) from the element's scene camera "UseCamera"
    // at the clip's end (which 0) or start (which 1) in its play direction;
    // 1 when set, 0 without the scene or the camera.
    int SetViewFromSceneCamera(KZUIELEMENT* element, int32_t which);

    // The camera a scene element is viewed with; *pushed tells the caller to
    // pop the camera stack after drawing.
    const KZSCENE_CAMERA* SelectCamera(KZUIDATABASE* values, KZSCENE* drawn, bool* pushed);
    // The lighting a scene element is lit with (null: the default record);
    // *pushed tells the caller to pop the lighting stack after drawing.
    KZUILIGHTING* SelectLighting(KZUIDATABASE* values, KZSCENE* drawn, bool* pushed);
    // The camera's frame in the space of the active group camera.
    void MakeCameraRelative(const KZSCENE_CAMERA* camera, KZUI_MATRIX* out) const;
    // The scene's placed text a "SceneText" element names by "TextLabel"; a
    // label given by name is rewritten as the text's index.
    KZSITETEXT* SelectSceneText(KZUIELEMENT* text_element, KZSCENE* scene);
    // Records the element as the pointer's hit when the pointer lies inside
    // the text's box under the matrix; true on a hit.
    bool PickSceneText(KZUIELEMENT* element, const KZSITETEXT* text, const KZSCENE* scene,
                       const KZUI_MATRIX& text_matrix, float box_x, float width, float height);
    void DrawSprite(KZUIELEMENT* element, const KZUI_MATRIX& parent);
    void ClearDepth();
    // Debug outlines: a closed rectangle with a small square at its centre,
    // and a rectangle doubled one unit inside itself.
    void DrawDebugRect(float x0, float y0, float x1, float y1, const KZUI_MATRIX& transform, uint32_t colour);
    void DrawDebugBox(const KZUI_MATRIX& transform, uint32_t colour, float x0, float y0, float x1, float y1);
    // Outlines of a spreadsheet column ("Width" wide) and of a page of
    // columns (the page, then each visible column from the left).
    void DrawColumnOutline(KZUIELEMENT* element, const KZUI_MATRIX& transform);
    void DrawColumnGroupOutline(KZUIELEMENT* element, const KZUI_MATRIX& transform);
    // After the roots: the safe-area guides (flag bit 0) and the 4:3 side
    // bars (flag bit 1).
    void DrawDebugOverlays();
    // Makes a view current with its camera frame and projection scale.
    void ApplyView(int32_t view, const KZUI_MATRIX& camera, float projection_scale);
    // Uploads a lighting record (null: the default) under the current view.
    void UploadLighting(KZUILIGHTING* record);
    // Binds material handlers of list 2 to the "MaterialCallback" elements
    // below groups and material-processing scenes.
    void BindMaterialCallbacks(KZUIELEMENT* element);
    void AddMaterialHandler(int32_t list, KZUIMATERIALCALLBACKHANDLER* handler);
    void RemoveMaterialHandler(int32_t list, KZUIMATERIALCALLBACKHANDLER* handler);
    // Applies one "MaterialCallback" child to the scene (visibility, then handlers).
    void ApplyMaterialChild(KZSCENE* scene, KZUIELEMENT* scene_element, KZUIELEMENT* child);

    const KZUI_TRACE_ENTRY* GetTrace(int32_t* next_index) const {
        *next_index = trace_index_;
        return trace_;
    }
    int32_t PendingPosts() const;
    const KZUI_TIMED_EVENT* TimedEvents() const { return timed_; }

private:
    struct PAIR {
        KZUIELEMENT* element;
        const KZUI_EVENT_ENTRY* list;
    };
    // What Lookup found for one element.
    enum class FOUND { NOTHING, WIDGET_TOOK_IT, LIST };

    FOUND Lookup(KZUIELEMENT* element, string_crc event, const KZUI_EVENT_ENTRY** list);
    int LookupAndRun(KZUIELEMENT* element, string_crc event);
    int SubtreeWalk(KZUIELEMENT* element, string_crc filter, string_crc event);
    // Collects pairs below element (children first); true when a widget took it.
    bool Collect(KZUIELEMENT* element, string_crc filter, string_crc event, PAIR* pairs, int32_t* count);
    bool CollectOne(KZUIELEMENT* element, string_crc event, PAIR* pairs, int32_t* count);
    int RunPairs(const PAIR* pairs, int32_t count);
    void LinkRoot(KZUIELEMENT* element, KZUIELEMENT* head);
    static void UnlinkRoot(KZUIELEMENT* element);
    KZUIELEMENT* FindIn(const KZUIELEMENT* head, string_crc name) const;
    void BindTree(KZUIELEMENT* element);
    void ReleaseDatabases(KZUIELEMENT* element);
    void AttachWidgets(KZUIELEMENT* element);
    void DetachWidgets(KZUIELEMENT* element);
    void UpdateTimedEvents(float frame_seconds);
    void AdvanceSceneTime(KZUIELEMENT* element, float frame_seconds);
    void Trace(string_crc event, KZUIELEMENT* element, string_crc state, string_crc kind);
    void DrawGroup(KZUIELEMENT* element, const KZUI_MATRIX& parent);
    void DrawText(KZUIELEMENT* element, const KZUI_MATRIX& parent);
    void DrawScene(KZUIELEMENT* element, const KZUI_MATRIX& parent);
    // A spreadsheet column or page outlined at its placement.
    void DrawOutlined(KZUIELEMENT* element, const KZUI_MATRIX& parent);
    void DrawSceneTexts(KZUIELEMENT* element, KZSCENE* scene, const KZUI_MATRIX& transform);
    void ApplyMaterialChildren(KZUIELEMENT* element, KZSCENE* scene);
    void PushGroupCamera(KZUIDATABASE* values, bool* pushed);
    // The group's light rig (from its lighting element or its own override);
    // with an animated camera the rig takes the camera's frame.
    void PushGroupLighting(KZUIELEMENT* group, bool animated, bool* pushed);
    bool PushLightingRecord(KZSCENE* rig, const KZUILIGHTING* copy);
    // The group's camera from an animated scene element; true when applied.
    bool ApplyAnimatedCamera(KZUIELEMENT* group);

    KZUIMATERIALCALLBACKHANDLER* material_handlers_[2][KZUI_MATERIAL_LIST_CAPACITY] = {};

    KZUIELEMENT root_head_{};
    KZUIELEMENT stash_head_{};
    KZUI_PENDING_ROOT pending_[KZUI_PENDING_ROOT_LIMIT] = {};
    KZUI_POSTED_EVENT posted_[KZUI_POSTED_CAPACITY] = {};
    // Indices of the first and last pending post; -1 when empty.
    int32_t read_ = -1;
    int32_t write_ = -1;
    KZUI_TIMED_EVENT timed_[KZUI_TIMED_CAPACITY] = {};
    KZUIGAMEEVENTHANDLER game_handlers_;
    struct CALLBACK_HEAD final : KZUIELEMENTCALLBACKHANDLER {
        int HandleElementCallback(string_crc, KZUIELEMENT*) override { return 0; }
    } callback_handlers_;
    KZUI_TRACE_ENTRY trace_[KZUI_TRACE_SIZE] = {};
    int32_t trace_index_ = 0;
};

KZUI* KZUI_Get();

// Callback and event names the UI system sends.
constexpr string_crc KZUI_EVENT_INIT = KZStringCrcConst("Init");
constexpr string_crc KZUI_EVENT_TIMER_END = KZStringCrcConst("TIMER_END");
constexpr string_crc KZUI_EVENT_ANIMATION_END = KZStringCrcConst("ANIMATION_END");
constexpr string_crc KZUI_EVENT_ANIMATION_START = KZStringCrcConst("ANIMATION_START");
constexpr string_crc KZUI_CALLBACK_UPDATE = KZStringCrcConst("Update");
