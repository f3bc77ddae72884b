#include "basketball/ai/physics_world.h"

#include <algorithm>
#include <cmath>

#include "basketball/ai/ai_ball.h"
#include "common/ai/ai_report.h"
#include "kzlibrary/math/kzmath.h"

namespace {

// PhysicsBodyUpdated on its way to the subscribers.
class BODY_UPDATED_EVENT : public EVENT_FOR<PHYSICS_EVENT_SUBSCRIBER> {
public:
    BODY_UPDATED_EVENT(PHYSICS_BODY* body, const PHYSICS_BODY_STATE* previous) : body_(body), previous_(previous) {}
    void Deliver(PHYSICS_EVENT_SUBSCRIBER* subscriber) override { subscriber->PhysicsBodyUpdated(body_, previous_); }

private:
    PHYSICS_BODY* body_;
    const PHYSICS_BODY_STATE* previous_;
};

// PhysicsEvent on its way: each receiver gets a reference of its own.
class COLLISION_DELIVERY_EVENT : public EVENT_FOR<PHYSICS_EVENT_SUBSCRIBER> {
public:
    explicit COLLISION_DELIVERY_EVENT(const AI_REF_PTR<PHYSICS_EVENT>& event) : event_(event) {}
    void Deliver(PHYSICS_EVENT_SUBSCRIBER* subscriber) override { subscriber->PhysicsEvent(event_); }

private:
    AI_REF_PTR<PHYSICS_EVENT> event_;
};

PHYSICS_BODY_STATE Interpolate(const PHYSICS_BODY_STATE& from, const PHYSICS_BODY_STATE& to, float o) {
    auto lerp = [o](const KZVECTOR4& a, const KZVECTOR4& b) { return a + (b - a) * o; };
    PHYSICS_BODY_STATE state;
    state.position = lerp(from.position, to.position);
    state.orientation = QuatSlerpShort(from.orientation, to.orientation, o);
    state.linear_velocity = lerp(from.linear_velocity, to.linear_velocity);
    state.angular_velocity = lerp(from.angular_velocity, to.angular_velocity);
    return state;
}

KZMATRIX Skew(const KZVECTOR4& r) {
    KZMATRIX m{};
    m.m[0][1] = -r.z;
    m.m[0][2] = r.y;
    m.m[1][0] = r.z;
    m.m[1][2] = -r.x;
    m.m[2][0] = -r.y;
    m.m[2][1] = r.x;
    return m;
}

KZMATRIX Multiply3(const KZMATRIX& a, const KZMATRIX& b) {
    KZMATRIX m{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k) m.m[i][j] += a.m[i][k] * b.m[k][j];
    return m;
}

// (1/m) I - [r]x I^-1 [r]x, the response of one body at the lever r.
void AddResponse(KZMATRIX* k, const PHYSICS_BODY& body, const KZVECTOR4& r) {
    const KZMATRIX skew = Skew(r);
    const KZMATRIX term = Multiply3(Multiply3(skew, body.world_inverse_inertia), skew);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) k->m[i][j] -= term.m[i][j];
        k->m[i][i] += body.GetInverseMass();
    }
}

bool Invert3(const KZMATRIX& m, KZMATRIX* out) {
    const float(*a)[4] = m.m;
    const float c00 = a[1][1] * a[2][2] - a[1][2] * a[2][1];
    const float c01 = a[1][2] * a[2][0] - a[1][0] * a[2][2];
    const float c02 = a[1][0] * a[2][1] - a[1][1] * a[2][0];
    const float det = a[0][0] * c00 + a[0][1] * c01 + a[0][2] * c02;
    if (det == 0.0f || !std::isfinite(det)) return false;
    const float inv = 1.0f / det;
    *out = MatrixIdentity();
    out->m[0][0] = c00 * inv;
    out->m[1][0] = c01 * inv;
    out->m[2][0] = c02 * inv;
    out->m[0][1] = (a[0][2] * a[2][1] - a[0][1] * a[2][2]) * inv;
    out->m[1][1] = (a[0][0] * a[2][2] - a[0][2] * a[2][0]) * inv;
    out->m[2][1] = (a[0][1] * a[2][0] - a[0][0] * a[2][1]) * inv;
    out->m[0][2] = (a[0][1] * a[1][2] - a[0][2] * a[1][1]) * inv;
    out->m[1][2] = (a[0][2] * a[1][0] - a[0][0] * a[1][2]) * inv;
    out->m[2][2] = (a[0][0] * a[1][1] - a[0][1] * a[1][0]) * inv;
    return true;
}

