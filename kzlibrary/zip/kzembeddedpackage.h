// Packages carried inside the program: ZIP archives (or single files) turned
// into byte arrays at build time by kz_embed. Each generated source registers
// its package here while static objects are made, so engine code finds a
// package by name without naming the generated symbol (the tools that make
// the packages link the engine without them).
#pragma once

#include <cstdint>

#include "kzlibrary/core/kztypes.h"

struct KZEMBEDDED_PACKAGE {
    const char* name;
    const unsigned char* data;
    uint32_t size;
    // Where the package was registered: the generated source's name hash and
    // line, reported with anything built from the package.
    string_crc source_hash;
    int32_t line;
    KZEMBEDDED_PACKAGE* next;
};

// Links a package into the list; a second package of the same name is kept
// but never found. Meant for static initialisation (no lock).
bool KZEmbeddedPackage_Register(KZEMBEDDED_PACKAGE* package);
// The package of that name, or null (also for a null name).
const KZEMBEDDED_PACKAGE* KZEmbeddedPackage_Find(const char* name);
