// Display lists: one large buffer per list; commands grow upward from its start
// and the data they refer to is allocated downward from its end. Recording runs
// on one thread, execution later on the render thread.
#pragma once

#include "kzlibrary/scene/kzsceneview.h"
#include <atomic>

#include "kzlibrary/graphics/kzdisplaylist_commands.h"
#include "kzlibrary/graphics/kzsemaphorequeue.h"
#include "kzlibrary/jobgraph/kzjobgraph.h"
#include "kzlibrary/thread/kzevent.h"

class KZTEXTURE;
struct KZEFFECT_BINDING;
struct KZEFFECT_PASS;
struct KZEFFECT_PASS_DATA;
struct KZVERTEXDECLARATION;
struct KZVERTEXSTREAMSET;
struct KZINDEXBUFFER;
struct KZDISPLAYLIST_MATRIXBLOCK;
class KZDISPLAYLIST_COMMON;

// Run after the list was presented, with the list and the argument.
using KZDISPLAYLIST_LIST_CALLBACK = void (*)(KZDISPLAYLIST_COMMON* list, void* argument);

struct KZDISPLAYLIST_CALLBACK_NODE {
    KZDISPLAYLIST_CALLBACK_NODE* next;
    KZDISPLAYLIST_LIST_CALLBACK function;
    void* argument;
};

// A function queued to run before the next draw (at most 16 distinct ones).
using KZDISPLAYLIST_PREDRAW_CALLBACK = void (*)(KZDISPLAYLIST_COMMON* list, void* argument);

constexpr uint32_t KZDISPLAYLIST_PREDRAW_CAPACITY = 16;
constexpr uint32_t KZDISPLAYLIST_CONSTANT_SLOTS = 23;
constexpr uint32_t KZDISPLAYLIST_TARGET_BLOCK_SIZE = 184;
constexpr uint32_t KZDISPLAYLIST_DEPTH_SLOT = 8;

// Clear descriptor flags.
constexpr uint32_t KZCLEAR_FIRST_SLOT_MASK = 0xFu;
constexpr uint32_t KZCLEAR_COUNT_SHIFT = 4;
constexpr uint32_t KZCLEAR_COUNT_MASK = 0x1F0u;
constexpr uint32_t KZCLEAR_DEPTH = 0x200u;
constexpr uint32_t KZCLEAR_STENCIL = 0x400u;
constexpr uint32_t KZCLEAR_STENCIL_SHIFT = 11;

// The 80-byte clear descriptor as the Clear command carries it.
struct KZCLEAR_DESCRIPTOR {
    uint32_t flags;
    float depth;
    uint32_t reserved[2];
    float colours[4][4];
};
static_assert(sizeof(KZCLEAR_DESCRIPTOR) == 80);

struct KZDISPLAYLIST_PREDRAW {
    KZDISPLAYLIST_PREDRAW_CALLBACK function;
    void* argument;
};

// Vertices written straight into the command area between BeginPrimitive and EndPrimitive.
struct KZDISPLAYLIST_IMMEDIATE {
    uint8_t* data_start;
    uint8_t* reserved_end;
    int32_t type;
    uint32_t stride;
    uint8_t* last_data;
    uint32_t last_bytes;
    uint32_t last_count;
};

// Display-list states.
constexpr int32_t KZDISPLAYLIST_STATE_IDLE = 0;
constexpr int32_t KZDISPLAYLIST_STATE_RECORDING = 1;
constexpr int32_t KZDISPLAYLIST_STATE_SUBMITTED = 2;
constexpr int32_t KZDISPLAYLIST_STATE_EXECUTING = 3;
constexpr int32_t KZDISPLAYLIST_STATE_PRESENTED = 4;
constexpr int32_t KZDISPLAYLIST_STATE_HELD_DONE = 5;

// The jobs recorded into a list, run at submit.
struct KZDISPLAYLIST_JOBS {
    KZJOBGRAPH_BATCH batch;
    int32_t count;
};

class KZDISPLAYLIST_COMMON : public KZSEMAPHOREQUEUE_ENTRY {
    KZ_CLASS("KZDISPLAYLIST_COMMON", KZSEMAPHOREQUEUE_ENTRY)

    KZDISPLAYLIST_COMMON();
    ~KZDISPLAYLIST_COMMON() override;

