// Eased progress of a timed blend: the fraction of the duration that has run,
// 0..1, shaped by an easing mode. Motion states and the animation layer use
// the same curve under their own names.
#pragma once

enum EASE_MODE : int { EASE_LINEAR = 0, EASE_QUADRATIC = 1, EASE_SQUARE_ROOT = 2, EASE_SMOOTHSTEP = 3 };

// p = elapsed / duration held to 0..1; mode 0 p, 1 p^2, 2 sqrt(p), 3
// p^2 (3 - 2p); any other mode and any duration too short to divide by
// (|duration| below the float epsilon) answer 1.
float Anm_EaseProgress(float elapsed, float duration, int mode);
float Mvs_EaseFraction(float elapsed, float duration, int mode);
