#include "basketball/ai/ai_gameevents.h"

#include "qbl/gamemodes/sidesettings.h"

namespace {

class SHOT_RELEASED : public EVENT_FOR<AI_SHOT_EVENT_SUBSCRIBER> {
public:
    explicit SHOT_RELEASED(const void* shot) : shot_(shot) {}
    void Deliver(AI_SHOT_EVENT_SUBSCRIBER* subscriber) override { subscriber->ShotReleased(shot_); }

private:
    const void* shot_;
};

// The setting each entry reads; entry 6 is centred on 5 in eighths.
constexpr int32_t kEntrySetting[19] = {0, 1, 2, 3, 4, 5, 6, 9, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 10};

}  // namespace

void AI_RaiseShotReleased(AI_SHOT_EVENT_MANAGER* manager, const void* shot) {
    SHOT_RELEASED event(shot);
    manager->Raise(&event);
}

float AI_GetSideSetting(int32_t entry, int32_t side) {
    if (entry < 0 || entry >= 19 || (side != 0 && side != 1)) return 0.0f;
    const float value = static_cast<float>(GameMode_GetSideSettingByte(kEntrySetting[entry], side));
    if (entry == 6) return (value - 5.0f) * 0.125f;
    return value * 0.01f;
}
