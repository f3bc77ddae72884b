#include "common/online/contentdevice.h"

bool ContentDevice_Mount() { return false; }

bool ContentDevice_IsReady() { return false; }
