#include "kzlibrary/core/kzdonothing.h"

void DoNothing(void*) {}
