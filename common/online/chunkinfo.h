// The content-delivery record: which chunks of the installed content are
// present, read once at boot from "GAME:chunkinfo.bin". This platform installs
// its content whole: a missing record is normal and changes nothing.
#pragma once

#include <cstdint>

constexpr const char* CHUNKINFO_FILE = "GAME:chunkinfo.bin";
// A record beyond this is no record of ours: it is refused unread.
constexpr uint64_t CHUNKINFO_MAX_BYTES = 0x100000;

// Reads the record; false (the record kept before stays) when the file is
// missing, unreadable or too large.
bool ChunkInfo_Read(const char* path);
bool ChunkInfo_IsLoaded();
uint64_t ChunkInfo_GetSize();
const void* ChunkInfo_GetData();
// Forgets the record (tests, shut-down).
void ChunkInfo_Reset();
