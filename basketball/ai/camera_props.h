// The cameramen's cameras in a replay: each recorded frame a 144-byte packet
// of six records (one per active cameraman, in order) says which generic
// prop the cameraman holds (41 handheld, 42 shoulder, -1 none) and where it
// stands. Playing the packet fills the camera table, and the next placement
// of the cameras takes them from the table instead of from the animations.
#pragma once

#include <cstdint>

#include "kzlibrary/math/kzmath_types.h"

class AI_QBL_ACTOR;

constexpr uint32_t AIREPLAY_CAMERA_HANDLER = 0x43414d52u;  // "CAMR"
constexpr int32_t CAMERA_PROP_RECORD_COUNT = 6;
constexpr uint32_t CAMERA_PROP_RECORD_SIZE = 24;
constexpr uint32_t CAMERA_PROP_PACKET_SIZE = CAMERA_PROP_RECORD_COUNT * CAMERA_PROP_RECORD_SIZE;
constexpr int32_t CAMERA_PROP_HANDHELD_SLOT = 41;
constexpr int32_t CAMERA_PROP_SHOULDER_SLOT = 42;

struct CAMERA_PROP_RECORD {
    int32_t prop_slot;
    float position[3];
    // Quaternion x, y, z times 32768, w not negative (rebuilt on reading).
    int16_t orientation[3];
};

// The cameramen's packet handler lives as long as the cameramen.
void CameraProps_RegisterHandler();
void CameraProps_UnregisterHandler();

// Packs the records (prop slot, position, orientation) into a packet of
// CAMERA_PROP_PACKET_SIZE bytes; answers the bytes written (0 when the
// packet is too small).
uint32_t CameraProps_WriteRecords(uint8_t* packet, uint32_t size, const CAMERA_PROP_RECORD* records);
// The camera's generic prop and transform for a cameraman, from the prop
// track of the animation he plays; false when it has none.
bool AI_GetCameramanCameraTransform(const AI_QBL_ACTOR* cameraman, int32_t* prop_slot, KZVECTOR4* position,
                                    KZQUAT* orientation);
// Each recorded frame: the packet with a record for every cameraman who
// holds a camera, -1 for the rest.
void AI_RecordCameraProps();

// Plays one packet: its six records become the table; without a packet at
// the replay time every record is -1. A packet of the wrong size is damage:
// the table is cleared to -1 and false answered. Either way the cameras
// come from the table at their next placement.
bool CameraProps_PlayPacket(const uint8_t* payload, uint32_t size);
const CAMERA_PROP_RECORD* CameraProps_GetTable();
bool CameraProps_AreFromReplay();
// While the table holds the replay's cameras: each active, visible
// cameraman's record with a prop slot places that generic prop; the flag is
// cleared after the pass.
void AI_PlaceCameraProps();
