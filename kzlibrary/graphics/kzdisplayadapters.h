// The adapter table: graphics adapters, their outputs (monitors) and display
// modes, the adapter choice by vendor and the mode lookups of the start-up.
#pragma once

#include <cstdint>
#include <vector>

#include "kzlibrary/core/kztypes.h"

struct KZSCREEN_SETTINGS;

constexpr int KZSCREEN_MAX_RATES = 8;

// One size with up to eight refresh rates, highest first once sorted.
struct KZSCREEN_DISPLAY_MODE {
    int32_t width;
    uint32_t height;
    int32_t rate_count;
    float rates[KZSCREEN_MAX_RATES];
};

struct KZSCREEN_OUTPUT {
    int32_t x, y, width, height;  // desktop rectangle
    float refresh_rate;           // Hz
    std::vector<KZSCREEN_DISPLAY_MODE> modes;

    // Adds a listed mode's rate to the entry of its size: a rate within
    // 1.1920929e-7 of one already there, or a ninth rate, is dropped; a new
    // size makes a new entry. Modes of size 0 are ignored.
    void AddModeRate(int32_t mode_width, uint32_t mode_height, float rate);
    // Sorts every mode's rates from highest to lowest.
    void SortRates();
    // The index of the mode nearest the size (see the .cpp); the last index
    // when none qualifies, 0 without modes. With fit_aspect the size is first
    // fitted to the output; the fitted size is written back.
    int FindMode(int32_t* width, int32_t* height, bool fit_aspect, bool allow_larger) const;
};

struct KZSCREEN_ADAPTER {
    kzwchar description[128];
    uint64_t dedicated_video_memory;
    uint64_t dedicated_system_memory;
    uint64_t shared_system_memory;
    uint32_t vendor_id;
    uint32_t device_id;
    uint32_t subsystem_id;
    uint32_t revision;
    std::vector<KZSCREEN_OUTPUT> outputs;
};

// PCI vendors the adapter choice knows.
constexpr uint32_t KZSCREEN_VENDOR_NVIDIA = 0x10de;
bool KZScreen_IsAmdVendor(uint32_t vendor);
bool KZScreen_IsIntelVendor(uint32_t vendor);

// The adapter table of the process.
std::vector<KZSCREEN_ADAPTER>& KZScreen_GetAdapters();
int KZScreen_GetAdapterCount();
// Replaces the table when the new one differs (descriptions, outputs, modes);
// answers whether it changed.
bool KZScreen_InstallAdapters(std::vector<KZSCREEN_ADAPTER> adapters);
// Rebuilds the table from the window system's displays: one adapter (the GL
// renderer, described by the caller) whose outputs are the displays.
bool KZScreen_RefreshAdapters(const kzwchar* description, uint64_t video_memory, uint32_t vendor_id);

// The entry the adapter index names, else null.
KZSCREEN_ADAPTER* KZScreen_GetAdapterAt(uint32_t index);
KZSCREEN_ADAPTER* KZScreen_GetCurrentAdapter();
// The entry and output of an adapter and monitor index; an index out of range
// falls back to the first; null without entries.
KZSCREEN_ADAPTER* KZScreen_FindAdapter(int32_t adapter);
KZSCREEN_OUTPUT* KZScreen_FindOutput(int32_t adapter, int32_t monitor);

// The adapter the start-up prefers: the first NVIDIA, else the first AMD, else
// the first of another vendor, else the first Intel; 0 without adapters.
uint32_t KZScreen_ChooseAdapter(const std::vector<KZSCREEN_ADAPTER>& adapters);

// In windowed mode the settings' position stands when the window overlaps an
// output by more than the frame allowance (3 pixels at the sides, 25 at the
// top); otherwise it is cleared and the window centred on its output.
void KZScreen_PlaceWindowedPosition(KZSCREEN_SETTINGS* settings, const KZSCREEN_ADAPTER& adapter);
// The outer position that centres a window of the settings' size on the output.
void KZScreen_CentredWindowPosition(const KZSCREEN_SETTINGS& settings, const KZSCREEN_OUTPUT& output, int32_t* x,
                                    int32_t* y);

// Processor check: SSE (EDX bit 25), SSE2 (EDX bit 26) and SSE3 (ECX bit 0) of
// CPUID leaf 1.
bool KZScreen_HasSSE3(uint32_t ecx, uint32_t edx);
bool KZScreen_ProcessorHasSSE3();
