#include "common/audio/audioheaps.h"
#include "common/main/main.h"

KZHEAPINTERFACE* Main_GetAudioHeap() { return Audio_GetHeap(); }
KZHEAPINTERFACE* Main_GetAudioSystemHeap() { return Audio_GetSystemHeap(); }
int32_t Main_IsAudioToolDisabled() { return 0; }
