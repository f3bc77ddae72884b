// The uniform photos of team select: one small package per uniform, loaded on
// demand into two slots (one per side). A screen asks every frame; the first
// ask starts the load, later asks get nothing until the photo is there, and
// asking a slot for another uniform first gives up the package it holds.
// Only one load runs at a time so the two sides never race for the loader.
#pragma once

#include <cstdint>

class KZSTATICCONTEXT;
struct UNIFORMDATA;

constexpr int32_t UNIFORM_PHOTO_SLOT_COUNT = 2;
// The resource type of the photo inside a uniform package.
constexpr uint32_t UNIFORM_PHOTO_RESOURCE_TYPE = 0x5C369069u;  // "TXTR"

struct UniformPhotoSlot {
    KZSTATICCONTEXT* context;  // the package's context (owned), null when empty
    int32_t ready;             // the load finished without error
    void* photo;               // the texture found in the package, or null
    int32_t release;           // the next frame update gives the package up
    const UNIFORMDATA* owner;  // the uniform whose photo the slot holds
};

// The photo of the uniform for a side's slot (0 or 1); null for a null
// uniform, another index, or while the photo is not there yet.
void* Uniform_GetSwatchTexture(const UNIFORMDATA* uniform, int32_t slot);
void* UniformPhoto_Request(int32_t slot, const UNIFORMDATA* uniform);
// Once per main-loop frame: gives up the packages whose slots asked to.
void UniformPhoto_Update();
// The team-select screen closes: both slots are emptied at once.
void UniformPhoto_ReleaseAll();

// The package of a uniform number ("uniform_r007_1.iff") and the name of the
// context it is loaded into; both answer the text's length.
int32_t UniformPhoto_FormatFileName(uint32_t uniform_number, char* buffer, int32_t capacity);
int32_t UniformPhoto_FormatContextName(const char* file_name, char* buffer, int32_t capacity);

// Inspection (tests, debug screens): a slot's state; null for another index.
const UniformPhotoSlot* UniformPhoto_GetSlot(int32_t slot);
bool UniformPhoto_IsLoading();
