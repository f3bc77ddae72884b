// The career tablet's UI database, which career layouts reach through the
// game-mode database.
#pragma once

class KZUIDATABASE;

KZUIDATABASE* CareerTablet_GetDatabase();
