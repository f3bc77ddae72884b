#include "common/kzui/kzuibutton.h"

#include <cfloat>
#include <cmath>

#include "common/kzui/kzui.h"

namespace {

constexpr string_crc kButton = KZStringCrcConst("Button");
constexpr string_crc kInFocus = KZStringCrcConst("InFocus");
constexpr string_crc kNavigation = 0xfee26690u;
constexpr string_crc kHighlighted = KZStringCrcConst("Highlighted");
constexpr string_crc kCone = 0xaa54e434u;
constexpr string_crc kClickOnly = 0x7fd0ce95u;
constexpr string_crc kBackHandled = 0x5d3be6b3u;
constexpr string_crc kPressResult = 0x7027ccb4u;
constexpr string_crc kDisabled = KZStringCrcConst("Disabled");
constexpr string_crc kDirectionKeys[] = {KZStringCrcConst("Up"), KZStringCrcConst("Down"), KZStringCrcConst("Left"),
                                         KZStringCrcConst("Right")};
constexpr string_crc kFocusKeys[] = {0xb7a5967bu, 0xa1d544cfu, 0xc74d339cu, 0x0ea769c5u};
constexpr string_crc kNoNeighbourEvents[] = {KZStringCrcConst("ButtonUp"), KZStringCrcConst("ButtonDown"),
                                             KZStringCrcConst("ButtonLeft"), KZStringCrcConst("ButtonRight")};
constexpr string_crc kMenuDirections[] = {KZStringCrcConst("Menu_Up"), KZStringCrcConst("Menu_Down"),
                                          KZStringCrcConst("Menu_Left"), KZStringCrcConst("Menu_Right")};
constexpr string_crc kPrimarySelect = 0x1b8b7ce4u;
constexpr string_crc kSecondarySelect = 0x74ff96bdu;
constexpr string_crc kMenuBack = KZStringCrcConst("Menu_Back");
constexpr string_crc kButtonPressed = KZStringCrcConst("ButtonPressed");
constexpr string_crc kSecondPress = 0x9e2863a0u;
constexpr string_crc kBeforeBack = 0xf22c6c48u;
constexpr string_crc kButtonBack = KZStringCrcConst("ButtonBack");
constexpr string_crc kButtonHighlight = KZStringCrcConst("ButtonHighlight");
constexpr string_crc kButtonUnhighlight = KZStringCrcConst("ButtonUnhighlight");
constexpr string_crc kButtonHighlighted = KZStringCrcConst("ButtonHighlighted");
constexpr string_crc kButtonUnhighlighted = KZStringCrcConst("ButtonUnhighlighted");
constexpr string_crc kButtonReset = KZStringCrcConst("ButtonReset");
constexpr string_crc kButtonReinit = KZStringCrcConst("ButtonReinit");
constexpr string_crc kButtonRefresh = KZStringCrcConst("ButtonRefresh");
constexpr string_crc kFocus = KZStringCrcConst("Focus");
constexpr string_crc kBlur = KZStringCrcConst("Blur");
constexpr string_crc kList = KZStringCrcConst("List");
constexpr string_crc kListHighlight = 0x43c62ccbu;

// "Position" plus "Offset" per axis.
void PositionOf(KZUIELEMENT* e, float out[3]) {
    static constexpr string_crc kPosition[] = {KZStringCrcConst("Position.x"), KZStringCrcConst("Position.y"),
                                               KZStringCrcConst("Position.z")};
    static constexpr string_crc kOffset[] = {KZStringCrcConst("Offset.x"), KZStringCrcConst("Offset.y"),
                                             KZStringCrcConst("Offset.z")};
    for (int i = 0; i < 3; ++i)
        out[i] = e->values ? e->values->GetFloatOr(kPosition[i], 0.0f) + e->values->GetFloatOr(kOffset[i], 0.0f) : 0.0f;
}

bool IsButton(KZUIELEMENT* e) {
    return e->HasWidget() && static_cast<KZUIWIDGET*>(e->extension)->type_hash == kButton;
}

KZUIELEMENT* TopOf(KZUIELEMENT* e) {
    KZUIELEMENT* top = e->GetTopmostRoot();
    return top ? top : e;
}

// An element of the name anywhere in the tree of e's topmost ancestor.
KZUIELEMENT* FindInTree(KZUIELEMENT* e, string_crc name) {
    KZUIELEMENT* top = TopOf(e);
    return top->name == name || top->base_name == name ? top : top->FindChildByAnyName(name);
}

}  // namespace

