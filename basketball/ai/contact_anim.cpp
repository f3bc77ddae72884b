#include "basketball/ai/contact_anim.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iterator>

#include "common/ai/anm_animation.h"
#include "common/ai/anm_rootmotion.h"
#include "kzlibrary/core/kzstringcrc_const.h"
#include "kzlibrary/resource/kzresourcecontext.h"
#include "kzlibrary/resource/kzresourcepackage.h"

namespace {

constexpr string_crc kContactAnimContext = 0xd78faef8u;  // "qbl_animations"
// Contact offsets beyond this horizontal reach leave no clearance.
constexpr float kContactClearanceReachSquared = 1165.3757f;
constexpr float kContactClearanceMax = 10.16f;
constexpr int32_t kContactTokenStyleLeft = 18;
constexpr int32_t kContactTokenStyleRight = 19;

}  // namespace

const ANM_ANIMATION* ContactAnim_FindClip(string_crc name) {
    if (!name || name == ANM_NULL_NAME) return nullptr;
    for (string_crc context : {kContactAnimContext, string_crc{0}}) {
        auto* found = static_cast<const ANM_ANIMATION*>(KZResource_GetGlobal()->FindResource(
            KZRESOURCE_SECTION::DRAM, context, name, ANM_ANIMATION_TYPE, nullptr, nullptr));
        if (found && Anm_GetData(found)) return found;
    }
    return nullptr;
}

namespace {

float ContactAnimTokenTime(const ANM_ANIMATION* animation, int32_t type) {
    const ANM_TOKEN* token = Anm_FindToken(animation, type);
    return token ? token->time : CONTACT_TIME_NONE;
}

// The hand that meets the ball, from the last foot-plant style token at or
// before the contact: 18 the left, 19 the right, none both.
uint64_t ContactAnimHandBits(const ANM_ANIMATION* animation, float contact_time) {
    int32_t hand = 0;
    for (const ANM_TOKEN* token = Anm_GetFirstToken(animation); token; token = Anm_GetNextToken(animation, token)) {
        if (token->time > contact_time) break;
        if (token->type == kContactTokenStyleLeft || token->type == kContactTokenStyleRight) hand = token->type;
    }
    if (hand == kContactTokenStyleLeft) return CONTACT_ROW_HAND_LEFT;
    if (hand == kContactTokenStyleRight) return CONTACT_ROW_HAND_RIGHT;
    return CONTACT_ROW_HAND_LEFT | CONTACT_ROW_HAND_RIGHT;
}

// The ball's point at the contact token: the root there plus the authored
// reach ahead of the root's facing and the authored height.
KZVECTOR4 ContactAnimBallPoint(const ContactAnimEntry& row, const ANM_ANIMATION* animation) {
    ANM_ROOT_SAMPLE root;
    Anm_GetRootSample(animation, row.contact_time, &root);
    const float angle = static_cast<float>(root.angle) * (6.28318531f / 65536.0f);
    return {root.x + std::sin(angle) * row.contact_reach, row.contact_height,
            root.z + std::cos(angle) * row.contact_reach, 1.0f};
}

void ContactAnimDeriveWindow(ContactAnimEntry* row, const ANM_ANIMATION* animation) {
    const float take_off = ContactAnimTokenTime(animation, 33);
    const float rise_end = ContactAnimTokenTime(animation, 40);
    const float landing = ContactAnimTokenTime(animation, 34);
    const bool windowed = take_off != CONTACT_TIME_NONE && take_off < row->contact_time &&
                          (rise_end == CONTACT_TIME_NONE || rise_end <= take_off) &&
                          landing > row->contact_time && !(row->flags & CONTACT_ROW_NO_WINDOW);
    if (!windowed) {
        row->rate_factor = row->contact_time > 0.0f ? 1.0f / row->contact_time : 0.0f;
        row->ease = 1.0f;
        return;
    }
    row->flags |= CONTACT_ROW_HAS_WINDOW;
    row->take_off_time = take_off;
    row->rise_end_time = rise_end == CONTACT_TIME_NONE ? take_off : rise_end;
    row->landing_time = landing;
    row->window_flag = (row->flags & CONTACT_ROW_NEAR_RIM) ? 0 : 1;
    row->rate_factor = 1.0f / (row->contact_time - take_off);
    row->ease = 1.0f;
    ANM_ROOT_SAMPLE travel;
    Anm_GetRootMotionBetween(animation, take_off, row->contact_time, &travel);
    row->take_off_travel = std::sqrt(travel.x * travel.x + travel.z * travel.z);
    // The clips keep the root on the floor: the rise is the hands' own.
    row->rise_to_window_end = 0.0f;
    row->rise_to_contact = row->contact_height;
}

}  // namespace

const ANM_ANIMATION* ContactAnim_GetAnimation(const ContactAnimEntry& row, int32_t mirror) {
    return mirror ? row.mirror : row.animation;
}

bool ContactAnim_IsRowValid(const ContactAnimEntry& row) {
    return row.min_angle >= -180.0f && row.max_angle <= 180.0f && row.min_angle <= row.max_angle;
}

bool ContactAnim_IsUsable(const ContactAnimEntry& row) {
    return row.animation && row.contact_time != CONTACT_TIME_NONE;
}

bool ContactAnim_InitEntry(ContactAnimEntry* row, int32_t contact_token) {
    row->animation = nullptr;
    row->mirror = nullptr;
    row->contact_time = CONTACT_TIME_NONE;
    if (!ContactAnim_IsRowValid(*row)) return false;
    const ANM_ANIMATION* animation = ContactAnim_FindClip(row->animation_name);
    if (!animation) return false;
    return ContactAnim_PrepareEntry(row, animation, row->mirror_name ? ContactAnim_FindClip(row->mirror_name) : nullptr,
                                    contact_token);
}

