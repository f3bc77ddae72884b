// The running process as the operating system sees it: its executable, the
// images loaded into it and the return addresses on the calling thread's
// stack. Plain types only; the engine turns these into its own records.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace plat {

// The absolute path of the program's executable; empty when unknown.
std::string ExecutablePath();

// One image mapped into the process. The base is the lowest address of its
// loaded segments and the size spans them all.
struct LoadedModule {
    const char* path;  // valid only during the visit; the executable's own path for the main program
    uintptr_t base;
    uint64_t size;
};

// Visits every loaded image in load order, the executable first; the visitor
// answers false to stop early. False when the images could not be listed.
using ModuleVisitor = bool (*)(const LoadedModule& module, void* context);
bool EnumerateLoadedModules(ModuleVisitor visitor, void* context);

// Writes up to max return addresses of the calling thread's stack, innermost
// first, after skipping `skip` frames above the caller; returns how many
// (at most 256 frames deep). Allocates nothing once a first capture has
// loaded the unwinder, so a crash handler may call it.
int CaptureReturnAddresses(uintptr_t* addresses, int max, int skip);

}  // namespace plat
