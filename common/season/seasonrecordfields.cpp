#include "common/season/seasonrecordfields.h"

#include <cmath>

const SEASON_STAT_FIELD* SeasonFields_Find(const SEASON_STAT_FIELD* fields, int count, int stat_id) {
    for (int i = 0; i < count; ++i)
        if (fields[i].stat_id == stat_id) return &fields[i];
    return nullptr;
}

namespace {

uint32_t SeasonFieldMask(const SEASON_STAT_FIELD& field) {
    return field.width >= 32 ? 0xFFFFFFFFu : (1u << field.width) - 1u;
}

}  // namespace

float SeasonFields_Read(const uint32_t* words, const SEASON_STAT_FIELD& field) {
    const uint32_t raw = (words[field.word] >> field.low) & SeasonFieldMask(field);
    if (!field.is_signed) return static_cast<float>(raw);
    const int shift = 32 - field.width;
    return static_cast<float>(static_cast<int32_t>(raw << shift) >> shift);
}

void SeasonFields_Write(uint32_t* words, const SEASON_STAT_FIELD& field, float value) {
    const uint32_t mask = SeasonFieldMask(field);
    // Limits as doubles, so that a 32-bit field's maximum stays exact.
    const double high = field.is_signed ? static_cast<double>(mask >> 1) : static_cast<double>(mask);
    const double low = field.is_signed ? -static_cast<double>(mask >> 1) - 1.0 : 0.0;
    double v = std::isnan(value) ? 0.0 : std::trunc(static_cast<double>(value));
    if (v > high) v = high;
    if (v < low) v = low;
    const uint32_t raw = static_cast<uint32_t>(static_cast<int64_t>(v)) & mask;
    words[field.word] = (words[field.word] & ~(mask << field.low)) | (raw << field.low);
}
