// Texture format names as dumps and the scene viewer show them, and the
// comma-separated dump line of one texture.
#pragma once

#include "kzlibrary/core/kztypes.h"

class KZSTRINGBUFFER;
class KZTEXTCACHE;

// The name table: 121 format names under their own numbers, then 42 older
// names standing for the formats they mean.
constexpr uint32_t KZTEXTURE_FORMAT_NAME_COUNT = 163;
struct KZTEXTURE_FORMAT_NAME {
    const char* name;
    uint32_t format;
};
const KZTEXTURE_FORMAT_NAME& KZTexture_GetFormatNameEntry(uint32_t index);

// The first name in table order for a format number: "UNKNOWN" (narrow, for
// dumps) or "CUSTOM" (wide, for the viewer) when none.
const char* KZTexture_GetFormatName(uint32_t format);
const kzwchar* KZTexture_GetFormatNameWide(uint32_t format);
// The format a name stands for (current or older name, exact spelling); -1 when none.
int32_t KZTexture_FindFormatByName(const char* name);

// What the dump line shows of a texture; the texture itself fills it.
struct KZTEXTURE_DUMP_INFO {
    uint64_t total_size;
    string_crc name;
    uint32_t format;
    uint32_t width;
    uint32_t height;
    uint32_t depth;
    uint32_t array_size;
    uint32_t mip_count;
    bool bound;  // a sampler binding references it
};

// Appends "\n,,size,name,format,width,height,depth,array size,mips,BOUND"
// (or UNBOUND); the name's text comes from the text cache (null: the
// process's cache), which writes unknown hashes as numbers. Returns the characters appended.
int32_t KZTexture_DumpLine(const KZTEXTURE_DUMP_INFO& texture, KZSTRINGBUFFER* dump, KZTEXTCACHE* names);
