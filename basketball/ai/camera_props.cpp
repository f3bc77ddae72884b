#include "basketball/ai/camera_props.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "basketball/ai/ai_qbl_actor.h"
#include "basketball/ai/sideline_actors.h"
#include "basketball/arena/arena_hooks.h"
#include "common/media/replaytape.h"

namespace {

CAMERA_PROP_RECORD g_camera_table[CAMERA_PROP_RECORD_COUNT] = {};
bool g_camera_from_replay = false;

void CameraProps_ClearRecords(CAMERA_PROP_RECORD* records) {
    for (int32_t i = 0; i < CAMERA_PROP_RECORD_COUNT; ++i) records[i] = {-1, {0, 0, 0}, {0, 0, 0}};
}

int16_t CameraProps_PackUnit(float value) {
    return static_cast<int16_t>(std::clamp(std::lround(value * 32768.0f), -32768L, 32767L));
}

KZQUAT CameraProps_UnpackOrientation(const int16_t packed[3]) {
    const float x = packed[0] / 32768.0f, y = packed[1] / 32768.0f, z = packed[2] / 32768.0f;
    return {x, y, z, std::sqrt(std::max(0.0f, 1.0f - x * x - y * y - z * z))};
}

}  // namespace

void CameraProps_RegisterHandler() { ReplayTape_RegisterPacketHandler(AIREPLAY_CAMERA_HANDLER, 0); }

void CameraProps_UnregisterHandler() { ReplayTape_UnregisterPacketHandler(AIREPLAY_CAMERA_HANDLER); }

uint32_t CameraProps_WriteRecords(uint8_t* packet, uint32_t size, const CAMERA_PROP_RECORD* records) {
    if (!packet || !records || size < CAMERA_PROP_PACKET_SIZE) return 0;
    std::memset(packet, 0, CAMERA_PROP_PACKET_SIZE);
    for (int32_t i = 0; i < CAMERA_PROP_RECORD_COUNT; ++i) {
        uint8_t* out = packet + i * CAMERA_PROP_RECORD_SIZE;
        std::memcpy(out, &records[i].prop_slot, 4);
        std::memcpy(out + 4, records[i].position, 12);
        std::memcpy(out + 16, records[i].orientation, 6);
    }
    return CAMERA_PROP_PACKET_SIZE;
}

void AI_RecordCameraProps() {
    uint8_t* packet = ReplayTape_BeginPacket(0, AIREPLAY_CAMERA_HANDLER, CAMERA_PROP_PACKET_SIZE);
    if (!packet) return;
    CAMERA_PROP_RECORD records[CAMERA_PROP_RECORD_COUNT];
    CameraProps_ClearRecords(records);
    int32_t index = 0;
    for (AI_QBL_ACTOR* cameraman = AI_GetFirstOfKind(AI_KIND_CAMERAMAN, 0);
         cameraman && index < CAMERA_PROP_RECORD_COUNT; cameraman = AI_NextInGroup(cameraman), ++index) {
        KZVECTOR4 position{};
        KZQUAT orientation{0, 0, 0, 1};
        int32_t slot = -1;
        if (!AI_GetCameramanCameraTransform(cameraman, &slot, &position, &orientation)) continue;
        // w is rebuilt as the positive root: the quaternion's sign follows it.
        const float sign = orientation.w < 0.0f ? -1.0f : 1.0f;
        records[index] = {slot,
                          {position.x, position.y, position.z},
                          {CameraProps_PackUnit(sign * orientation.x), CameraProps_PackUnit(sign * orientation.y),
                           CameraProps_PackUnit(sign * orientation.z)}};
    }
    ReplayTape_EndPacket(CameraProps_WriteRecords(packet, CAMERA_PROP_PACKET_SIZE, records));
}

bool CameraProps_PlayPacket(const uint8_t* payload, uint32_t size) {
    g_camera_from_replay = true;
    if (!payload || size != CAMERA_PROP_PACKET_SIZE) {
        CameraProps_ClearRecords(g_camera_table);
        return !payload;
    }
    for (int32_t i = 0; i < CAMERA_PROP_RECORD_COUNT; ++i) {
        const uint8_t* in = payload + i * CAMERA_PROP_RECORD_SIZE;
        CAMERA_PROP_RECORD& record = g_camera_table[i];
        std::memcpy(&record.prop_slot, in, 4);
        std::memcpy(record.position, in + 4, 12);
        std::memcpy(record.orientation, in + 16, 6);
        // A slot outside the two camera props is damage: no camera.
        if (record.prop_slot != CAMERA_PROP_HANDHELD_SLOT && record.prop_slot != CAMERA_PROP_SHOULDER_SLOT)
            record.prop_slot = -1;
    }
    return true;
}

const CAMERA_PROP_RECORD* CameraProps_GetTable() { return g_camera_table; }

bool CameraProps_AreFromReplay() { return g_camera_from_replay; }

void AI_PlaceCameraProps() {
    if (!g_camera_from_replay) return;
    int32_t index = 0;
    for (AI_QBL_ACTOR* cameraman = AI_GetFirstOfKind(AI_KIND_CAMERAMAN, 0);
         cameraman && index < CAMERA_PROP_RECORD_COUNT; cameraman = AI_NextInGroup(cameraman), ++index) {
        if (cameraman->flags & AIACTOR_FLAG_HIDDEN) continue;
        const CAMERA_PROP_RECORD& record = g_camera_table[index];
        if (record.prop_slot < 0) continue;
        const KZQUAT q = CameraProps_UnpackOrientation(record.orientation);
        const float orientation[4] = {q.x, q.y, q.z, q.w};
        Arena_SetPropTransform(record.prop_slot, record.position, orientation);
    }
    g_camera_from_replay = false;
}
