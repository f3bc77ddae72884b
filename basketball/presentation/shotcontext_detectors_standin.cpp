#include "basketball/presentation/shotcontext_detectors.h"

#include "common/ai/ai_calltrace.h"

// Until the detectors exist, each record only notes its calls.
namespace {

void ShotContextStandInStart() { AiTrace_Record("ShotContextDetector_Start"); }
void ShotContextStandInPlayReset(int32_t argument) {
    AiTrace_Record("ShotContextDetector_PlayReset", static_cast<float>(argument));
}
void ShotContextStandInEvent(int32_t argument) {
    AiTrace_Record("ShotContextDetector_Event", static_cast<float>(argument));
}

constexpr SHOT_CONTEXT_DETECTOR kShotContextStandIns[SHOT_CONTEXT_DETECTOR_COUNT] = {
    {&ShotContextStandInStart, &ShotContextStandInPlayReset, nullptr},
    {&ShotContextStandInStart, &ShotContextStandInPlayReset, nullptr},
    {&ShotContextStandInStart, &ShotContextStandInPlayReset, &ShotContextStandInEvent},
    {&ShotContextStandInStart, &ShotContextStandInPlayReset, nullptr},
    {&ShotContextStandInStart, &ShotContextStandInPlayReset, nullptr},
};

}  // namespace

const SHOT_CONTEXT_DETECTOR* ShotContextDetectors_Get(int32_t index) {
    return index >= 0 && index < SHOT_CONTEXT_DETECTOR_COUNT ? &kShotContextStandIns[index] : nullptr;
}
