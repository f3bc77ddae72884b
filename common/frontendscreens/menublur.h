// The menu background blur: the front end blurs the scene behind its menus,
// easing the level toward a target at a rate; the frame records whether the
// blur was drawn so the full-screen effects can skip work under it.
#pragma once

struct MENUBLUR {
    float level;
    float target;
    float rate;
    int drawnThisFrame;
};

MENUBLUR* MenuBlur_Get();
// Back to no blur: nothing drawn, nothing to ease toward.
void MenuBlur_Reset();
// Moves the level toward the target by at most rate x dt (never past it). A
// broken frame time or a negative rate leaves the level where it is.
void MenuBlur_Update(float dt);
