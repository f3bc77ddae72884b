#include "basketball/arena/tunedata.h"

#include <cstring>

// The tuning code does not exist yet: the sliders are kept as their packed
// bytes, zero for the defaults.
namespace {
constexpr uint64_t kPackedBytes = 508;
uint8_t g_packed[kPackedBytes] = {};
}  // namespace

uint64_t TuneData_GetPackedSize() { return kPackedBytes; }
void TuneData_Pack(uint8_t* out) { std::memcpy(out, g_packed, kPackedBytes); }
void TuneData_Unpack(const uint8_t* in) { std::memcpy(g_packed, in, kPackedBytes); }
void TuneData_SelectPreset(int32_t) { std::memset(g_packed, 0, kPackedBytes); }
uint8_t* TuneData_GetPackedBytes() { return g_packed; }
