// The career mode's part of the full world's frame.
#pragma once

void CareerMode_UpdateGameProgress(float step);
