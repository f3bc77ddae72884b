// The face-capture buffer: the data store's block that holds the last
// captured face (16-byte identity, 32-bit payload size, then the payload).
#pragma once
#include <cstdint>

constexpr int FACECAPTURE_IDENTITY_SIZE = 16;
constexpr int FACECAPTURE_SIZE_AT = 16;
constexpr int FACECAPTURE_PAYLOAD_AT = 20;
constexpr int FACECAPTURE_PAYLOAD_CAPACITY = 2097152;
constexpr int FACECAPTURE_BLOCK_SIZE = FACECAPTURE_PAYLOAD_AT + FACECAPTURE_PAYLOAD_CAPACITY;

// The payload's address; null while the data store has not created the block.
uint8_t* FaceCapture_GetData();
// The payload size word; 0 while the block does not exist.
uint32_t FaceCapture_GetDataSize();

// The block itself, as the data store holds it (null until it is created).
uint8_t* GameDataStore_GetFaceCaptureBlock();
// The data store hands over its block when it creates its containers (null
// when they are released).
void GameDataStore_SetFaceCaptureBlock(uint8_t* block);
