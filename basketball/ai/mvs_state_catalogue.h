// The catalogue of motion states: every state class of the game with its
// base, its state type and its name hash. Each class is declared here with
// its identity and its creation function; a class that gains behaviour of
// its own moves out to a header of its own and is included from here.
#pragma once

#include <cstdint>

#include "basketball/ai/mvs_ball_handler.h"
#include "basketball/ai/mvs_bench_squat.h"
#include "basketball/ai/mvs_block_state.h"
#include "basketball/ai/mvs_collision_state.h"
#include "basketball/ai/mvs_finish_moves.h"
#include "basketball/ai/mvs_getup.h"
#include "basketball/ai/mvs_jump_shot.h"
#include "basketball/ai/mvs_motion_state.h"
#include "basketball/ai/mvs_pass_states.h"
#include "basketball/ai/mvs_play_anim.h"
#include "basketball/ai/mvs_scoring_state.h"
#include "basketball/ai/mvs_state_identity.h"
#include "common/ai/ai_object.h"

// A base that leaves its state type and name to the classes derived from it.
#define MVS_ABSTRACT_STATE(NAME, BASE) \
    class NAME : public BASE {         \
        MVS_STATE_IDENTITY(NAME, BASE) \
    };

// A base whose derived classes share its state type.
#define MVS_TYPED_BASE_STATE(NAME, BASE, TYPE)                       \
    class NAME : public BASE {                                       \
        MVS_STATE_IDENTITY(NAME, BASE)                               \
        int32_t GetStateType() const override { return TYPE; }      \
    };

// A state that can be made: its creation function is Create.
#define MVS_CATALOGUE_STATE(NAME, BASE, TYPE, NAME_HASH)                           \
    class NAME : public BASE {                                                     \
        MVS_STATE_IDENTITY(NAME, BASE)                                             \
        uint32_t GetStateNameHash() const override { return NAME_HASH; }           \
        int32_t GetStateType() const override { return TYPE; }                     \
        static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<NAME>(actor); }  \
    };

// A state the request layer recognises as already running: it answers its
// own creation function, so the same request does not make it again.
#define MVS_RECREATABLE_STATE(NAME, BASE, TYPE, NAME_HASH)                         \
    class NAME : public BASE {                                                     \
        MVS_STATE_IDENTITY(NAME, BASE)                                             \
        uint32_t GetStateNameHash() const override { return NAME_HASH; }           \
        int32_t GetStateType() const override { return TYPE; }                     \
        static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<NAME>(actor); }  \
        MVS_CREATE_FUNCTION GetCreateFunction() override { return &Create; }       \
    };

