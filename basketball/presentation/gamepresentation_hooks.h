// The game presentation's part of the full world's frame.
#pragma once

void GamePresentation_UpdateOverlayRequest(float step);
