#include "common/datastore/datablocks.h"

#include <cstring>
#include <memory>
#include <new>

#include "common/season/season.h"
#include "common/season/seasonschedule.h"

namespace {

constexpr int kDataBlockCapacity = 16;

struct DATASTORE_BLOCK_TABLE {
    DATASTORE_BLOCK blocks[kDataBlockCapacity];
    int count;
    SEASON* season;
};

DATASTORE_BLOCK_TABLE& DataBlockTable() {
    static DATASTORE_BLOCK_TABLE table{};
    return table;
}

int DataBlockIndex(const char* name) {
    const DATASTORE_BLOCK_TABLE& table = DataBlockTable();
    for (int i = 0; name && i < table.count; ++i)
        if (std::strcmp(table.blocks[i].name, name) == 0) return i;
    return -1;
}

bool DataBlockRebindSeason(void* data) { return Season_RebindSchedule(static_cast<SEASON*>(data)); }

}  // namespace

bool DataStore_RegisterBlock(const DATASTORE_BLOCK& block) {
    DATASTORE_BLOCK_TABLE& table = DataBlockTable();
    if (!block.name || !block.data || block.size == 0 || DataBlockIndex(block.name) >= 0) return false;
    if (table.count >= kDataBlockCapacity) return false;
    table.blocks[table.count++] = block;
    return true;
}

void DataStore_UnregisterBlock(const char* name) {
    DATASTORE_BLOCK_TABLE& table = DataBlockTable();
    const int index = DataBlockIndex(name);
    if (index < 0) return;
    for (int i = index + 1; i < table.count; ++i) table.blocks[i - 1] = table.blocks[i];
    --table.count;
}

const DATASTORE_BLOCK* DataStore_FindBlock(const char* name) {
    const int index = DataBlockIndex(name);
    return index >= 0 ? &DataBlockTable().blocks[index] : nullptr;
}

int DataStore_GetBlockCount() { return DataBlockTable().count; }

const DATASTORE_BLOCK* DataStore_GetBlock(int index) {
    return index >= 0 && index < DataBlockTable().count ? &DataBlockTable().blocks[index] : nullptr;
}

bool DataStore_SaveBlock(const char* name, void* out, uint32_t size) {
    const DATASTORE_BLOCK* block = DataStore_FindBlock(name);
    if (!block || !out || size != block->size) return false;
    std::memcpy(out, block->data, size);
    return true;
}

DATASTORE_RESTORE_RESULT DataStore_RestoreBlock(const char* name, const void* bytes, uint32_t size) {
    const DATASTORE_BLOCK* block = DataStore_FindBlock(name);
    if (!block) return DATASTORE_RESTORE_NO_BLOCK;
    if (!bytes || size != block->size) return DATASTORE_RESTORE_WRONG_SIZE;
    if (!block->after_restore) {
        std::memcpy(block->data, bytes, size);
        return DATASTORE_RESTORED;
    }
    // The check may refuse the bytes after they are in place: keep the
    // previous ones to put back, and rebind them again.
    std::unique_ptr<unsigned char[]> previous(new (std::nothrow) unsigned char[size]);
    if (!previous) return DATASTORE_RESTORE_NO_MEMORY;
    std::memcpy(previous.get(), block->data, size);
    std::memcpy(block->data, bytes, size);
    if (block->after_restore(block->data)) return DATASTORE_RESTORED;
    std::memcpy(block->data, previous.get(), size);
    block->after_restore(block->data);
    return DATASTORE_RESTORE_REFUSED;
}

void DataStore_RegisterContainers() {
    DATASTORE_BLOCK_TABLE& table = DataBlockTable();
    if (!table.season) table.season = Season_Create();
    if (!table.season || DataStore_FindBlock(DATASTORE_SEASON_BLOCK)) return;
    DataStore_RegisterBlock({DATASTORE_SEASON_BLOCK, table.season, static_cast<uint32_t>(sizeof(SEASON)),
                             &DataBlockRebindSeason});
}

void DataStore_ReleaseContainers() {
    DATASTORE_BLOCK_TABLE& table = DataBlockTable();
    DataStore_UnregisterBlock(DATASTORE_SEASON_BLOCK);
    if (!table.season) return;
    Season_Release(table.season);
    Season_Destroy(table.season);
    table.season = nullptr;
}

SEASON* DataStore_GetSeason() { return DataBlockTable().season; }
