// The clip generator behind kz_animgen: parses the clip descriptions and
// builds each clip's record description for the player skeleton.
#pragma once

#include <map>
#include <string>
#include <vector>

#include <cstdint>

#include "common/ai/anm_writer.h"
#include "kzlibrary/core/kzcrc.h"

struct ANIMGEN_CLIP {
    std::string name;
    std::string kind;
    std::map<std::string, std::string> keys;
    int line = 0;
    float Get(const std::string& key, float fallback) const;
};

// The name hash of a clip as the packager writes it: a name written as
// 0x... is the hash itself (clips the game looks up by hash alone).
string_crc AnimGen_NameHash(const std::string& name);
// One description a line; false with the line's number on a malformed one.
bool AnimGen_Parse(const std::string& text, std::vector<ANIMGEN_CLIP>* clips, std::string* error);
// The record description of a clip; a mirror needs the clip it mirrors.
bool AnimGen_Build(const ANIMGEN_CLIP& clip, const ANIMGEN_CLIP* mirrored_source, ANM_CLIP_SOURCE* out,
                   std::string* error);
// The package-level checks: names unique, mirrors name a generated clip,
// the neutral idle has the lowest name hash.
bool AnimGen_CheckSet(const std::vector<ANIMGEN_CLIP>& clips, std::string* error);
// The stored layup table a "table" line describes: the header and one
// 112-byte entry per named clip, angles left 0 to be computed.
bool AnimGen_BuildTable(const ANIMGEN_CLIP& clip, std::vector<uint8_t>* out);
