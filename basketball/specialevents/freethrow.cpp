#include "basketball/specialevents/freethrow.h"

#include <string>

#include "basketball/specialevents/animset.h"
#include "basketball/specialevents/signature.h"
#include "kzlibrary/core/kzcrc.h"
#include "qbl/roster/player.h"

namespace {

constexpr int kShotTimingByStyle[FREE_THROW_STYLE_COUNT] = {0, 2, 1, 3, 6};

struct STYLE_ANIMATIONS {
    const ANIMATION* Routine;
    const ANIMATION* SettingUp;
    const ANIMATION* Set;
    const ANIMATION* Shoot;
};

struct FREE_THROW_SET {
    const PLAYERDATA* Player;
    int Style;
    STYLE_ANIMATIONS Animations;
    int TimingKind;
};

struct FREE_THROW_MODULE {
    STYLE_ANIMATIONS Styles[FREE_THROW_STYLE_COUNT];
    STYLE_ANIMATIONS Defaults;
    const ANIMATION* WaitForPass[2];  // left, right
    FREE_THROW_SET Cached;
    bool HasCached;
    int32_t ComputeCount;
};

FREE_THROW_MODULE g_Module = {};

const ANIMATION* Find(const ANIMATION_SET* set, const std::string& key) {
    return AnimSet_FindAnimation(set, KZString_CrcNarrow(key.c_str(), static_cast<int>(key.size())));
}

STYLE_ANIMATIONS Resolve(const ANIMATION_SET* set, const std::string& suffix) {
    return {Find(set, FREE_THROW_KEY_ROUTINE + suffix), Find(set, FREE_THROW_KEY_SETTING_UP + suffix),
            Find(set, FREE_THROW_KEY_SET + suffix), Find(set, FREE_THROW_KEY_SHOOT + suffix)};
}

const FREE_THROW_SET& SetFor(const PLAYERDATA* player) {
    int style = FreeThrowAnims_GetStyle(player);
    FREE_THROW_SET& cached = g_Module.Cached;
    if (g_Module.HasCached && cached.Player == player && cached.Style == style) return cached;
    STYLE_ANIMATIONS animations = g_Module.Styles[style];
    // The routine and the setting up fall back to the defaults; the set and
    // the shot belong to the style alone.
    if (!animations.Routine) animations.Routine = g_Module.Defaults.Routine;
    if (!animations.SettingUp) animations.SettingUp = g_Module.Defaults.SettingUp;
    cached = {player, style, animations, kShotTimingByStyle[style]};
    g_Module.HasCached = true;
    ++g_Module.ComputeCount;
    return cached;
}

}  // namespace

void FreeThrowAnims_Init(const ANIMATION_SET* game_set) {
    g_Module = {};
    for (int style = 0; style < FREE_THROW_STYLE_COUNT; ++style) {
        g_Module.Styles[style] = Resolve(game_set, std::to_string(style));
    }
    g_Module.Defaults = Resolve(game_set, "");
    g_Module.WaitForPass[0] = Find(game_set, FREE_THROW_KEY_WAIT_LEFT);
    g_Module.WaitForPass[1] = Find(game_set, FREE_THROW_KEY_WAIT_RIGHT);
}

int FreeThrowAnims_GetStyle(const PLAYERDATA* player) {
    int style = Player_GetSignatureChoice(SIGNATURE_CATEGORY_FREE_THROW, player);
    return style >= 0 && style < FREE_THROW_STYLE_COUNT ? style : 0;
}

const ANIMATION* FreeThrowAnims_GetRoutine(const PLAYERDATA* player) { return SetFor(player).Animations.Routine; }
const ANIMATION* FreeThrowAnims_GetSettingUp(const PLAYERDATA* player) { return SetFor(player).Animations.SettingUp; }
const ANIMATION* FreeThrowAnims_GetSet(const PLAYERDATA* player) { return SetFor(player).Animations.Set; }
const ANIMATION* FreeThrowAnims_GetShoot(const PLAYERDATA* player) { return SetFor(player).Animations.Shoot; }
int FreeThrowAnims_GetShotTimingKind(const PLAYERDATA* player) { return SetFor(player).TimingKind; }

const ANIMATION* FreeThrowAnims_GetWaitForPass(const PLAYERDATA* player) {
    bool left = player && Player_IsLeftHanded(player);
    return g_Module.WaitForPass[left ? 0 : 1];
}

int32_t FreeThrowAnims_GetComputeCount() { return g_Module.ComputeCount; }
