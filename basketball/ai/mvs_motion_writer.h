// Writes a motion resource from a description: models over node lists,
// nodes with their speed bands, and candidate trees (each tree a list of
// candidates; a candidate with children is a group). The bytes are what
// the motion resource handler loads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct MVS_MOTION_SOURCE_CANDIDATE {
    uint64_t flags = 0;
    uint16_t kind = 0;
    std::string animation;  // clip name; empty for none
    int32_t turn = 0;       // 16-bit angle, a multiple of 4
    float rate = 0.0f;      // playback rate; 0 for none
    float start = 0.0f;     // seconds
    float end = 0.0f;       // seconds; 0 for the clip's length
    float blend = 0.0f;     // seconds
    uint32_t layerFlags = 0;
    // A variant table: the clips the record may play; variant 1-3 picks the
    // one played (0 plays `animation`).
    std::vector<std::string> variants;
    uint32_t variant = 0;
    float floatValue = 0.0f;
    uint32_t value = 0;  // value or state hash
    int32_t angle = 0;
    std::vector<MVS_MOTION_SOURCE_CANDIDATE> children;
};

struct MVS_MOTION_SOURCE_NODE {
    float minSpeed = 0.0f;
    float maxSpeed = 1.0f;
    uint32_t flags = 0;  // bit 31 is set on the last node of a list by the writer
    std::vector<MVS_MOTION_SOURCE_CANDIDATE> trees[6];
};

struct MVS_MOTION_SOURCE_MODEL {
    uint64_t classMask = 0;
    int32_t nodeList = 0;
};

struct MVS_MOTION_SOURCE {
    std::vector<std::vector<MVS_MOTION_SOURCE_NODE>> nodeLists;
    std::vector<MVS_MOTION_SOURCE_MODEL> models;
};

bool MvsMotionWriter_Write(const MVS_MOTION_SOURCE& source, std::vector<uint8_t>* out, std::string* error);
