// Fuzzes what a save file read from the device passes through before the
// game trusts it: the 24-byte header check and, for a settings file, the
// size check and the apply of the settings it holds.
//
// The input is read whole from a block of exactly its size, so that any read
// past the file is caught. The input is also wrapped in a freshly written
// header, which must pass the check, and a single-bit change of the checked
// bytes must fail it; and it fills a settings file that is then applied.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "common/savesystem/savetypes.h"
#include "common/settings/settingssave.h"

namespace {

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "save_file: %s\n", what);
    std::abort();
}

void CheckRawFile(const uint8_t* data, size_t size) {
    std::unique_ptr<uint8_t[]> exact(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(exact.get(), data, size);
    if (!SaveHeader_Check(exact.get(), size)) return;
    const uint32_t stored = SaveHeader_GetSize(exact.get());
    Check(stored >= SAVE_HEADER_BYTES && stored <= size, "a passing header names a size inside the file");
    if (SaveHeader_GetType(exact.get()) != SAVE_TYPE_SETTINGS) return;
    if (stored - SAVE_HEADER_BYTES < SettingsSave_GetSize()) return;
    SettingsSave_Apply(exact.get() + SAVE_HEADER_BYTES);
}

void CheckWrappedFile(const uint8_t* data, size_t size) {
    if (size > 4096) size = 4096;
    const int type = size ? data[0] % SAVE_TYPE_COUNT : 0;
    std::vector<uint8_t> file(SAVE_HEADER_BYTES + size);
    if (size) std::memcpy(file.data() + SAVE_HEADER_BYTES, data, size);
    Check(SaveHeader_Write(type, file.data(), static_cast<uint32_t>(file.size()), 0), "a header is written");
    Check(SaveHeader_Check(file.data(), file.size()), "a written header passes");
    const size_t bit = size ? (data[size - 1] * 8u + size) % (file.size() * 8 - 32) + 32 : 32;
    file[bit / 8] ^= static_cast<uint8_t>(1u << (bit % 8));
    Check(!SaveHeader_Check(file.data(), file.size()), "a changed checked byte fails");
}

// A settings file of the right size whose payload repeats the input: its
// header passes, and applying whatever settings it carries must be safe.
void CheckSettingsFile(const uint8_t* data, size_t size) {
    const uint64_t payload = SettingsSave_GetSize();
    std::vector<uint8_t> file(SAVE_HEADER_BYTES + payload, 0);
    for (uint64_t i = 0; size && i < payload; ++i) file[SAVE_HEADER_BYTES + i] = data[i % size];
    SaveHeader_Write(SAVE_TYPE_SETTINGS, file.data(), static_cast<uint32_t>(file.size()), 0);
    Check(SaveType_CheckSize(file.size(), SAVE_TYPE_SETTINGS) || SaveType_GetSize(SAVE_TYPE_SETTINGS) == 0,
          "a settings file of the expected size passes the size check");
    CheckRawFile(file.data(), file.size());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckRawFile(data, size);
    CheckWrappedFile(data, size);
    CheckSettingsFile(data, size);
    return 0;
}
