// The UI's followed camera: its position chases the target's through a
// damped spring integrated with a fourth-order Runge-Kutta step, and its
// forward and up axes through two damped springs of their own, so menu
// backgrounds and UI scenes glide to a new view instead of cutting.
#pragma once

#include "kzlibrary/core/kzbaseclass.h"

class KZUI_PBS_CAMERA;

// A simulation the integrator asks for the acceleration at a state.
class KZUI_NUMERICAL_ODE_INTEGRATOR_SIMULATION : public KZBASECLASS {
    KZ_CLASS("KZUI_NUMERICAL_ODE_INTEGRATOR_SIMULATION", KZBASECLASS)
    // state: position then velocity (four floats each).
    virtual void Evaluate(const float state[2][4], float time, float acceleration[4]) = 0;
    // The camera frame followed (rows right, up, forward, position).
    const float (*target)[4] = nullptr;
    const KZUI_PBS_CAMERA* owner = nullptr;
};

// Pulls the position toward the target's with the owner's linear constants.
class KZUI_PBS_CAMERA_SIMULATION_LINEAR final : public KZUI_NUMERICAL_ODE_INTEGRATOR_SIMULATION {
    KZ_CLASS("KZUI_PBS_CAMERA_SIMULATION_LINEAR", KZUI_NUMERICAL_ODE_INTEGRATOR_SIMULATION)
    void Evaluate(const float state[2][4], float time, float acceleration[4]) override;
};

// The axes are stepped by the camera itself: no acceleration of its own.
class KZUI_PBS_CAMERA_SIMULATION_ANGULAR final : public KZUI_NUMERICAL_ODE_INTEGRATOR_SIMULATION {
    KZ_CLASS("KZUI_PBS_CAMERA_SIMULATION_ANGULAR", KZUI_NUMERICAL_ODE_INTEGRATOR_SIMULATION)
    void Evaluate(const float[2][4], float, float acceleration[4]) override {
        for (int k = 0; k < 4; ++k) acceleration[k] = 0.0f;
    }
};

class KZUI_NUMERICAL_ODE_INTEGRATOR : public KZBASECLASS {
    KZ_CLASS("KZUI_NUMERICAL_ODE_INTEGRATOR", KZBASECLASS)
    // Advances state (position, velocity) by one step of length step;
    // answers the length of the position change.
    virtual float Integrate(float state[2][4], float time, float step,
                            KZUI_NUMERICAL_ODE_INTEGRATOR_SIMULATION* simulation) = 0;
};

class KZUI_RK4_INTEGRATOR final : public KZUI_NUMERICAL_ODE_INTEGRATOR {
    KZ_CLASS("KZUI_RK4_INTEGRATOR", KZUI_NUMERICAL_ODE_INTEGRATOR)
    float Integrate(float state[2][4], float time, float step,
                    KZUI_NUMERICAL_ODE_INTEGRATOR_SIMULATION* simulation) override;
};

// A camera frame as the followed camera and its targets store it: four rows
// (right, up, forward, position) and the camera parameters after them.
struct KZUI_PBS_CAMERA_FRAME {
    float rows[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
    float parameter = 35.0f;  // taken from the target at every step
    float second_parameter = 30.0f;
};

class KZUI_PBS_CAMERA {
public:
    // Fixed step of one camera update, whatever the frame time.
    static constexpr float kStep = 0.03333f;

    // The defaults and the integrator with its two simulations.
    void Init();
    // One step toward target (snap: take it at once); 1 while the camera
    // still moves or was snapped, 0 once it has come to rest.
    int Step(const KZUI_PBS_CAMERA_FRAME& target, bool snap);
    // Drops the integrator and the simulations.
    void Release();

    KZUI_PBS_CAMERA_FRAME frame;
    float linear_scale = 1.0f, angular_scale = 1.0f;
    float linear_stiffness = 35.0f, angular_stiffness = 100.0f;
    float linear_damping = 8.0f, angular_damping = 25.0f;
    float linear_rest = 0.0002f;
    float angular_rest = 0.0001f;
    float unused_one = 1.0f;
    float linear_velocity[4] = {};
    float forward_velocity[4] = {};
    float up_velocity[4] = {};
    KZUI_NUMERICAL_ODE_INTEGRATOR* integrator = nullptr;
    KZUI_NUMERICAL_ODE_INTEGRATOR_SIMULATION* linear = nullptr;
    KZUI_NUMERICAL_ODE_INTEGRATOR_SIMULATION* angular = nullptr;

private:
    // One explicit spring step of an axis toward the target's; true while it moves.
    bool StepAxis(float axis[4], float velocity[4], const float target_axis[4]) const;

    KZUI_RK4_INTEGRATOR rk4_;
    KZUI_PBS_CAMERA_SIMULATION_LINEAR linear_simulation_;
    KZUI_PBS_CAMERA_SIMULATION_ANGULAR angular_simulation_;
};
