// The tape keeps the recorded frames in memory until replay capture exists.
#include "common/media/replaytape.h"

#include <algorithm>
#include <map>

namespace {

struct TAPE_PACKET {
    uint32_t handler;
    std::vector<uint8_t> payload;
};

struct TAPE {
    bool recording = false;
    std::vector<std::vector<TAPE_PACKET>> frames{1};
    TAPE_PACKET current{};
    bool has_current = false;
    std::map<uint32_t, uint32_t> handlers;
    std::map<uint32_t, int32_t> events;
};

TAPE& Tape() {
    static TAPE tape;
    return tape;
}

}  // namespace

uint8_t* ReplayTape_BeginPacket(uint32_t flag, uint32_t handler, uint32_t size) {
    (void)flag;
    TAPE& tape = Tape();
    if (!tape.recording) return nullptr;
    tape.current = TAPE_PACKET{handler, std::vector<uint8_t>(size)};
    tape.has_current = true;
    return tape.current.payload.data();
}

void ReplayTape_EndPacket(uint32_t final_size) {
    TAPE& tape = Tape();
    if (!tape.has_current) return;
    tape.current.payload.resize(std::min<size_t>(final_size, tape.current.payload.size()));
    tape.frames.back().push_back(std::move(tape.current));
    tape.has_current = false;
}

void ReplayTape_ForgetCurrentPacket() { Tape().has_current = false; }
void ReplayTape_RegisterPacketHandler(uint32_t handler, uint32_t flags) { Tape().handlers[handler] = flags; }
void ReplayTape_UnregisterPacketHandler(uint32_t handler) { Tape().handlers.erase(handler); }
bool ReplayTape_IsHandlerRegistered(uint32_t handler) { return Tape().handlers.count(handler) != 0; }

void ReplayTape_TriggerEvent(uint32_t flag, uint32_t handler, const void* payload, uint32_t size) {
    (void)flag;
    (void)payload;
    (void)size;
    if (Tape().recording) ++Tape().events[handler];
}

void ReplayTape_SetRecording(bool recording) {
    TAPE& tape = Tape();
    tape.recording = recording;
    tape.frames.assign(1, {});
    tape.events.clear();
    tape.has_current = false;
}

void ReplayTape_EndFrame() {
    if (Tape().recording) Tape().frames.emplace_back();
}

int32_t ReplayTape_GetFrameCount() { return static_cast<int32_t>(Tape().frames.size()) - 1; }

std::vector<uint8_t> ReplayTape_GetPacket(int32_t frame, uint32_t handler) {
    const TAPE& tape = Tape();
    if (frame < 0 || frame >= static_cast<int32_t>(tape.frames.size())) return {};
    for (const TAPE_PACKET& packet : tape.frames[frame]) {
        if (packet.handler == handler) return packet.payload;
    }
    return {};
}

int32_t ReplayTape_CountEvents(uint32_t handler) {
    auto found = Tape().events.find(handler);
    return found == Tape().events.end() ? 0 : found->second;
}
