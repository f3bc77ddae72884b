// Fuzzes the loading of animation records, animation graphs and layup tables
// that arrive in packages from outside: whatever the bytes, the checks either
// refuse them or let through an item whose every link, block and list the
// game may follow. Accepted items are relocated and walked the way playback
// walks them, so anything the checks let through to outside the item faults
// under the sanitizers.
//
// The first byte chooses the kind (0 record, 1 graph, 2 layup table, 3
// multi-actor record), the rest
// is the item. An input "seed:KIND" instead builds a sound item with the
// record writer and runs every truncation and a sweep of byte changes of it.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "basketball/ai/anim_graph.h"
#include "basketball/ai/layup_table.h"
#include "common/ai/anm_animation.h"
#include "common/ai/anm_rootmotion.h"
#include "common/ai/anm_sample.h"
#include "common/ai/anm_writer.h"

namespace {

volatile float g_Sink;

struct ALIGNED {
    explicit ALIGNED(const uint8_t* data, size_t size) : bytes(static_cast<uint8_t*>(std::aligned_alloc(16, (size + 16) / 16 * 16))), size(size) {
        if (size) std::memcpy(bytes, data, size);
    }
    ~ALIGNED() { std::free(bytes); }
    uint8_t* bytes;
    size_t size;
};

void WalkAnimation(ANM_ANIMATION* anim) {
    if (!Anm_RelocateAnimation(anim, nullptr, nullptr)) return;
    ANM_POSE_SLOT pose[ANM_MAX_SLOTS], velocity[ANM_MAX_SLOTS];
    for (float t : {0.0f, 0.01f, anim->duration * 0.5f, anim->duration, anim->duration + 1.0f}) {
        Anm_SampleAnimation(anim, t, 1.0f, ~0ull, nullptr, pose, velocity);
        ANM_ROOT_SAMPLE root, root_velocity;
        Anm_GetRootSampleWithVelocity(anim, t, 1.0f, &root, &root_velocity);
        for (int32_t i = 0; i < Anm_GetAttachmentTrackCount(anim); ++i) {
            ANM_TRACK_SAMPLE track, track_velocity;
            Anm_SampleTrack(anim, t, 1.0f, i, &track, &track_velocity);
            g_Sink = track.translation.x;
        }
        g_Sink = pose[0].rotation.w + root.x;
    }
    for (const ANM_TOKEN* t = Anm_GetFirstToken(anim); t; t = Anm_GetNextToken(anim, t))
        if (const uint32_t* payload = Anm_GetTokenPayload(t)) g_Sink = static_cast<float>(payload[0]);
    for (int32_t n = 0; n < Anm_GetChannelCount(anim); ++n) g_Sink = Anm_BoneReferenceToVector(Anm_GetBoneReference(anim, n)).x;
}

void WalkGraph(ANIM_GRAPH* graph) {
    AnimGraph_Relocate(graph);
    auto* slots = reinterpret_cast<ANIM_GRAPH_SLOT*>(static_cast<uintptr_t>(graph->slots));
    for (int32_t i = 0; i < graph->slot_count; ++i) {
        const auto* first = reinterpret_cast<const ANIM_GRAPH_TRANSITION*>(static_cast<uintptr_t>(slots[i].first_transition));
        const uint32_t outgoing = (slots[i].packed >> 14) & 0x1ffu;
        for (uint32_t k = 0; first && k < outgoing; ++k) g_Sink = static_cast<float>(first[k].condition);
    }
    const ANIM_GRAPH_KEY* keys = nullptr;
    int32_t count = 0;
    AnimGraph_FindKeyRange(graph, 7, &keys, &count);
    for (int32_t i = 0; i < count; ++i) g_Sink = static_cast<float>(keys[i].slot);
}

void CheckAndWalk(uint8_t kind, const uint8_t* data, size_t size) {
    ALIGNED item(data, size);
    if (kind == 0) {
        auto* anim = reinterpret_cast<ANM_ANIMATION*>(item.bytes);
        if (Anm_ValidateAnimation(anim, size) && anim->data) WalkAnimation(anim);
    } else if (kind == 1) {
        auto* graph = reinterpret_cast<ANIM_GRAPH*>(item.bytes);
        if (AnimGraph_Validate(graph, size)) WalkGraph(graph);
    } else if (kind == 3) {
        auto* multi = reinterpret_cast<ANM_MULTI_ANIMATION*>(item.bytes);
        if (!Anm_ValidateMultiAnimation(multi, size) || !Anm_RelocateMultiAnimation(multi, nullptr, nullptr)) return;
        for (uint32_t i = 0; i < multi->participant_count; ++i)
            WalkAnimation(Anm_GetParticipantAnimation(multi, static_cast<int32_t>(i)));
    } else {
        auto* table = reinterpret_cast<LAYUP_TABLE*>(item.bytes);
        if (!LayupTable_Validate(table, size)) return;
        if (table->entries) table->entries = reinterpret_cast<uintptr_t>(&table->entries) + table->entries - 1;
        LAYUP_TABLE_ENTRY* entries = nullptr;
        int32_t count = 0;
        LayupTable_GetEntries(table, &entries, &count);
        for (int32_t i = 0; i < count; ++i) g_Sink = static_cast<float>(entries[i].flags);
    }
}

std::vector<uint8_t> SeedAnimation() {
    ANM_CLIP_SOURCE clip;
    clip.channel_count = 2;
    clip.rotation_mask = 3;
    clip.translation_mask = 1;
    clip.spacing = {0, 1, 0};
    for (int k = 0; k < 4; ++k) {
        clip.rotations.push_back({{0, 0, 0, 1}, {0.1f * k, 0, 0, 1}});
        clip.translations.push_back({{0, 1.0f * k, 0, 1}});
        clip.root.push_back({0, 10.0f * k, 100 * k});
    }
    clip.tokens = {{5, 0.05f, {1, 2}}, {18, 0.1f, {}}};
    clip.weight_tracks = {{{1, 0}, {2, 20}}};
    ANM_TRACK_SOURCE ball;
    ball.name = 0xba11u;
    ball.bone = 1;
    ball.keys.assign(4, {{0, 0, 0, 1}, {0, 50, 0, 1}});
    clip.tracks = {ball};
    std::vector<uint8_t> bytes;
    AnmWriter_WriteRecord(clip, &bytes, nullptr);
    return bytes;
}

std::vector<uint8_t> SeedGraph() {
    std::vector<uint8_t> bytes(216 + 48 + 32 + 8 + 20, 0);
    auto link = [&](size_t field, size_t target) {
        const uint64_t value = target - field + 1;
        std::memcpy(bytes.data() + field, &value, 8);
    };
    link(0, 216);          // slots
    link(8, 216 + 48);     // transitions
    link(136, 216 + 88);   // keys (after a window table)
    const int32_t counts[3] = {1, 1, 1};
    std::memcpy(bytes.data() + 144, &counts[0], 4);
    std::memcpy(bytes.data() + 148, &counts[1], 4);
    std::memcpy(bytes.data() + 212, &counts[2], 4);
    const uint32_t packed = 1u << 14;
    std::memcpy(bytes.data() + 216 + 44, &packed, 4);
    link(216 + 24, 216 + 48);
    link(216 + 48, 216);
    const uint32_t timing = 4;
    std::memcpy(bytes.data() + 216 + 48 + 20, &timing, 4);
    link(216 + 48 + 8, 216 + 80);
    const uint32_t key = 7;
    std::memcpy(bytes.data() + 216 + 88, &key, 4);
    return bytes;
}

std::vector<uint8_t> SeedLayup() {
    std::vector<uint8_t> bytes(16 + 2 * 112, 0);
    const int32_t count = 2;
    const uint64_t link = 9;
    std::memcpy(bytes.data(), &count, 4);
    std::memcpy(bytes.data() + 8, &link, 8);
    return bytes;
}

// Every truncation and a sweep of single-byte changes of a sound item.
void Sweep(uint8_t kind, const std::vector<uint8_t>& seed) {
    for (size_t size = 0; size <= seed.size(); ++size) CheckAndWalk(kind, seed.data(), size);
    for (size_t at = 0; at < seed.size(); ++at)
        for (uint8_t value : {uint8_t{0x00}, uint8_t{0x01}, uint8_t{0x7f}, uint8_t{0xff}}) {
            std::vector<uint8_t> changed = seed;
            changed[at] = value;
            CheckAndWalk(kind, changed.data(), changed.size());
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (text.rfind("seed:animation", 0) == 0) Sweep(0, SeedAnimation());
    else if (text.rfind("seed:graph", 0) == 0) Sweep(1, SeedGraph());
    else if (text.rfind("seed:layup", 0) == 0) Sweep(2, SeedLayup());
    else if (size > 0) CheckAndWalk(data[0] % 4, data + 1, size - 1);
    return 0;
}