    // Gives the list its memory (not owned).
    void SetBuffer(uint8_t* start, uint64_t size);

    // Resets the list for a new recording and writes the first command.
    void Begin(int32_t new_stamp);
    // Ends the recording with the End command.
    void End();

    // Room for a command of the given size at the cursor, zero-filled, with its
    // header written; null (and the list marked overflowed) when it does not fit.
    uint8_t* WriteCommand(uint8_t opcode, uint16_t size, uint8_t argument);
    // Room at the top, aligned down; null (and the list marked overflowed) when
    // it would meet the commands.
    uint8_t* AllocateTop(uint64_t size, uint32_t alignment);
    // A Call command: the render thread calls function(argument).
    void AddCall(void (*function)(void*), void* argument, uint32_t tag);
    // A job at the top, run on the graphics job threads at submit.
    KZJOBGRAPH_JOB* AddJob(KZJOBGRAPH_FUNCTION callback, void* data, uint16_t dependency_count);
    // Hands the recorded jobs to the job graph (or drops them when the buffer
    // overflowed); the jobs-done event is signalled when they have run.
    void FinalizeJobs();

    // Waits for the render thread to finish the list; true when it did in time.
    bool WaitForCompletion(float timeout_seconds);
    // The render thread's end of the list: executed, and waiters released.
    void MarkExecuted();

    // True when some write did not fit, or commands and top allocations met.
    bool HasOverflowed() const { return overflowed || cursor >= top; }
    uint64_t BytesUsed() const {
        return static_cast<uint64_t>(buffer_end - top) + static_cast<uint64_t>(cursor - buffer_start);
    }

    // The view the list draws with (KZDisplayList_SetSceneView): its matrices
    // fill the constant bank, its pixel viewport the list's viewport.
    KZSCENEVIEW scene_view;

    int32_t row;
    std::atomic<int32_t> state;
    int32_t stamp;
    int32_t frame_number;
    uint8_t hold;
    uint8_t wait_on_submit;
    uint8_t overflowed;
    uint8_t* cursor;
    uint8_t* top;
    uint8_t* buffer_start;
    uint8_t* buffer_end;
    int32_t high_water_mark;
    int32_t mode_words[3];
    KZDISPLAYLIST_JOBS jobs;
    KZDISPLAYLIST_CALLBACK_NODE* after_execution_callbacks;
    KZEVENT jobs_done_event;
    KZEVENT completion_event;
    uint8_t present;

    // ---- recording
    // Runs the queued pre-draw callbacks and writes pending bindings and constants.
    void FlushState();
    // Queues a callback for the next draw; a function already queued only gets
    // the new argument, a 17th distinct one is dropped.
    void QueuePreDraw(KZDISPLAYLIST_PREDRAW_CALLBACK function, void* argument);

    // A custom viewport (x, y, width, height as 32-bit signed, min and max depth
    // as floats), or null for the whole target.
    void SetViewport(const int32_t* viewport);
    void SetStateBlock(uint8_t* block, int in_place);
    void SetTexture(int32_t slot, KZTEXTURE* texture, uint8_t depth_slice, uint8_t array_slice, uint8_t mip_level);
    KZTEXTURE* GetTexture(int32_t slot, uint8_t* depth_slice, uint8_t* array_slice, uint8_t* mip_level) const;
    void SetSingleTexture(KZTEXTURE* colour, KZTEXTURE* depth, uint8_t depth_slice, uint8_t array_slice,
                          uint8_t mip_level);
    void BindBackBuffer();

    void Clear(const KZCLEAR_DESCRIPTOR* descriptor);
    void ClearColorDepth(float depth, int clear_depth, uint32_t stencil, int clear_stencil, uint32_t rgba,
                         int clear_colour);
    void ClearTargets(float depth, int clear_depth, uint32_t stencil, int clear_stencil, const float (*colours)[4],
                      uint32_t first_slot, uint32_t count);

    // Copies between textures (kzdisplaylist_copies.h): a region, or a region
    // of target slot n into a level and slice of a texture.
    void CopyRegion(const struct KZCOPY_DESCRIPTOR* descriptor);
    void SetRenderTarget(int32_t slot, KZTEXTURE* destination, uint32_t destination_slice, uint32_t destination_mip,
                         const struct KZCOPY_RECT* source_rect, const struct KZCOPY_RECT* destination_rect);

