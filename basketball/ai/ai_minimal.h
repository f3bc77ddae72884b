// The minimal-mode object of a minimal world (story scenes and menus).
#pragma once

#include <cstdint>

class AI_MINIMAL {
public:
    explicit AI_MINIMAL(int32_t mode) : mode(mode) {}
    void Update(float step, int32_t flag);
    void Reset();
    void End();

    int32_t mode;
};
