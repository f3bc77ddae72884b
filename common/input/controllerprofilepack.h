// The controller profiles in their stored form: the count word, then each
// of the 50 profiles' words without padding, little-endian
// (CONTROLLER_PROFILES_PACKED_BYTES in all).
#pragma once

#include <cstdint>

struct CONTROLLER_PROFILE_TABLE;

void ControllerProfiles_Pack(const CONTROLLER_PROFILE_TABLE* table, uint8_t* out);
// A count outside 0..50 is read as 0 (the stored profiles are then unused).
void ControllerProfiles_Unpack(CONTROLLER_PROFILE_TABLE* table, const uint8_t* in);