bool ContactAnim_PrepareEntry(ContactAnimEntry* row, const ANM_ANIMATION* animation, const ANM_ANIMATION* mirror,
                              int32_t contact_token) {
    row->animation = nullptr;
    row->mirror = nullptr;
    row->contact_time = CONTACT_TIME_NONE;
    row->flags &= ~(CONTACT_ROW_HAS_WINDOW | CONTACT_ROW_HAND_LEFT | CONTACT_ROW_HAND_RIGHT |
                    CONTACT_ROW_HAS_CATCH_TOKEN);
    if (!ContactAnim_IsRowValid(*row) || !animation) return false;
    const float contact = ContactAnimTokenTime(animation, contact_token);
    if (contact == CONTACT_TIME_NONE) return false;
    row->animation = animation;
    row->mirror = mirror;
    row->contact_time = contact;
    if (Anm_FindToken(animation, CONTACT_TOKEN_CATCH)) row->flags |= CONTACT_ROW_HAS_CATCH_TOKEN;

    float start = std::max(0.0f, contact - 0.25f);
    const float take_off = ContactAnimTokenTime(animation, 33);
    if (take_off != CONTACT_TIME_NONE) start = std::min(start, take_off - 0.1f);
    const float hold = ContactAnimTokenTime(animation, 95);
    if (hold != CONTACT_TIME_NONE) start = std::min(start, hold);
    row->start_time = std::max(0.0f, start);

    ANM_ROOT_SAMPLE end;
    Anm_GetRootSample(animation, std::max(0.0f, animation->duration - 0.2f), &end);
    row->end_turn = end.angle;

    ANM_ROOT_SAMPLE root;
    Anm_GetRootSample(animation, contact, &root);
    const KZVECTOR4 ball = ContactAnimBallPoint(*row, animation);
    row->ball_model = {ball, {0, 0, 0, 0}};
    // Both hands a ball's radius either side of it.
    row->hand_models[0] = {{ball.x + 12.0f, ball.y, ball.z, 1.0f}, {0, 0, 0, 0}};
    row->hand_models[1] = {{ball.x - 12.0f, ball.y, ball.z, 1.0f}, {0, 0, 0, 0}};
    const float dx = ball.x - root.x, dz = ball.z - root.z;
    const float clearance =
        std::sqrt(std::max(0.0f, kContactClearanceReachSquared - (dx * dx + dz * dz))) - std::fabs(ball.y);
    row->clearance = std::clamp(clearance, 0.0f, kContactClearanceMax);
    row->flags |= ContactAnimHandBits(animation, contact);
    ContactAnimDeriveWindow(row, animation);
    row->reach = std::sqrt(dx * dx + dz * dz);
    return true;
}

int32_t ContactAnim_InitTable(ContactAnimEntry* table, int32_t count, int32_t contact_token) {
    int32_t usable = 0;
    for (int32_t i = 0; i < count; ++i) usable += ContactAnim_InitEntry(&table[i], contact_token) ? 1 : 0;
    return usable;
}

int32_t ContactAnim_InitCatchTable(ContactAnimEntry* table, int32_t count) {
    return ContactAnim_InitTable(table, count, CONTACT_TOKEN_CATCH);
}

namespace {

// One catch row a height band (the ball at the knees, the chest, the head
// and above the head, the last a jump catch), each with its mirrored side,
// and the one block row.
ContactAnimEntry g_contact_catch_rows[] = {
    {KZStringCrcConst("catch_low"), KZStringCrcConst("catch_low_mirror"), 0, -75.0f, 75.0f, 0, 0.0f, 0, 55.0f, 45.0f},
    {KZStringCrcConst("catch_chest"), KZStringCrcConst("catch_chest_mirror"), 0, -90.0f, 90.0f, 0, 0.0f, 0, 125.0f,
     40.0f},
    {KZStringCrcConst("catch_high"), KZStringCrcConst("catch_high_mirror"), 0, -75.0f, 75.0f, 0, 0.0f, 0, 190.0f,
     35.0f},
    {KZStringCrcConst("catch_jump"), KZStringCrcConst("catch_jump_mirror"), 0, -60.0f, 60.0f, 0, 0.0f, 0, 255.0f,
     30.0f},
};
ContactAnimEntry g_contact_block_rows[] = {
    {KZStringCrcConst("block_jump"), KZStringCrcConst("block_jump_mirror"), 0, -90.0f, 90.0f, 0, 0.0f, 0, 280.0f,
     40.0f},
};

}  // namespace

ContactAnimEntry* ContactAnim_GetCatchTable(int32_t* count) {
    *count = static_cast<int32_t>(std::size(g_contact_catch_rows));
    return g_contact_catch_rows;
}

ContactAnimEntry* ContactAnim_GetBlockTable(int32_t* count) {
    *count = static_cast<int32_t>(std::size(g_contact_block_rows));
    return g_contact_block_rows;
}

int32_t ContactAnim_InitGameTables() {
    int32_t catch_count = 0, block_count = 0;
    ContactAnimEntry* catches = ContactAnim_GetCatchTable(&catch_count);
    ContactAnimEntry* blocks = ContactAnim_GetBlockTable(&block_count);
    for (int32_t i = 0; i < catch_count; ++i) catches[i].last_used_frame = -1000000;
    for (int32_t i = 0; i < block_count; ++i) blocks[i].last_used_frame = -1000000;
    return ContactAnim_InitCatchTable(catches, catch_count) +
           ContactAnim_InitTable(blocks, block_count, CONTACT_TOKEN_BLOCK);
}