    void SetShaderConstant(uint32_t slot, float x, float y, float z, float w);
    void SetMatrixAt0(const float* matrix);
    void SetMatrixAt4(const float* matrix);
    void SetMatrixAt8(const float* matrix);
    void SetMatrix3x4At12(const float* matrix);
    void SetMatrix3x4At15(const float* matrix);
    void SetVectorAt18(const float* vector);

    void SetDeclaration(KZVERTEXDECLARATION* declaration);
    void SetVertexStreams(KZVERTEXSTREAMSET* streams);
    void SetIndexBuffer(KZINDEXBUFFER* index_buffer);
    void SetMatrices(KZDISPLAYLIST_MATRIXBLOCK* block);
    void ResetBindings();

    KZDISPLAYLIST_MATRIXBLOCK* AllocateConstants(int32_t count, uint32_t minimum_bytes);
    KZDISPLAYLIST_MATRIXBLOCK* UploadMatrices3x4(const float (*matrices)[16], int32_t count);
    KZDISPLAYLIST_MATRIXBLOCK* AllocateMatrices(const float* matrices, int32_t count, int reference);

    void WriteTextureCommand(KZTEXTURE* buffer, uint32_t slot, uint32_t stage_mask, const void* data);
    void BindSampler(KZTEXTURE* texture, uint32_t slot, uint32_t stage_mask);
    void BindTexture(KZTEXTURE* texture, uint32_t slot, uint32_t stage_mask, const void* texel_data);
    void BindMatrix(const float* matrix3x4);

    void Draw(uint8_t topology, uint32_t vertex_count, uint32_t first_vertex, uint32_t instance_count,
              uint32_t first_instance);
    void DrawIndexed(uint8_t topology, uint32_t index_count, uint32_t first_index, int32_t base_vertex,
                     uint32_t instance_count, uint32_t first_instance);
    void Dispatch(uint32_t x, uint32_t y, uint32_t z);

    // Hands an effect binding's changed data to the list: the data block the
    // draw reads (a snapshot in the list's memory, or the binding's own block
    // for a binding read in place); *uploaded is 1 when the data are new.
    const unsigned char* CommitEffectBinding(KZEFFECT_BINDING* binding, const KZEFFECT_PASS* pass,
                                             uint8_t* uploaded);
    // Commits and records the effect-pass command of the pass.
    void SetEffectBinding(KZEFFECT_BINDING* binding, const KZEFFECT_PASS* pass);

    uint8_t* BeginPrimitive(int32_t type, uint32_t stride);
    void EndPrimitive(uint32_t vertex_count);
    uint8_t* ReserveInline(uint32_t alignment);
    void CommitInline(uint8_t* end);
    void SetViewAdjustmentSlot(int32_t slot) { view_adjustment_slot = slot; }

    // Target-block fields.
    uint16_t TargetFlags() const;
    uint16_t TargetDirtyMask() const;

    KZVERTEXDECLARATION* pending_declaration;
    KZVERTEXSTREAMSET* pending_streams;
    KZINDEXBUFFER* pending_index_buffer;
    KZDISPLAYLIST_MATRIXBLOCK* pending_matrices;
    void* stream_base;
    int32_t stream_counter;
    KZVERTEXDECLARATION* current_declaration;
    KZVERTEXSTREAMSET* current_streams;
    KZINDEXBUFFER* current_index_buffer;
    KZDISPLAYLIST_MATRIXBLOCK* current_matrices;
    uint8_t* target_block;
    alignas(8) uint8_t own_target_block[KZDISPLAYLIST_TARGET_BLOCK_SIZE];
    uint8_t flush_needed;
    uint8_t drawn;
    int32_t predraw_count;
    KZDISPLAYLIST_PREDRAW predraw[KZDISPLAYLIST_PREDRAW_CAPACITY];
    KZDISPLAYLIST_IMMEDIATE immediate;
    // Which effect bindings and passes draw into the list: a binding draws
    // when its technique mask shares a bit with technique_mask, a pass when
    // its mask shares a bit with pass_bits and its technique's enable word
    // one with technique_bits. Callers save, set and restore them.
    int32_t technique_mask = -1;
    int32_t technique_bits = -1;
    int32_t pass_bits = -1;
    // The effect binding and pass last committed to the list.
    KZEFFECT_BINDING* current_effect_binding = nullptr;
    const KZEFFECT_PASS* current_effect_pass = nullptr;
    uint8_t view_adjustment;
    int32_t view_adjustment_slot;
    uint8_t constant_bank_dirty;
    float constant_bank[KZDISPLAYLIST_CONSTANT_SLOTS][4];
    uint8_t element_constants_dirty;
    float element_constants[2][4];