// clang-format off
MVS_CATALOGUE_STATE(MVS_2P_COLLISION_STATE, MVS_QBL_STATE, 64, 0xc5a26bf9)
MVS_ABSTRACT_STATE(MVS_ANIM_GRAPH_MULTI_DEFENSE_BASE_STATE, MVS_ANIM_GRAPH_BASE_STATE)
MVS_ABSTRACT_STATE(MVS_AOOP_BASE_STATE, MVS_QBL_STATE)
MVS_CATALOGUE_STATE(MVS_AOOP_FINISH_STATE, MVS_AOOP_BASE_STATE, 10, KZStringCrcConst("Alley-oop Finish"))
MVS_CATALOGUE_STATE(MVS_AOOP_MISS_STATE, MVS_AOOP_FINISH_STATE, 11, KZStringCrcConst("Alley-oop Miss"))
MVS_CATALOGUE_STATE(MVS_AOOP_RUN_STATE, MVS_AOOP_BASE_STATE, 10, KZStringCrcConst("Alley-oop Run"))
MVS_CATALOGUE_STATE(MVS_BACK_IT_UP_STATE, MVS_QBL_STATE, 1, KZStringCrcConst("Back It Up State"))
MVS_ABSTRACT_STATE(MVS_BALL_BASE_STATE, MVS_QBL_STATE)
MVS_ABSTRACT_STATE(MVS_BENCH_AMBIENT_BASE_STATE, MVS_QBL_STATE)
MVS_CATALOGUE_STATE(MVS_BENCH_AUTO_COLLISION_STATE, MVS_QBL_STATE, 64, 0xf964b6da)
MVS_CATALOGUE_STATE(MVS_BENCH_MULTI_ONE_SHOT_STATE, MVS_BENCH_AMBIENT_BASE_STATE, 55, 0x85b6fb76)
MVS_RECREATABLE_STATE(MVS_BENCH_ONE_SHOT_STATE, MVS_BENCH_AMBIENT_BASE_STATE, 55, 0x03f1f5a3)
MVS_RECREATABLE_STATE(MVS_BENCH_PLAYER_SIT_STATE, MVS_QBL_STATE, 1, KZStringCrcConst("Bench Player Sit State"))
MVS_RECREATABLE_STATE(MVS_BENCH_SIT_DOWN_STATE, MVS_QBL_STATE, 1, 0xcbe8af75)
MVS_RECREATABLE_STATE(MVS_BENCH_STAND_UP_STATE, MVS_QBL_STATE, 1, 0xb809ff69)
MVS_CATALOGUE_STATE(MVS_BOXOUT_BATTLE_STATE, MVS_QBL_STATE, 47, KZStringCrcConst("BoxoutBattleState"))
MVS_RECREATABLE_STATE(MVS_CAMERAMAN_AMBIENT_STATE, MVS_QBL_STATE, 1, KZStringCrcConst("Cameraman Ambient State"))
MVS_RECREATABLE_STATE(MVS_CAMERAMAN_SIT_DOWN_STATE, MVS_BENCH_AMBIENT_BASE_STATE, 1, KZStringCrcConst("Cameraman Sit Down State"))
MVS_RECREATABLE_STATE(MVS_CAMERAMAN_SIT_STATE, MVS_QBL_STATE, 1, KZStringCrcConst("Cameraman Sit State"))
MVS_RECREATABLE_STATE(MVS_CAMERAMAN_STAND_UP_STATE, MVS_BENCH_AMBIENT_BASE_STATE, 1, KZStringCrcConst("Cameraman Stand Up State"))
MVS_CATALOGUE_STATE(MVS_COACH_AMBIENT_MOVE_STATE, MVS_QBL_STATE, 1, 0xb601ac9a)
MVS_RECREATABLE_STATE(MVS_COACH_SIT_STATE, MVS_QBL_STATE, 1, KZStringCrcConst("Coach Sit State"))
MVS_CATALOGUE_STATE(MVS_CONTACT_SHOT_DEFENSE_STATE, MVS_QBL_STATE, 73, KZStringCrcConst("Contact Shot Defense"))
MVS_RECREATABLE_STATE(MVS_CROWD_DUDE_STATE, MVS_QBL_STATE, 1, KZStringCrcConst("Crowd Dude State"))
MVS_CATALOGUE_STATE(MVS_DIVE_FOR_BALL_SHOOT_STATE, MVS_QBL_STATE, 19, KZStringCrcConst("DiveForBallShootState"))
MVS_CATALOGUE_STATE(MVS_DIVE_FOR_BALL_TIE_UP_STATE, MVS_QBL_STATE, 19, KZStringCrcConst("DiveForBallTieUpState"))
MVS_CATALOGUE_STATE(MVS_DUNK_CELEBRATE_STATE, MVS_QBL_STATE, 0, KZStringCrcConst("Dunk Celebrate"))
MVS_ABSTRACT_STATE(MVS_DUNK_CONTEST_BASE_STATE, MVS_QBL_STATE)
MVS_CATALOGUE_STATE(MVS_DUNK_CONTEST_STATE, MVS_DUNK_CONTEST_BASE_STATE, 0, KZStringCrcConst("Dunk Contest State"))
MVS_RECREATABLE_STATE(MVS_FLOP_DISPATCH_STATE, MVS_QBL_STATE, 0, KZStringCrcConst("Flop Dispatch"))
MVS_CATALOGUE_STATE(MVS_FREELANCE_STOP_STATE, MVS_QBL_STATE, 72, KZStringCrcConst("FreelanceStop"))
// Where a non-player settles when nothing is asked of it: it is finished at
// once, so the actor's default motion runs every frame.
class MVS_GENERAL_MOVEMENT_STATE : public MVS_QBL_STATE {
    MVS_STATE_IDENTITY(MVS_GENERAL_MOVEMENT_STATE, MVS_QBL_STATE)
    uint32_t GetStateNameHash() const override { return KZStringCrcConst("GeneralMovementState"); }
    int32_t GetStateType() const override { return 1; }
    int32_t UsesMotionModel() override { return 1; }
    static MVS_STATE* Create(AI_ACTOR* actor) { return AI_New<MVS_GENERAL_MOVEMENT_STATE>(actor); }
};
MVS_CATALOGUE_STATE(MVS_LANDING_INJURY_STATE, MVS_QBL_STATE, 82, 0x0fdfd8e0)
MVS_RECREATABLE_STATE(MVS_MASCOT_CHEER_STATE, MVS_QBL_STATE, 1, KZStringCrcConst("Mascot Cheer State"))
MVS_RECREATABLE_STATE(MVS_MOPBOY_CLEAN_STATE, MVS_QBL_STATE, 1, 0x75a2cfb4)
MVS_RECREATABLE_STATE(MVS_MULTI_AMBIENT_STATE, MVS_QBL_STATE, 62, KZStringCrcConst("MultiAmbient"))
MVS_ABSTRACT_STATE(MVS_MULTI_ANIM_MOVE_BASE_STATE, MVS_QBL_STATE)
MVS_CATALOGUE_STATE(MVS_OFFBALL_2P_CATCH_DEFENSE_STATE, MVS_QBL_STATE, 17, KZStringCrcConst("Offball 2p Catch Defense"))
MVS_RECREATABLE_STATE(MVS_OFFBALL_ISO_CUT_STATE, MVS_QBL_STATE, 72, KZStringCrcConst("Offball Iso Cut State"))
MVS_TYPED_BASE_STATE(MVS_PICK_COLLISION_BASE_STATE, MVS_QBL_STATE, 42)
MVS_CATALOGUE_STATE(MVS_PICK_COLLISION_DEFENSE_STATE, MVS_PICK_COLLISION_BASE_STATE, 42, KZStringCrcConst("PickCollisionDefense"))
MVS_CATALOGUE_STATE(MVS_PICK_COLLISION_OFFENSE_STATE, MVS_PICK_COLLISION_BASE_STATE, 42, KZStringCrcConst("PickCollisionOffense"))
MVS_CATALOGUE_STATE(MVS_PICK_CUT_STATE, MVS_QBL_STATE, 72, KZStringCrcConst("Pick Cut"))
MVS_CATALOGUE_STATE(MVS_PLAY_DUNK_ANIM_STATE, MVS_DUNK_CONTEST_BASE_STATE, 1, KZStringCrcConst("Play Dunk Anim"))
MVS_CATALOGUE_STATE(MVS_PUMP_UP_CROWD_STATE, MVS_QBL_STATE, 61, KZStringCrcConst("Pump Up Crowd State"))
MVS_CATALOGUE_STATE(MVS_PUTBACK_STATE, MVS_AOOP_FINISH_STATE, 36, 0xf1cff06c)
MVS_CATALOGUE_STATE(MVS_SELF_OOP_GATHER_STATE, MVS_QBL_STATE, 10, 0x2cabfb79)
MVS_CATALOGUE_STATE(MVS_SIDELINE_ACTOR_AUTO_COLLISION_STATE, MVS_QBL_STATE, 64, 0x4e132cc9)
MVS_RECREATABLE_STATE(MVS_SIDELINE_COLLISION_STATE, MVS_MULTI_AMBIENT_STATE, 64, KZStringCrcConst("SidelineCollisionState"))
MVS_CATALOGUE_STATE(MVS_STANCHION_COLLISION_STATE, MVS_QBL_STATE, 64, KZStringCrcConst("StanchionCollision"))
MVS_ABSTRACT_STATE(MVS_STEAL_2P_BASE_STATE, MVS_QBL_STATE)
MVS_CATALOGUE_STATE(MVS_STEAL_2P_DEFENSE_STATE, MVS_STEAL_2P_BASE_STATE, 52, 0xf2bd4db6)
MVS_CATALOGUE_STATE(MVS_STEAL_2P_OFFENSE_STATE, MVS_STEAL_2P_BASE_STATE, 51, 0x762e6be2)
MVS_CATALOGUE_STATE(MVS_STEAL_DISPATCH_STATE, MVS_QBL_STATE, 0, KZStringCrcConst("Steal Dispatch"))
MVS_CATALOGUE_STATE(MVS_STEAL_PASS_STATE, MVS_BALL_BASE_STATE, 39, KZStringCrcConst("Steal Pass State"))
MVS_RECREATABLE_STATE(MVS_STRIP_DEFENSE_STATE, MVS_BLOCK_COLLISION_BASE_STATE, 52, KZStringCrcConst("Strip Defense State"))
MVS_RECREATABLE_STATE(MVS_STRIP_OFFENSE_STATE, MVS_BLOCK_COLLISION_BASE_STATE, 51, KZStringCrcConst("Strip Offense State"))
MVS_RECREATABLE_STATE(MVS_2P_GET_UP_STATE, MVS_MULTI_ANIM_MOVE_BASE_STATE, 44, KZStringCrcConst("Two Player Getup State"))
MVS_RECREATABLE_STATE(MVS_2P_INJURED_GET_UP_STATE, MVS_MULTI_ANIM_MOVE_BASE_STATE, 44, KZStringCrcConst("Two Player Injured Getup State"))
MVS_CATALOGUE_STATE(MVS_DIVE_FOR_BALL_PASS_STATE, MVS_PASS_BASE_STATE, 20, KZStringCrcConst("DiveForBallPassState"))
MVS_CATALOGUE_STATE(MVS_DLC_AMBIENT_BASE_STATE, MVS_PLAY_ANIM_STATE, 1, KZStringCrcConst("Play Anim State"))
MVS_CATALOGUE_STATE(MVS_DLC_PLAY_AMBIENT_STATE, MVS_DLC_AMBIENT_BASE_STATE, 1, KZStringCrcConst("DLC Play Ambient State"))
MVS_CATALOGUE_STATE(MVS_DLC_STAND_AND_WAIT_STATE, MVS_DLC_AMBIENT_BASE_STATE, 1, KZStringCrcConst("DLC Stand and Wait State"))
MVS_CATALOGUE_STATE(MVS_DUNK_AMBIENT_STATE, MVS_PLAY_ANIM_STATE, 61, KZStringCrcConst("Dunk Ambient"))
MVS_CATALOGUE_STATE(MVS_INJURED_GET_UP_STATE, MVS_MULTI_ANIM_MOVE_BASE_STATE, 44, KZStringCrcConst("Injured Getup State"))
MVS_RECREATABLE_STATE(MVS_MIDAIR_COLLISION_STATE, MVS_MULTI_ANIM_MOVE_BASE_STATE, 76, KZStringCrcConst("Midair Collision"))
// clang-format on

// States whose base is declared above.
#include "basketball/ai/mvs_bodyup.h"

// The number of request ids the factory knows: 0 to 202.
constexpr int32_t MVS_STATE_REQUEST_COUNT = 203;

// The creation function of a request id; null for an id without a state of
// its own (and for any id outside 0..202).
MVS_CREATE_FUNCTION Mvs_GetStateCreateFunction(MVS_REQUEST_ID request);
// 1 when the state is a locomotion state (or derives from one).
int32_t Mvs_IsMotionState(MVS_STATE* state);
