// Multi-actor records for kz_animgen: a "multi" line names its participants'
// clips (parts=a,b) and where each starts against the first (atN=x,z,degrees).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "animgen_clips.h"

// The record item of a multi line, through the animation module's writer,
// checked and relocated the way the loader does it.
bool AnimGen_BuildMulti(const ANIMGEN_CLIP& clip, const std::map<std::string, const ANIMGEN_CLIP*>& by_name,
                        std::vector<uint8_t>* out, std::string* error);
