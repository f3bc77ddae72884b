// What loading a franchise save asks of the franchise: its session type,
// its start-up steps and its clean-up when the load is refused.
#pragma once

#include <cstdint>

uint32_t Franchise_GetSessionType();
void Franchise_PrepareFrontOffice();
void Franchise_StartFrontOffice();
void Franchise_PrepareForPlay();
void Franchise_CloseMenus(int32_t a, int32_t b);
void Franchise_ReleaseData();