KZVECTOR4 PointVelocity(const PHYSICS_BODY& body, const KZVECTOR4& r) {
    return body.linear_velocity + Cross3(body.angular_velocity, r);
}

void ApplyImpulse(PHYSICS_BODY* body, const KZVECTOR4& j, const KZVECTOR4& r) {
    if (body->GetInverseMass() == 0.0f || body->controller) return;
    body->linear_momentum = body->linear_momentum + j;
    body->linear_velocity = body->linear_momentum * body->GetInverseMass();
    body->angular_momentum = body->angular_momentum + Cross3(r, j);
    body->angular_velocity = MatrixTimes(body->world_inverse_inertia, body->angular_momentum);
}

}  // namespace

void PHYSICS_CONTACT_DATA_CACHE::AddContact(AI_REF_PTR<PHYSICS_CONTACT_DATA> contact, float x) {
    if (x > 1.0f || x * step_length < -0.0001f) return;
    const float time = std::clamp(x, 0.0f, 1.0f);
    // The slot after the last entry not later than the new one; a full cache
    // lets its latest entry fall out.
    int32_t slot = std::min(count, PHYSICS_CONTACT_CACHE_SIZE - 1);
    if (count == PHYSICS_CONTACT_CACHE_SIZE && times[slot] <= time) {
        contacts[slot] = contact;
        times[slot] = time;
        return;
    }
    while (slot > 0 && times[slot - 1] > time) {
        contacts[slot] = contacts[slot - 1];
        times[slot] = times[slot - 1];
        --slot;
    }
    contacts[slot] = contact;
    times[slot] = time;
    count = std::min(count + 1, PHYSICS_CONTACT_CACHE_SIZE);
}

PHYSICS_WORLD::PHYSICS_WORLD() = default;

PHYSICS_WORLD::~PHYSICS_WORLD() {
    while (first_body_) RemoveBody(first_body_);
    resting_.clear();
    filter_.Release();
    force_source_.Release();
    events_.Reset();
}

void PHYSICS_WORLD::AddBody(PHYSICS_OBJECT* body) {
    if (!body) return;
    body->previous_body = nullptr;
    body->next_body = first_body_;
    if (first_body_) first_body_->previous_body = body;
    first_body_ = body;
    body->world = this;
    ++body_count_;
    const size_t capacity = static_cast<size_t>(body_count_);
    active_.reserve(capacity);
    forces_.resize(std::max(forces_.size(), capacity));
    torques_.resize(std::max(torques_.size(), capacity));
    end_states_.resize(std::max(end_states_.size(), capacity));
    interpolated_.resize(std::max(interpolated_.size(), capacity));
}

void PHYSICS_WORLD::RemoveBody(PHYSICS_OBJECT* body) {
    if (!body || body->world != this) return;
    --body_count_;
    if (body->previous_body) {
        body->previous_body->next_body = body->next_body;
    } else {
        first_body_ = body->next_body;
    }
    if (body->next_body) body->next_body->previous_body = body->previous_body;
    body->previous_body = nullptr;
    body->next_body = nullptr;
    body->world = nullptr;
    for (size_t i = resting_.size(); i-- > 0;) {
        const PHYSICS_CONTACT_DATA& contact = *resting_[i];
        if (static_cast<PHYSICS_OBJECT*>(contact.first_body) == body ||
            static_cast<PHYSICS_OBJECT*>(contact.second_body) == body) {
            DropResting(static_cast<int32_t>(i));
        }
    }
}

void PHYSICS_WORLD::DropResting(int32_t index) { resting_.erase(resting_.begin() + index); }

void PHYSICS_WORLD::SendPhysicsEvent(const AI_REF_PTR<PHYSICS_EVENT>& event) {
    COLLISION_DELIVERY_EVENT delivery(event);
    events_.Raise(&delivery);
}

void PHYSICS_WORLD::SendBodyUpdated(PHYSICS_BODY* body, const PHYSICS_BODY_STATE& previous) {
    BODY_UPDATED_EVENT delivery(body, &previous);
    events_.Raise(&delivery);
}

void PHYSICS_WORLD::AdvanceTo(double target) {
    float remaining = static_cast<float>(target - time_);
    while (remaining > 0.0f) {
        Step(std::min(remaining, step_length_));
        remaining = static_cast<float>(target - time_);
    }
}