float KZUIButton_ConeCosine(float degrees) {
    const double units = std::round(static_cast<double>(degrees) / 360.0 * 65536.0);
    return static_cast<float>(std::cos(units * 2.0 * M_PI / 65536.0));
}

void KZUIWIDGET_BUTTON::FindNeighbours(KZUIELEMENT* element) {
    const float cone = KZUIButton_ConeCosine(element->values->GetFloatOr(kCone, 30.0f));
    float here[3];
    PositionOf(element, here);
    float best[DIRECTIONS];
    for (int d = 0; d < DIRECTIONS; ++d) {
        neighbours[d] = nullptr;
        best[d] = FLT_MAX;
        string_crc named = 0;
        if (!element->values->GetStringCrc(kDirectionKeys[d], &named)) continue;
        if (named == kDisabled) {
            best[d] = 0.0f;
        } else if (KZUIELEMENT* found = FindInTree(element, named)) {
            neighbours[d] = found;
            best[d] = 0.0f;
        }
    }
    for (int d = 0; d < DIRECTIONS; ++d) {
        string_crc target = 0;
        focus_targets[d] = element->values->GetStringCrc(kFocusKeys[d], &target) && target ? FindInTree(element, target)
                                                                                          : nullptr;
    }
    if (!element->parent) return;
    for (KZUIELEMENT* sibling = element->parent->first_child; sibling; sibling = sibling->next) {
        if (sibling == element || !IsButton(sibling) || KZUIElement_GetInt(sibling, KZUI_KEY_VISIBLE, 1) == 0 ||
            KZUIElement_GetInt(sibling, kClickOnly, 0) != 0)
            continue;
        float there[3];
        PositionOf(sibling, there);
        const float v[3] = {there[0] - here[0], there[1] - here[1], there[2] - here[2]};
        const float distance = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
        if (distance == 0.0f) continue;
        const float x = v[0] / distance, y = v[1] / distance;
        // Each sibling lands in at most one direction, tried up, down, left, right.
        const float facing[DIRECTIONS] = {y, -y, -x, x};
        for (int d = 0; d < DIRECTIONS; ++d) {
            if (facing[d] <= cone) continue;
            if (distance < best[d]) {
                best[d] = distance;
                neighbours[d] = sibling;
            }
            break;
        }
    }
}

void KZUIWIDGET_BUTTON::Attach(KZUI*, KZUIELEMENT* element) {
    if (!element->parent || !element->values) return;
    click_only = KZUIElement_GetInt(element, kClickOnly, 0);
    highlighted = 0;
    FindNeighbours(element);
    KZUIVALUE stored;
    if (!element->values->GetValue(kHighlighted, &stored))
        element->values->SetValue(kHighlighted, KZUIVALUE::Int(0));
    else
        highlighted = stored.GetInt(element->values);
    controller_mask = 0x7FFFFFFFu;
}

void KZUIWIDGET_BUTTON::SetHighlight(KZUI* ui, KZUIELEMENT* element, int32_t on) {
    highlighted = on;
    element->values->SetValue(kHighlighted, KZUIVALUE::Int(on));
    ui->SendEventToElement(element->name, on ? kButtonHighlighted : kButtonUnhighlighted);
}

