// The heap for debugging aids, kept apart from the game's memory so that
// turning them on does not move the game's blocks.
#pragma once

class KZHEAPINTERFACE;

// A general heap named "get_global_debug_heap" growing out of the system heap,
// created on first use and shared through the boot registry.
KZHEAPINTERFACE* KZDebugHeap_Get();
