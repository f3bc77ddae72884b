#include "common/presentation/presentationhold.h"

// The presentation flow does not hold yet: clear unless set.
namespace {
bool g_presentation_hold = false;
}  // namespace

bool Presentation_GetHoldFlag() { return g_presentation_hold; }
void Presentation_SetHoldFlag(bool hold) { g_presentation_hold = hold; }
