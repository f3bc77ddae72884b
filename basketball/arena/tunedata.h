// The game sliders (tuning data) in their packed form, as the settings save,
// the settings stash and the practice-game backup store them.
#pragma once

#include <cstdint>

// Bytes of the packed sliders.
uint64_t TuneData_GetPackedSize();
void TuneData_Pack(uint8_t* out);
void TuneData_Unpack(const uint8_t* in);
// Selects a slider preset; preset 0 is the defaults.
void TuneData_SelectPreset(int32_t preset);
// The packed bytes themselves, for code that inspects them.
uint8_t* TuneData_GetPackedBytes();
