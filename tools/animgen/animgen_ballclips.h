// Ball-handling clips and animation graphs for kz_animgen. A ball clip is a
// gait or idle clip that carries the ball: a "ball" track on the dribbling
// hand and the ball tokens (hand 18/19/20, release 21, catch 47). A graph
// line names its slots and links; each link fires at the bounce windows
// (the catches) of the slot it leaves.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "animgen_clips.h"

bool AnimGen_IsBallKind(const std::string& kind);
// The record description of a dribble, crossover, hold or pair loop clip.
bool AnimGen_BuildBallClip(const ANIMGEN_CLIP& clip, ANM_CLIP_SOURCE* out, std::string* error);
// The stored graph a "graph" line describes; every slot must name a clip of
// the set.
bool AnimGen_BuildGraph(const ANIMGEN_CLIP& graph, const std::map<std::string, const ANIMGEN_CLIP*>& clips,
                        std::vector<uint8_t>* out, std::string* error);
