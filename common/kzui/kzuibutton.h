// Buttons: siblings under one parent of which one is highlighted at a time.
// Each button finds its neighbours up, down, left and right (named in its
// values, else by geometry within a cone), turns presses into events posted
// to itself and hands the highlight on as the menu directions arrive.
#pragma once

#include "common/kzui/kzuiwidget.h"

class KZUIWIDGET_BUTTON final : public KZUIWIDGET {
    KZ_CLASS("KZUIWIDGET_BUTTON", KZUIWIDGET)

    enum DIRECTION { UP, DOWN, LEFT, RIGHT, DIRECTIONS };

    void Attach(KZUI* ui, KZUIELEMENT* element) override;
    int HandleEvent(KZUI* ui, KZUIELEMENT* element, string_crc event) override;
    void PointerOver(KZUI* ui, KZUIELEMENT* element, KZUIELEMENT* item, KZUIELEMENT* under) override;

    int32_t highlighted = 0;
    int32_t click_only = 0;
    uint32_t controller_mask = 0;
    KZUIELEMENT* neighbours[DIRECTIONS] = {};
    KZUIELEMENT* focus_targets[DIRECTIONS] = {};

private:
    void FindNeighbours(KZUIELEMENT* element);
    int Move(KZUI* ui, KZUIELEMENT* element, DIRECTION direction);
    void SetHighlight(KZUI* ui, KZUIELEMENT* element, int32_t on);
};

// The cosine of a cone angle in degrees, taken through the 16-bit angle unit
// (65536 a turn) the way the buttons measure their search cone.
float KZUIButton_ConeCosine(float degrees);