    void ResetRecordingState();
    // Draws vertices already in the list as user primitives of the type.
    void DrawUserVertices(int32_t type, uint32_t vertex_count, const uint8_t* vertices, uint32_t stride,
                          uint32_t instance_count);
    // Vertex streams and index buffers.
    void WriteStreamCommand(uint32_t slot, struct KZVERTEXSTREAM* stream, uint32_t byte_offset);
    void WriteStreamSetCommands(KZVERTEXSTREAMSET* set);
    void WriteIndexCommand(KZINDEXBUFFER* index_buffer);
};

// A matrix block at the top of a list: 3x4 matrices the draws after it use.
struct KZDISPLAYLIST_MATRIXBLOCK {
    int32_t stamp;
    int32_t count;
    float* data;
    KZTEXTURE* constant_buffer;
};

// Draws user vertices; type 6 (triangle fan) and 19 (quad list) become indexed
// triangle lists over the shared fan and quad index buffers.
void KZDisplayList_DrawUserPrimitives(KZDISPLAYLIST_COMMON* list, int32_t type, uint32_t vertex_count,
                                      const void* vertices, uint32_t stride, int persistent, uint32_t instance_count);
void KZDisplayList_DrawUserIndexed16(KZDISPLAYLIST_COMMON* list, uint8_t topology, uint32_t vertex_count,
                                     const void* vertices, uint32_t stride, int vertices_persistent,
                                     const uint16_t* indices, uint32_t index_count, int indices_persistent,
                                     uint32_t instance_count);
void KZDisplayList_DrawUserIndexed32(KZDISPLAYLIST_COMMON* list, uint8_t topology, uint32_t vertex_count,
                                     const void* vertices, uint32_t stride, int vertices_persistent,
                                     const uint32_t* indices, uint32_t index_count, int indices_persistent,
                                     uint32_t instance_count);

// The effect-pass command (opcode 25) for a binding's pass; see
// KZDISPLAYLIST_COMMON::SetEffectBinding.
void KZDisplayList_WriteEffectPass(KZDISPLAYLIST_COMMON* list, KZEFFECT_BINDING* binding, const KZEFFECT_PASS* pass);
// Makes the device state objects a pass area is missing (set by the module
// that owns the device state objects; null: none are made at commit).
void KZDisplayList_SetEffectStateMaker(void (*make)(KZEFFECT_PASS_DATA* area));

// The pre-draw callback that writes the target block and its viewport.
void KZDisplayList_EmitTargets(KZDISPLAYLIST_COMMON* list, void* block);
// The default viewport emitter: a Viewport command.
void KZDisplayList_EmitViewport(KZDISPLAYLIST_COMMON* list, const int32_t* viewport);

// Constant-bank slots a scene view fills: the view-projection, projection and
// view matrices as four columns each (slots 0-3, 4-7, 8-11), the first three
// columns of the camera frame (12-14) and of the inverse projection (15-17),
// the camera position (18) and the pixel viewport x, y, width, height (19).
constexpr uint32_t KZDISPLAYLIST_SLOT_VIEW_PROJECTION = 0;
constexpr uint32_t KZDISPLAYLIST_SLOT_CAMERA_POSITION = 18;
constexpr uint32_t KZDISPLAYLIST_SLOT_VIEWPORT = 19;
// Brings the view's matrices up to date, copies it into the list, writes its
// constants and sets the list's viewport to the view's (the whole target when
// the view covers it). Later draws of the list see the world through it.
void KZDisplayList_SetSceneView(KZDISPLAYLIST_COMMON* list, const KZSCENEVIEW* view);
using KZDISPLAYLIST_VIEWPORT_EMITTER = void (*)(KZDISPLAYLIST_COMMON* list, const int32_t* viewport);
void KZDisplayList_SetViewportEmitter(KZDISPLAYLIST_VIEWPORT_EMITTER emitter);