int KZUIWIDGET_BUTTON::Move(KZUI* ui, KZUIELEMENT* element, DIRECTION direction) {
    if (!KZUIElement_GetInt(element, kInFocus, 1) || !KZUIElement_GetInt(element, kNavigation, 1) || !highlighted) return 0;
    if (KZUIELEMENT* neighbour = neighbours[direction]) {
        if (!KZUIElement_GetInt(neighbour, kInFocus, 1) || !KZUIElement_GetInt(neighbour, KZUI_KEY_VISIBLE, 1)) return 0;
        ui->SendEventToElement(neighbour->name, kButtonHighlight);
        highlighted = 0;
        element->values->SetValue(kHighlighted, KZUIVALUE::Int(0));
        ui->SendEventToElement(element->name, kButtonUnhighlighted);
        return 1;
    }
    ui->SendEventToElement(element->name, kNoNeighbourEvents[direction]);
    if (KZUIELEMENT* target = focus_targets[direction]) {
        // Hands the focus to a button or a list of another group.
        const string_crc type = target->GetWidgetType();
        if (type == kButton || type == kList) {
            ui->PostEvent(target->name, kFocus);
            ui->PostEvent(target->name, type == kButton ? kButtonHighlight : kListHighlight);
            ui->SendEventToElement(element->name, kButtonUnhighlight);
        }
    }
    return 0;
}

int KZUIWIDGET_BUTTON::HandleEvent(KZUI* ui, KZUIELEMENT* element, string_crc event) {
    if (!element->values) return 0;
    KZUIDATABASE* db = element->values;
    const int32_t in_focus = KZUIElement_GetInt(element, kInFocus, 1);
    const int32_t visible = KZUIElement_GetInt(element, KZUI_KEY_VISIBLE, 1);
    const int32_t result = KZUIElement_GetInt(element, kPressResult, 1);
    const bool live = in_focus && highlighted && visible;
    if (event == kPrimarySelect || event == kSecondarySelect) {
        if (!live) return 0;
        ui->PostEvent(element->name, event == kPrimarySelect ? kButtonPressed : kSecondPress);
        return result;
    }
    if (event == kMenuBack) {
        if (!live || !KZUIElement_GetInt(element, kBackHandled, 0)) return 0;
        ui->SendEventToElement(element->name, kBeforeBack);
        ui->PostEvent(element->name, kButtonBack);
        return result;
    }
    if (event == kButtonHighlight) {
        if (!in_focus) return 0;
        if (!highlighted) SetHighlight(ui, element, 1);
        return 1;
    }
    if (event == kButtonUnhighlight) {
        if (!in_focus) return 0;
        if (highlighted) SetHighlight(ui, element, 0);
        return 1;
    }
    if (event == kButtonReset) {
        if (highlighted) SetHighlight(ui, element, 0);
        return 0;
    }
    if (event == KZUI_EVENT_INIT) {
        highlighted = 0;
        ui->PostEvent(element->name, kButtonRefresh);
        return 0;
    }
    if (event == kButtonReinit || event == kButtonRefresh) {
        const int32_t kept = highlighted;
        Attach(ui, element);
        if (event == kButtonRefresh) {
            highlighted = kept;
            db->SetValue(kHighlighted, KZUIVALUE::Int(kept));
            ui->SendEventToElement(element->name, kept ? kButtonHighlighted : kButtonUnhighlighted);
        }
        return 0;
    }
    if (event == kFocus || event == kBlur) {
        if ((event == kFocus) != (in_focus != 0)) db->SetValue(kInFocus, KZUIVALUE::Int(event == kFocus ? 1 : 0));
        return 0;
    }
    for (int d = 0; d < DIRECTIONS; ++d)
        if (event == kMenuDirections[d]) return Move(ui, element, static_cast<DIRECTION>(d));
    return 0;
}

void KZUIWIDGET_BUTTON::PointerOver(KZUI* ui, KZUIELEMENT* element, KZUIELEMENT*, KZUIELEMENT*) {
    if (!KZUIElement_GetInt(element, kInFocus, 1) || highlighted || click_only) return;
    if (element->parent)
        for (KZUIELEMENT* sibling = element->parent->first_child; sibling; sibling = sibling->next)
            if (sibling != element && IsButton(sibling) && KZUIElement_GetInt(sibling, kHighlighted, 0))
                ui->SendEventToElement(sibling->name, kButtonUnhighlight);
    ui->SendEventToElement(element->name, kButtonHighlight);
}
