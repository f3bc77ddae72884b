// The motion description behind "motion.iff": models, node lists, nodes and
// their candidate trees, one statement a line. Parsed into the locomotion
// module's writer description.
#pragma once

#include <set>
#include <string>

#include "basketball/ai/mvs_motion_writer.h"

// false with the line's number on a malformed statement.
bool AnimGenMotion_Parse(const std::string& text, MVS_MOTION_SOURCE* out, std::set<std::string>* clip_names,
                         std::string* error);