AI_REF_PTR<PHYSICS_EVENT> PHYSICS_WORLD::AdvanceToNextEvent(double target) {
    float remaining = static_cast<float>(target - time_);
    while (remaining > 0.0f) {
        AI_REF_PTR<PHYSICS_EVENT> event = Step(std::min(remaining, step_length_));
        if (event) return event;
        remaining = static_cast<float>(target - time_);
    }
    return {};
}

AI_REF_PTR<PHYSICS_EVENT> PHYSICS_WORLD::Step(float dt) {
    CollectActiveBodies();
    GatherForces();
    IntegrateBodies(0, static_cast<int32_t>(active_.size()), dt);
    ResolveRestingContacts(dt);
    if (stall_count_ > PHYSICS_STALL_LIMIT) {
        stall_count_ = 0;
        CommitBodyStates(end_states_.data(), dt);
        return {};
    }
    if (collisions_off_) {
        CommitBodyStates(end_states_.data(), dt);
        stall_count_ = 0;
        while (!resting_.empty()) resting_.pop_back();
        return {};
    }
    const double before = time_;
    AI_REF_PTR<PHYSICS_EVENT> event(RunCollisionPass(dt).Get());
    stall_count_ = time_ == before ? stall_count_ + 1 : 0;
    if (event) SendPhysicsEvent(event);
    return event;
}

void PHYSICS_WORLD::CollectActiveBodies() {
    active_.clear();
    for (PHYSICS_OBJECT* object = first_body_; object; object = object->next_body) {
        PHYSICS_BODY* body = object->AsBody();
        if (body && body->GetInverseMass() != 0.0f) active_.push_back(body);
    }
}

void PHYSICS_WORLD::GatherForces() {
    for (size_t i = 0; i < active_.size(); ++i) {
        forces_[i] = Vec(0, 0, 0);
        torques_[i] = Vec(0, 0, 0);
        if (force_source_) force_source_->ComputeForces(active_[i], &forces_[i], &torques_[i]);
    }
}

void PHYSICS_WORLD::IntegrateBodies(int32_t first, int32_t count, float dt) {
    for (int32_t i = first; i < first + count; ++i) {
        PHYSICS_BODY* body = active_[i];
        PHYSICS_BODY_STATE state = body->GetState();
        if (body->controller) {
            body->controller->ComputeState(&state, body, dt);
            end_states_[i] = state;
            continue;
        }
        const KZVECTOR4 a = forces_[i] * body->GetInverseMass();
        const KZVECTOR4 alpha = MatrixTimes(body->world_inverse_inertia, torques_[i]);
        const KZVECTOR4 v = body->linear_velocity;
        const KZVECTOR4 w = body->angular_velocity;
        const KZVECTOR4 displacement = (v + a * (dt * 0.5f)) * dt;
        // Below one float epsilon of displacement the body keeps its place
        // and its orientation bit for bit, so a resting ball never creeps.
        if (LengthSquared3(displacement) > PHYSICS_STILLNESS) {
            state.position = body->position + Vec(displacement.x, displacement.y, displacement.z);
            const KZVECTOR4 h = (w + alpha * (dt * 0.25f)) * (dt * 0.5f);
            const float angle = Length3(h);
            float cosine = 1.0f;
            const float sine = KZMath_SinCosQuarterTurns(angle * 0.63661975f, &cosine);
            const KZVECTOR4 axis = angle > 0.0f ? h * (sine / angle) : Vec(0, 0, 0);
            const KZQUAT turn{axis.x, axis.y, axis.z, cosine};
            state.orientation = QuatNormalized(QuatMultiply(turn, body->orientation));
        }
        state.linear_velocity = v + a * dt;
        state.angular_velocity = w + alpha * dt;
        end_states_[i] = state;
    }
}

void PHYSICS_WORLD::CommitBodyStates(const PHYSICS_BODY_STATE* states, float dt) {
    for (size_t i = 0; i < active_.size(); ++i) {
        PHYSICS_BODY* body = active_[i];
        const PHYSICS_BODY_STATE old = body->GetState();
        PhysicsBody_SetState(body, states[i]);
        SendBodyUpdated(body, old);
    }
    time_ += static_cast<double>(dt);
}

int32_t PHYSICS_WORLD::FindActive(const PHYSICS_BODY* body) const {
    for (size_t i = 0; i < active_.size(); ++i) {
        if (active_[i] == body) return static_cast<int32_t>(i);
    }
    return -1;
}

bool PHYSICS_WORLD::ShouldCollide(PHYSICS_BODY* a, PHYSICS_BODY* b) { return !filter_ || filter_->ShouldCollide(a, b); }

