#include "qbl/roster/recordkinds.h"

#include <string>

#include "kzlibrary/core/kzcrc.h"

namespace {

// The texts are named by kind so the string tables can give every kind its
// own words.
uint32_t RecordKindNamedText(const char* prefix, int32_t kind) {
    const std::string name = prefix + std::to_string(kind);
    return KZString_CrcNarrow(name.c_str(), static_cast<int>(name.size()));
}

}  // namespace

uint32_t RecordKind_GetLongNameText(int32_t kind) { return kind < 0 ? 0 : RecordKindNamedText("RECORD_KIND_NAME_", kind); }
uint32_t RecordKind_GetShortNameText(int32_t kind) {
    return kind < 0 ? 0 : RecordKindNamedText("RECORD_KIND_SHORT_NAME_", kind);
}
uint32_t StatKind_GetNameText(int32_t kind) {
    return kind < 0 || kind > 31 ? 0 : RecordKindNamedText("STAT_KIND_NAME_", kind);
}
uint32_t StatKind_GetValueText(int32_t kind) {
    return kind < 0 || kind > 31 ? 0 : RecordKindNamedText("STAT_KIND_VALUE_", kind);
}
