#include "qbl/franchise/franchisedata.h"

#include <cstring>
#include <memory>

namespace {
// Until the game data store allocates the franchise block with the others,
// it is made here on first use.
std::unique_ptr<uint8_t[]>& Block() {
    static std::unique_ptr<uint8_t[]> block;
    return block;
}
}  // namespace

uint8_t* Franchise_GetData() {
    if (!Block()) Block() = std::make_unique<uint8_t[]>(FRANCHISE_DATA_SIZE);  // value-initialised: zero
    return Block().get();
}

void Franchise_ClearData() { memset(Franchise_GetData(), 0, FRANCHISE_DATA_SIZE); }

uint8_t* Franchise_GetSavedDraftClass() {
    static std::unique_ptr<uint8_t[]> block;
    if (!block) block = std::make_unique<uint8_t[]>(FRANCHISE_SAVED_DRAFT_CLASS_SIZE);
    return block.get();
}