int32_t PHYSICS_WORLD::FindResting(const PHYSICS_BODY* first, const PHYSICS_BODY* second) const {
    for (size_t i = 0; i < resting_.size(); ++i) {
        if (resting_[i]->first_body == first && resting_[i]->second_body == second) return static_cast<int32_t>(i);
    }
    return -1;
}

void PHYSICS_WORLD::TestPair(PHYSICS_BODY* a, PHYSICS_BODY* b, PHYSICS_CONTACT_CALLBACK* callback) {
    AI_REF_PTR<PHYSICS_COLLISION_ALGORITHM> algorithm = Phy_CreatePairAlgorithm(a, b);
    if (!algorithm) return;
    const int32_t i = FindActive(a);
    const int32_t j = FindActive(b);
    if (j >= 0) {
        algorithm->CollideBothMoving(callback, end_states_[i], end_states_[j]);
    } else {
        algorithm->CollideFirstMoving(callback, end_states_[i]);
    }
}

void PHYSICS_WORLD::DetectCollisions(PHYSICS_CONTACT_CALLBACK* callback) {
    for (size_t i = 0; i < active_.size(); ++i) {
        PHYSICS_BODY* a = active_[i];
        if (a->controller) continue;
        for (PHYSICS_OBJECT* object = first_body_; object; object = object->next_body) {
            PHYSICS_BODY* b = object->AsBody();
            if (!b || b == a) continue;
            if (!ShouldCollide(a, b)) continue;
            if (FindResting(a, b) >= 0) continue;
            const int32_t j = FindActive(b);
            if (j >= 0 && j < static_cast<int32_t>(i)) continue;
            TestPair(a, b, callback);
        }
    }
}

void PHYSICS_WORLD::RunBallCheck(float dt) {
    for (size_t i = 0; i < active_.size(); ++i) {
        PHYSICS_BODY* body = active_[i];
        AI_BALL* ball = AiBall_FromBody(body);
        if (!ball || ball->step_check_off) continue;
        PHYSICS_BODY scratch(*body);
        PhysicsBody_SetState(&scratch, end_states_[i]);
        const float m = ball->CheckStep(dt, &scratch, body);
        if (m >= dt) continue;
        if (ball->state == AIBALL_STATE_AT_REST) ball->ChangeStateType(AIBALL_STATE_DEAD);
        const PHYSICS_BODY_STATE old = body->GetState();
        PhysicsBody_SetState(body, scratch.GetState());
        SendBodyUpdated(body, old);
        IntegrateBodies(static_cast<int32_t>(i), 1, dt - m);
    }
}

AI_REF_PTR<PHYSICS_COLLISION_EVENT> PHYSICS_WORLD::RunCollisionPass(float dt) {
    RunBallCheck(dt);
    PHYSICS_CONTACT_DATA_CACHE cache(dt);
    DetectCollisions(&cache);
    const float step = dt;
    float e = dt;
    const size_t n = active_.size();
    for (int32_t k = 0; k < cache.count; ++k) {
        const PHYSICS_CONTACT_DATA& contact = *cache.contacts[k];
        const float d = (1.0f - cache.times[k]) * step;
        const float o = e > 0.0f ? std::clamp(1.0f - d / e, 0.0f, 1.0f) : 1.0f;
        e -= d;
        for (size_t i = 0; i < n; ++i) interpolated_[i] = Interpolate(active_[i]->GetState(), end_states_[i], o);
        // A body that ends the step moving out of the contact but meets it
        // moving in would be pushed back by the impulse: its approach goes.
        for (PHYSICS_BODY* body : {contact.first_body, contact.second_body}) {
            const int32_t i = FindActive(body);
            if (i < 0) continue;
            const float g = Dot3(end_states_[i].position - body->position, contact.normal);
            KZVECTOR4& v = interpolated_[i].linear_velocity;
            const float w = Dot3(v, contact.normal);
            if (w * g < 0.0f) v = v - contact.normal * w;
        }
        CommitBodyStates(interpolated_.data(), e);
        const PHYSICS_MATERIAL* first_material = Phy_GetBodyMaterial(contact.first_body);
        const PHYSICS_MATERIAL* second_material = Phy_GetBodyMaterial(contact.second_body);
        if (first_material && second_material) {
            PHYSICS_BODY& a = *contact.first_body;
            PHYSICS_BODY& b = *contact.second_body;
            const KZVECTOR4 ra = contact.point - a.position;
            const KZVECTOR4 rb = contact.point - b.position;
            const float c = Dot3(PointVelocity(a, ra) - PointVelocity(b, rb), contact.normal);
            const PHYSICS_BODY_STATE before = a.GetState();
            int32_t applied = 0;
            bool appended = false;
            if (c >= -1.0f && c <= 1.0f) {
                const int32_t existing = FindResting(&a, &b);
                if (existing >= 0) {
                    resting_[existing] = cache.contacts[k];
                } else {
                    resting_.push_back(cache.contacts[k]);
                    appended = true;
                }
                applied = ApplyCollisionImpulse(contact, 1);
            } else if (c < -1.0f) {
                applied = ApplyCollisionImpulse(contact, 0);
            }
            if (applied || appended) {
                PHYSICS_COLLISION_EVENT* event = AI_New<PHYSICS_COLLISION_EVENT>();
                if (!event) {
                    AI_Report(u"A collision event was lost: the AI heap has no room");
                    return {};
                }
                event->before = before;
                event->after = a.GetState();
                event->time = time_;
                event->point = contact.point;
                event->first_material = first_material;
                event->second_material = second_material;
                event->normal = contact.normal;
                event->contact = cache.contacts[k];
                return AI_REF_PTR<PHYSICS_COLLISION_EVENT>(event);
            }
        }
        e = d;
    }
    CommitBodyStates(end_states_.data(), e);
    return {};
}

