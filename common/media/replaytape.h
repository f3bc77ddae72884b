// The replay tape as the game's recorders see it: while it records, a
// recorder reserves a packet for its handler, writes the payload and ends
// the packet at its final size; while it does not record, no packet is
// given. Handlers are told apart by a 32-bit id.
#pragma once

#include <cstdint>
#include <vector>

// Reserves a packet; null while the tape does not record.
uint8_t* ReplayTape_BeginPacket(uint32_t flag, uint32_t handler, uint32_t size);
// Shrinks the current packet to its final size and commits it.
void ReplayTape_EndPacket(uint32_t final_size);
void ReplayTape_ForgetCurrentPacket();
void ReplayTape_RegisterPacketHandler(uint32_t handler, uint32_t flags);
void ReplayTape_UnregisterPacketHandler(uint32_t handler);
bool ReplayTape_IsHandlerRegistered(uint32_t handler);
void ReplayTape_TriggerEvent(uint32_t flag, uint32_t handler, const void* payload, uint32_t size);

// Recording on or off (off at start); turning it on starts an empty tape.
void ReplayTape_SetRecording(bool recording);
// Marks the end of a recorded frame.
void ReplayTape_EndFrame();
int32_t ReplayTape_GetFrameCount();
// The payload the handler committed in a frame (empty when none).
std::vector<uint8_t> ReplayTape_GetPacket(int32_t frame, uint32_t handler);
int32_t ReplayTape_CountEvents(uint32_t handler);
