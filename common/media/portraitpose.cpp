#include "common/media/portraitpose.h"

#include "common/conversation/gamestate.h"
#include "common/media/portraitservices.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"
#include "qbl/roster/rosterrecords.h"

namespace {

constexpr string_crc kPortrait = KZStringCrcConst("portrait");
constexpr uint32_t kPoseWord = 83;
constexpr float kBlendTime = 0.2f;
constexpr float kHeadHeight = 250.0f;

// The framing values are this game's own tuning (authored).
const PORTRAIT_POSE kPoses[PORTRAIT_KIND_COUNT] = {
    {kPortrait, 0, 0.5f, kPoseWord, kBlendTime, {95.0f, 12.0f, 28.0f, 0.0f}},
    {kPortrait, 0, 0.5f, kPoseWord, kBlendTime, {95.0f, 12.0f, 28.0f, 0.0f}},
    {0x1D4DA507u, 0, 0.5f, kPoseWord, kBlendTime, {110.0f, 10.0f, 30.0f, 0.0f}},
    {0xAF02A00Cu, 0, 1.81f, kPoseWord, kBlendTime, {120.0f, 8.0f, 32.0f, -4.0f}},
    {0x1D4DA507u, 0, 0.5f, kPoseWord, kBlendTime, {140.0f, 0.0f, 36.0f, 0.0f}},
    {kPortrait, 0, 0.0f, kPoseWord, kBlendTime, {95.0f, 12.0f, 28.0f, 0.0f}},
};

const string_crc kAlternatives[PORTRAIT_ALTERNATIVE_COUNT] = {
    0x1855A645u, 0x93AA70BDu, 0x1D4DA507u, 0xF799AD5Eu, 0x6F5296D3u, 0x817730B5u,
    0x7F2C4B89u, 0x91ECCEE4u, 0x9561B256u, 0x94A3D861u, 0x96E56638u,
};

KZVECTOR4 g_framing_position{0.0f, kHeadHeight, 0.0f, 1.0f};
bool g_motion = false;
PLAYERDATA* g_flagged_player = nullptr;

const void* FindAnimation(string_crc name, string_crc type) {
    return KZResource_GetGlobal()->FindResource(KZRESOURCE_SECTION::DRAM, 0, name, type, nullptr, nullptr);
}

KZMATRIX HeadFramingStart() {
    KZMATRIX framing{};
    for (int i = 0; i < 4; ++i) framing.m[i][i] = 1.0f;
    framing.m[3][1] = kHeadHeight;
    return framing;
}

}  // namespace

const PORTRAIT_POSE* PortraitPose_Get(int32_t kind) {
    return kind >= 0 && kind < PORTRAIT_KIND_COUNT ? &kPoses[kind] : nullptr;
}

string_crc PortraitPose_GetAlternative(int32_t index) {
    return index >= 0 && index < PORTRAIT_ALTERNATIVE_COUNT ? kAlternatives[index] : 0;
}

int32_t PortraitPose_ChooseAlternative(const PLAYERDATA* player) {
    uint32_t sum = 0;
    const kzwchar* name = player ? player->LastName : nullptr;
    for (int i = 0; name && i < 3 && name[i]; ++i) sum += name[i];
    return static_cast<int32_t>(sum % PORTRAIT_ALTERNATIVE_COUNT);
}

int32_t PortraitPose_Apply(PLAYERDATA* player, int32_t kind, const PORTRAIT_POSE* caller_pose, KZMATRIX* framing,
                           float* scale) {
    const PORTRAIT_POSE* pose = kind == 5 && caller_pose ? caller_pose : PortraitPose_Get(kind);
    if (!pose) return 0;
    const bool in_game = Game_IsActive();
    const void* animation = nullptr;
    if (pose->packaged) {
        animation = FindAnimation(pose->animation, PORTRAIT_TYPE_PACKAGED);
    } else {
        string_crc name = pose->animation;
        if (kind == 1 && player) name = kAlternatives[PortraitPose_ChooseAlternative(player)];
        if (kind == 1 && !player && in_game) return 0;
        animation = FindAnimation(name, PORTRAIT_TYPE_ANIMATION);
    }
    if (!animation) return 0;
    if (!in_game) return PortraitPlayer_Play(animation, pose->start_time, pose->word, pose->blend_time);
    if (!player) return 0;

    if (player->StoryFlags & PLAYER_PORTRAIT_FLAG) g_flagged_player = player;
    KZMATRIX head = HeadFramingStart();
    Character_PoseForPortrait(player, animation, pose->start_time, &head);
    const float body_scale = Player_GetBodyScale(player);
    g_framing_position = {head.m[3][0], head.m[3][1], head.m[3][2], 1.0f};
    if (kind == 5) {
        KZVECTOR4 motion{};
        g_motion = Animation_GetMotionAt(animation, pose->start_time, &motion);
        if (g_motion) {
            g_framing_position.x += motion.x * body_scale;
            g_framing_position.y += motion.y * body_scale;
            g_framing_position.z += motion.z * body_scale;
        }
    }
    if (framing) *framing = head;
    if (scale) *scale = body_scale;
    return 1;
}

KZVECTOR4 PortraitPose_GetFramingPosition() { return g_framing_position; }
bool PortraitPose_HasMotion() { return g_motion; }
PLAYERDATA* PortraitPose_GetFlaggedPlayer() { return g_flagged_player; }