int32_t PHYSICS_WORLD::ApplyCollisionImpulse(const PHYSICS_CONTACT_DATA& contact, int32_t resting) {
    PHYSICS_BODY& a = *contact.first_body;
    PHYSICS_BODY& b = *contact.second_body;
    const PHYSICS_MATERIAL* ma = Phy_GetBodyMaterial(&a);
    const PHYSICS_MATERIAL* mb = Phy_GetBodyMaterial(&b);
    if (!ma || !mb) return 0;
    const float e = resting ? 0.0f : std::min(ma->Restitution(), mb->Restitution());
    const float mu = std::max(ma->Friction(), mb->Friction());
    const KZVECTOR4& n = contact.normal;
    const KZVECTOR4 ra = contact.point - a.position;
    const KZVECTOR4 rb = contact.point - b.position;
    const KZVECTOR4 u = PointVelocity(a, ra) - PointVelocity(b, rb);
    const float un = Dot3(u, n);
    const KZVECTOR4 ut = u - n * un;
    KZMATRIX k{};
    AddResponse(&k, a, ra);
    AddResponse(&k, b, rb);
    KZMATRIX k_inverse;
    if (!Invert3(k, &k_inverse)) return 0;
    KZVECTOR4 j = MatrixTimes(k_inverse, n * (-e * un) - u);
    float jn = Dot3(j, n);
    if (Length3(j - n * jn) > mu * jn) {
        // Outside the friction cone: the ball slides, and friction takes at
        // most mu times the normal impulse.
        const KZVECTOR4 t = Normalized3(ut);
        const KZVECTOR4 direction = n - t * mu;
        const float denominator = Dot3(n, MatrixTimes(k, direction));
        jn = denominator != 0.0f ? std::max(0.0f, -(1.0f + e) * un / denominator) : 0.0f;
        j = direction * jn;
    }
    if (LengthSquared3(j) <= PHYSICS_STILLNESS) return 0;
    j.w = 0.0f;
    ApplyImpulse(&a, j, ra);
    ApplyImpulse(&b, -j, rb);
    return 1;
}

int32_t PHYSICS_WORLD::ResolveRestingContacts(float dt) {
    int32_t kept = 0;
    for (size_t index = 0; index < resting_.size();) {
        AI_REF_PTR<PHYSICS_CONTACT_DATA> stored = resting_[index];
        PHYSICS_BODY* a = stored->first_body;
        PHYSICS_BODY* b = stored->second_body;
        const int32_t ia = FindActive(a);
        if (a->controller || !ShouldCollide(a, b) || ia < 0) {
            DropResting(static_cast<int32_t>(index));
            continue;
        }
        const int32_t ib = FindActive(b);
        AI_REF_PTR<PHYSICS_CONTACT_DATA> contact = stored;
        const bool a_still = SameLanes(a->position, end_states_[ia].position);
        const bool b_still = ib < 0 || SameLanes(b->position, end_states_[ib].position);
        if (!(a_still && b_still)) {
            PHYSICS_CONTACT_DATA_CACHE cache(dt);
            TestPair(a, b, &cache);
            if (cache.count == 0) {
                DropResting(static_cast<int32_t>(index));
                continue;
            }
            contact = cache.contacts[0];
            resting_[index] = contact;
        }
        if (!RestOnContact(static_cast<int32_t>(index), *contact, dt)) {
            DropResting(static_cast<int32_t>(index));
            continue;
        }
        ++kept;
        ++index;
    }
    return kept;
}

