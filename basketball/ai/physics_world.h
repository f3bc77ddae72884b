// The physics world: the bodies of one simulation, advanced in steps of at
// most 1/60 s. A step gathers forces, integrates, keeps resting contacts
// from sinking, finds the first collision of the step, answers it with an
// impulse and tells its subscribers what happened.
#pragma once

#include <cstdint>
#include <vector>

#include "basketball/ai/physics_events.h"
#include "basketball/ai/physics_shapes.h"

class PHYSICS_COMPUTE_FORCES : public AI_REFERENCE_COUNTED_OBJECT {
    KZ_CLASS("PHYSICS_COMPUTE_FORCES", AI_REFERENCE_COUNTED_OBJECT)
    virtual void ComputeForces(PHYSICS_BODY* body, KZVECTOR4* force, KZVECTOR4* torque) = 0;
};

class PHYSICS_COLLISION_FILTER : public AI_REFERENCE_COUNTED_OBJECT {
    KZ_CLASS("PHYSICS_COLLISION_FILTER", AI_REFERENCE_COUNTED_OBJECT)
    // 1 to test the ordered pair, 0 to skip it.
    virtual int32_t ShouldCollide(PHYSICS_BODY* a, PHYSICS_BODY* b) = 0;
};

constexpr float PHYSICS_STEP_LENGTH = 1.0f / 60.0f;
constexpr float PHYSICS_STILLNESS = 1.1920929e-7f;
constexpr int32_t PHYSICS_STALL_LIMIT = 64;
constexpr int32_t PHYSICS_CONTACT_CACHE_SIZE = 64;

// The sorted contacts of one detection run.
class PHYSICS_CONTACT_DATA_CACHE : public PHYSICS_CONTACT_CALLBACK {
public:
    explicit PHYSICS_CONTACT_DATA_CACHE(float step_length) : step_length(step_length) {}
    void AddContact(AI_REF_PTR<PHYSICS_CONTACT_DATA> contact, float fraction) override;

    AI_REF_PTR<PHYSICS_CONTACT_DATA> contacts[PHYSICS_CONTACT_CACHE_SIZE];
    float times[PHYSICS_CONTACT_CACHE_SIZE] = {};
    int32_t count = 0;
    float step_length;
};

class PHYSICS_WORLD {
public:
    PHYSICS_WORLD();
    ~PHYSICS_WORLD();
    PHYSICS_WORLD(const PHYSICS_WORLD&) = delete;
    PHYSICS_WORLD& operator=(const PHYSICS_WORLD&) = delete;

    void AddBody(PHYSICS_OBJECT* body);
    void RemoveBody(PHYSICS_OBJECT* body);
    void SetForceSource(PHYSICS_COMPUTE_FORCES* source) { force_source_.Assign(source); }
    void SetCollisionFilter(PHYSICS_COLLISION_FILTER* filter) { filter_.Assign(filter); }
    PHYSICS_COMPUTE_FORCES* GetForceSource() const { return force_source_.Get(); }

    void AdvanceTo(double target);
    AI_REF_PTR<PHYSICS_EVENT> AdvanceToNextEvent(double target);
    AI_REF_PTR<PHYSICS_EVENT> Step(float dt);

    EVENT_MANAGER_FOR_PHYSICS_EVENT_SUBSCRIBER& Events() { return events_; }
    void SendPhysicsEvent(const AI_REF_PTR<PHYSICS_EVENT>& event);
    void SendBodyUpdated(PHYSICS_BODY* body, const PHYSICS_BODY_STATE& previous);

    double GetTime() const { return time_; }
    PHYSICS_OBJECT* GetFirstBody() const { return first_body_; }
    int32_t GetBodyCount() const { return body_count_; }
    int32_t GetRestingContactCount() const { return static_cast<int32_t>(resting_.size()); }
    const PHYSICS_CONTACT_DATA* GetRestingContact(int32_t index) const { return resting_[index].Get(); }
    int32_t GetStallCount() const { return stall_count_; }
    void SetCollisionsOff(int32_t off) { collisions_off_ = off; }
    float GetStepLength() const { return step_length_; }

    // Parts of the step, used by the collision and resting-contact passes.
    void CollectActiveBodies();
    void GatherForces();
    void IntegrateBodies(int32_t first, int32_t count, float dt);
    void CommitBodyStates(const PHYSICS_BODY_STATE* states, float dt);
    void DetectCollisions(PHYSICS_CONTACT_CALLBACK* callback);
    AI_REF_PTR<PHYSICS_COLLISION_EVENT> RunCollisionPass(float dt);
    int32_t ApplyCollisionImpulse(const PHYSICS_CONTACT_DATA& contact, int32_t resting);
    int32_t ResolveRestingContacts(float dt);

    // The force gathered so far in this step for active body i.
    const KZVECTOR4& GetActiveForce(int32_t i) const { return forces_[i]; }
    // Index of a body among the step's active bodies, or -1.
    int32_t FindActive(const PHYSICS_BODY* body) const;

private:
    bool ShouldCollide(PHYSICS_BODY* a, PHYSICS_BODY* b);
    int32_t FindResting(const PHYSICS_BODY* first, const PHYSICS_BODY* second) const;
    void DropResting(int32_t index);
    void RunBallCheck(float dt);
    void TestPair(PHYSICS_BODY* first, PHYSICS_BODY* second, PHYSICS_CONTACT_CALLBACK* callback);
    bool RestOnContact(int32_t index, const PHYSICS_CONTACT_DATA& contact, float dt);

    EVENT_MANAGER_FOR_PHYSICS_EVENT_SUBSCRIBER events_;
    AI_REF_PTR<PHYSICS_COMPUTE_FORCES> force_source_;
    AI_REF_PTR<PHYSICS_COLLISION_FILTER> filter_;
    PHYSICS_OBJECT* first_body_ = nullptr;
    // Resting contacts in the order they were appended.
    std::vector<AI_REF_PTR<PHYSICS_CONTACT_DATA>> resting_;
    double time_ = 0.0;
    float step_length_ = PHYSICS_STEP_LENGTH;
    int32_t collisions_off_ = 0;
    int32_t body_count_ = 0;
    int32_t stall_count_ = 0;
    float penetration_correction_rate_ = 0.1f;

    // Scratch of the step, one entry per active body. Reserved as bodies are
    // added, so a step never allocates and never sizes memory on the stack.
    std::vector<PHYSICS_BODY*> active_;
    std::vector<KZVECTOR4> forces_;
    std::vector<KZVECTOR4> torques_;
    std::vector<PHYSICS_BODY_STATE> end_states_;
    std::vector<PHYSICS_BODY_STATE> interpolated_;
};
