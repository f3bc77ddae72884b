// Breaking into a debugger from code that detected a fault.
#pragma once

namespace plat {

// Whether a debugger (any tracer) is attached to the process.
bool IsDebuggerAttached();
// Stops in the attached debugger; without one it does nothing, so that a
// failure path can return its error normally.
void TrapIfDebuggerAttached();

}  // namespace plat