bool PHYSICS_WORLD::RestOnContact(int32_t index, const PHYSICS_CONTACT_DATA& contact, float dt) {
    (void)index;
    PHYSICS_BODY& a = *contact.first_body;
    PHYSICS_BODY& b = *contact.second_body;
    const int32_t ia = FindActive(&a);
    const int32_t ib = FindActive(&b);
    const KZVECTOR4& n = contact.normal;
    const KZVECTOR4 ra = contact.point - a.position;
    const KZVECTOR4 rb = contact.point - b.position;
    const KZVECTOR4 u = PointVelocity(a, ra) - PointVelocity(b, rb);
    const float un = Dot3(u, n);
    if (un > 1.0f) return false;
    const PHYSICS_MATERIAL* ma = Phy_GetBodyMaterial(&a);
    const PHYSICS_MATERIAL* mb = Phy_GetBodyMaterial(&b);
    const float mu = ma && mb ? std::max(ma->Friction(), mb->Friction()) : 0.0f;
    const float rho = ma && mb ? std::max(ma->Rolling(), mb->Rolling()) : 0.0f;
    const KZVECTOR4 vt = u - n * un;
    const float vt_length = Length3(vt);
    const KZVECTOR4 spin = a.angular_velocity - b.angular_velocity;
    const KZVECTOR4 spin_axis = Normalized3(spin);
    const float h = step_length_;
    auto push_out = [&](float mass) {
        const float excess = std::max(0.0f, contact.depth - 0.5f);
        const float closing = std::max(0.0f, un * h);
        return mass * std::max(0.0f, 2.0f * (penetration_correction_rate_ * excess - closing) / (h * h));
    };
    auto rolling = [&](const PHYSICS_BODY& body, const KZVECTOR4& lever, const KZVECTOR4& friction, float support) {
        const KZVECTOR4 z = MatrixTimes(body.world_inertia, spin * (1.0f / dt));
        const float b_term = Dot3(Cross3(lever, friction), spin_axis);
        return std::min(std::max(0.0f, 0.5f * Length3(z) - b_term), rho * support * Length3(lever));
    };

    {
        KZVECTOR4& force = forces_[ia];
        KZVECTOR4& torque = torques_[ia];
        const float mass = a.GetMass();
        const float support = std::max(0.0f, -Dot3(force, n));
        const float push = push_out(mass);
        const float approach = std::min(0.0f, Dot3(a.linear_velocity - b.linear_velocity, n));
        a.linear_velocity = a.linear_velocity - n * approach;
        a.linear_momentum = a.MomentumOf(a.linear_velocity);
        force = force + n * (push + support);
        KZVECTOR4 friction = Vec(0, 0, 0);
        if (vt_length > 0.0f) {
            const float limit = std::min(mu * support, mass * 0.5f * vt_length / dt);
            friction = vt * (-limit / vt_length);
            force = force + friction;
            torque = torque + Cross3(ra, friction);
        }
        torque = torque - spin_axis * rolling(a, ra, friction, support);
        IntegrateBodies(ia, 1, dt);
    }
    if (ib >= 0) {
        KZVECTOR4& force = forces_[ib];
        KZVECTOR4& torque = torques_[ib];
        const float mass = b.GetMass();
        const float support = std::max(0.0f, Dot3(force, n));
        const float push = push_out(mass);
        const float approach = std::max(0.0f, Dot3(b.linear_velocity - a.linear_velocity, n));
        b.linear_velocity = b.linear_velocity - n * approach;
        b.linear_momentum = b.MomentumOf(b.linear_velocity);
        force = force - n * (push + support);
        KZVECTOR4 friction = Vec(0, 0, 0);
        const KZVECTOR4 lever = -ra;
        if (vt_length > 0.0f) {
            const float limit = std::min(mu * support, mass * 0.5f * vt_length / dt);
            friction = vt * (limit / vt_length);
            force = force + friction;
            torque = torque + Cross3(lever, friction);
        }
        torque = torque + spin_axis * rolling(b, lever, friction, support);
        IntegrateBodies(ib, 1, dt);
    }
    return true;
}
