#include "kzlibrary/graphics/kzdebugclient.h"

bool KZDEBUGCLIENT::IsConnected() { return false; }
