// The special events' and practice modes' parts of the full world's frame.
#pragma once

void SpecialEvent_PrepareArena();
void SpecialEvent_UpdateAnnouncer(float step);
void SpecialEvent_UpdateContest(float step);
void Tutorial_UpdateVisualCues();
void Tutorial_UpdateDrillManager();
void CareerStretch_UpdateStats(float step);
void Shootaround_Update(float step);
