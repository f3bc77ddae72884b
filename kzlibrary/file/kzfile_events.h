// What the file module tells its observers about one operation.
#pragma once

#include "kzlibrary/core/kztypes.h"

struct KZFILE_EVENT {
    const char* operation;  // "Open", "Delete" ...: the event is its name hash
    const char* first_key = nullptr;
    const char* first = nullptr;
    const char* second_key = nullptr;
    const char* second = nullptr;
    string_crc device = 0;
    const int32_t* modes = nullptr;  // read access, write access, disposition
    KZRESULT result = 0;
};