// What recording needs to know of textures, supplied by the texture module
// when it starts (a table, so the recorder does not depend on its layout).
struct KZDISPLAYLIST_TEXTURE_LINK {
    // Width and height of mip level 0.
    void (*get_size)(const KZTEXTURE* texture, uint32_t* width, uint32_t* height);
    // The texture was used by a list with this stamp.
    void (*note_use)(KZTEXTURE* texture, int32_t stamp);
    // The constant-buffer side: device buffer, byte size, and whether data
    // given now must still be uploaded (0 when this list already uploaded it).
    void* (*constant_buffer)(KZTEXTURE* texture, const void* data, int32_t stamp, uint32_t* byte_size,
                             int* upload);
    // Copies the texture's 72-byte binding record (creating its sampler state
    // or shader-resource view first when the record has none).
    void (*sampler_record)(KZTEXTURE* texture, uint8_t* record);
    void (*texture_record)(KZTEXTURE* texture, const void* data, int32_t stamp, uint8_t* record, int* upload);
    // A constant buffer of count 16-byte elements, for the module's shared
    // buffers and the lists' pooled ones, and its release.
    KZTEXTURE* (*create_constant_buffer)(uint32_t elements);
    void (*destroy_constant_buffer)(KZTEXTURE* texture);
};
// Null restores the link to the engine's textures.
void KZDisplayList_SetTextureLink(const KZDISPLAYLIST_TEXTURE_LINK* link);
extern const KZDISPLAYLIST_TEXTURE_LINK KZDisplayList_EngineTextureLink;

// The shared clear effect: a depth or stencil clear without colour draws it
// over the target (so it keeps to the viewport).
struct KZDISPLAYLIST_CLEAR_EFFECT {
    void* effect;
    void (*set_parameter)(void* effect, string_crc name, float value);
    void (*set_render_state)(void* effect, uint32_t state, uint32_t value);
    void (*draw)(void* effect, KZDISPLAYLIST_COMMON* list);
};
void KZDisplayList_SetClearEffect(const KZDISPLAYLIST_CLEAR_EFFECT* effect);

// The shared index buffers of fans (256 triangles, 32-bit indices, 3,072 bytes)
// and quads (2,048 quads, 49,152 bytes): the device buffer handles the
// IndexBuffer commands of fans and quads carry, installed when a device starts
// (0: none, and fans and quads are then not drawn).
void KZDisplayList_SetSharedIndexBuffers(uint32_t fan_buffer, uint32_t quad_buffer);

// Once, when the graphics device starts: the viewport emitter and the two
// shared constant buffers (23 and 2 elements).
void KZDisplayList_InitModule();
// Where the next frame list finds the screen's back buffer and depth buffer.
using KZDISPLAYLIST_BACKBUFFER_SOURCE = void (*)(KZTEXTURE** colour, KZTEXTURE** depth);
void KZDisplayList_SetBackBufferSource(KZDISPLAYLIST_BACKBUFFER_SOURCE source);

// A pooled constant buffer of one size class.
struct KZDISPLAYLIST_CONSTANT_BUFFER_NODE {
    KZDISPLAYLIST_CONSTANT_BUFFER_NODE* next;
    uint32_t size;
    KZTEXTURE* texture;
};

struct KZDISPLAYLIST_CONSTANT_BUFFER_CLASS {
    uint32_t size;
    KZDISPLAYLIST_CONSTANT_BUFFER_NODE* free;
    KZDISPLAYLIST_CONSTANT_BUFFER_NODE* in_use;
};

class KZDISPLAYLIST : public KZDISPLAYLIST_COMMON {
    KZ_CLASS("KZDISPLAYLIST", KZDISPLAYLIST_COMMON)

    KZDISPLAYLIST() = default;
    ~KZDISPLAYLIST() override;

    // A constant buffer of at least the size (rounded up to 16) that no
    // unfinished recording of this list uses; null when none can be made.
    KZTEXTURE* GetConstantBuffer(uint32_t byte_size);
    // After execution: the buffers handed out become free again.
    void ReturnConstantBuffers();

    int32_t class_count = 0;
    KZDISPLAYLIST_CONSTANT_BUFFER_CLASS* classes = nullptr;
};
