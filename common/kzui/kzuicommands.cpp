// The action interpreter: runs the small data-driven commands an element
// holds for an event (set a value, send or post an event, push a layout,
// call a script...). Whether the event counts as handled is decided by the
// delivery, so a run always answers 0.
#include "common/kzui/kzscripthost.h"
#include "common/kzui/kzui.h"
#include "common/kzui/kzuielementresource.h"
#include "kzlibrary/effect/kzeffecthandle.h"
#include "kzlibrary/scene/kzscene.h"
#include "kzlibrary/scene/kzscenematerial.h"

namespace {

constexpr string_crc kThis = KZStringCrcConst("THIS");
constexpr string_crc kParent = KZStringCrcConst("PARENT");
constexpr string_crc kDisableEvents = KZStringCrcConst("DisableEvents");
constexpr string_crc kCommandResource = KZStringCrcConst("Resource");
// The field-list tag a texture name carries (not the operand type "STRING_CRC").
constexpr string_crc kFieldListCrcTag = KZStringCrcConst("STRINGCRC");

enum OPCODE {
    CLEAR_VALUES = 0,
    SET_VALUE = 1,
    INCREMENT_VALUE = 2,
    DECREMENT_VALUE = 3,
    POST_EVENT = 4,
    SEND_EVENT = 5,
    PUSH_LAYOUT = 6,
    POP_ROOT = 8,
    REPLACE_ROOT = 10,
    GAME_EVENT = 11,
    SELECT_BINDING = 12,
    SET_BINDING_FLOAT = 13,
    SET_BINDING_TEXTURE = 14,
    SEND_TO_CHILDREN = 15,
    SEND_TO_NEXT = 16,
    SEND_TO_PREVIOUS = 17,
    POST_TO_DESCENDANTS = 18,
    POST_TO_NEXT = 19,
    POST_TO_PREVIOUS = 20,
    SET_CHILD_VALUE = 21,
    SET_BINDING_COLOUR = 22,
    SEND_TO_PARENT = 23,
    SEND_TO_CHILD = 25,
    POST_TO_CHILD = 26,
    CALL_SCRIPT = 27,
    CALL_SCRIPT_ALSO = 28,
    POST_DELAYED = 30,
};

// One run of a list for one element.
class RUN {
public:
    RUN(KZUI* ui, KZUIELEMENT* element) : ui_(ui), element_(element) {}

    void Execute(const KZUI_COMMAND* command) {
        switch (command->Opcode()) {
            case CLEAR_VALUES: element_->values->Clear(); break;
            case SET_VALUE: SetValue(element_, command, 0); break;
            case INCREMENT_VALUE: Step(command, 1); break;
            case DECREMENT_VALUE: Step(command, -1); break;
            case POST_EVENT: PostEvent(command); break;
            case SEND_EVENT: SendEvent(command); break;
            case PUSH_LAYOUT: PushLayout(command); break;
            case POP_ROOT: ui_->QueueRemoveRoot(Root()); break;
            case REPLACE_ROOT: ReplaceRoot(command); break;
            case GAME_EVENT: GameEvent(command); break;
            case SEND_TO_CHILDREN: {
                string_crc event = 0;
                if (Crc(command, 0, &event) && event) ui_->SendEventToChildElements(element_, 0, event);
                break;
            }
            case SEND_TO_NEXT: ToSibling(command, true, true); break;
            case SEND_TO_PREVIOUS: ToSibling(command, false, true); break;
            case POST_TO_DESCENDANTS: {
                string_crc event = 0;
                if (Crc(command, 0, &event) && event) ui_->PostEventToDescendants(element_, event);
                break;
            }
            case POST_TO_NEXT: ToSibling(command, true, false); break;
            case POST_TO_PREVIOUS: ToSibling(command, false, false); break;
            case SET_CHILD_VALUE: {
                string_crc child_name = 0;
                if (!Crc(command, 0, &child_name)) break;
                if (KZUIELEMENT* child = element_->FindChild(child_name)) SetValue(child, command, 1);
                break;
            }
            case SEND_TO_PARENT: {
                string_crc event = 0;
                if (Crc(command, 0, &event) && event && element_->parent) ui_->SendEvent(element_->parent, event);
                break;
            }
            case SEND_TO_CHILD:
            case POST_TO_CHILD: ToChild(command, command->Opcode() == SEND_TO_CHILD); break;
            case SELECT_BINDING: SelectBinding(command); break;
            case SET_BINDING_FLOAT: SetBindingFloat(command); break;
            case SET_BINDING_TEXTURE: SetBindingTexture(command); break;
            case SET_BINDING_COLOUR: SetBindingColour(command); break;
            case CALL_SCRIPT:
            case CALL_SCRIPT_ALSO: CallScript(command); break;
            case POST_DELAYED: PostDelayed(command); break;
            default: break;  // the other opcodes do nothing here
        }
    }

private:
    bool Fetch(const KZUI_COMMAND* command, int index, KZUIVALUE* out) const {
        return index < command->ArgumentCount() && command->GetArgument(index, out, element_->values);
    }
    bool Crc(const KZUI_COMMAND* command, int index, string_crc* out) const {
        KZUIVALUE value;
        if (!Fetch(command, index, &value)) return false;
        *out = value.GetStringCrc();
        return true;
    }
    KZUIELEMENT* Root() const {
        KZUIELEMENT* top = element_->GetTopmostRoot();
        return top ? top : element_;
    }

    // Stores argument key_index + 1 exactly as written (an expression stays
    // unevaluated) under the key argument key_index.
    void SetValue(KZUIELEMENT* target, const KZUI_COMMAND* command, int key_index) const {
        string_crc key = 0;
        if (command->ArgumentCount() < key_index + 2 || !Crc(command, key_index, &key) || !target->values) return;
        target->values->SetValue(key, command->Argument(key_index + 1));
    }

    void Step(const KZUI_COMMAND* command, int delta) const {
        string_crc key = 0;
        KZUIVALUE value;
        if (!Crc(command, 0, &key) || !element_->values->GetValue(key, &value)) return;
        if (value.type == KZUIVALUE_FLOAT)
            value.payload.f += static_cast<float>(delta);
        else if (value.type == KZUIVALUE_INT)
            value.payload.i = static_cast<int32_t>(static_cast<uint32_t>(value.payload.i) + static_cast<uint32_t>(delta));
        element_->values->SetValue(key, value);
    }

    void PostEvent(const KZUI_COMMAND* command) const {
        string_crc target = 0, event = 0;
        if (!Crc(command, 0, &target) || !Crc(command, 1, &event) || !event) return;
        if (target == kThis)
            target = element_->name;
        else if (target == kParent && element_->parent)
            target = element_->parent->name;
        ui_->PostEvent(target, event);
    }

    void SendEvent(const KZUI_COMMAND* command) const {
        string_crc target = 0, event = 0;
        if (!Crc(command, 0, &target) || !Crc(command, 1, &event) || !event) return;
        if (target == kThis || target == element_->name)
            ui_->SendEvent(element_, event);
        else if (target == kParent && element_->parent)
            ui_->SendEvent(element_->parent, event);
        else
            ui_->SendEventToElement(target, event);
    }

    void PushLayout(const KZUI_COMMAND* command) const {
        string_crc name = 0;
        if (!Crc(command, 0, &name)) return;
        if (KZUIELEMENT* layout = KZUI_FindLayout(name)) ui_->QueuePushRoot(layout, 0, 1);
    }

    void ReplaceRoot(const KZUI_COMMAND* command) const {
        string_crc name = 0;
        if (!Crc(command, 0, &name)) return;
        KZUIELEMENT* layout = KZUI_FindLayout(name);
        if (!layout) return;
        KZUIELEMENT* root = Root();
        ui_->QueueRemoveRoot(root);
        ui_->QueuePushRoot(layout, element_->priority, 1);
    }

    void GameEvent(const KZUI_COMMAND* command) const {
        KZUIVALUE event, first, second = KZUIVALUE::Int(0);
        if (!Fetch(command, 0, &event) || !Fetch(command, 1, &first)) return;
        if (command->ArgumentCount() > 2 && !Fetch(command, 2, &second)) return;
        if (element_->values->GetIntOr(kDisableEvents, 0) != 0) return;
        ui_->SendGameEvent(event, first, second, element_);
    }

    void ToSibling(const KZUI_COMMAND* command, bool forward, bool send) const {
        string_crc event = 0;
        if (!Crc(command, 0, &event)) return;
        int32_t wrap = 0;
        KZUIVALUE wrap_value;
        if (Fetch(command, 1, &wrap_value)) wrap = wrap_value.GetInt();
        KZUIELEMENT* target = forward ? element_->next : element_->previous;
        if (!target && wrap && element_->parent) {
            target = element_->parent->first_child;
            if (!forward)
                while (target && target->next) target = target->next;
        }
        if (!target || target == element_) return;
        if (send)
            ui_->SendEvent(target, event);
        else
            ui_->PostEvent(target->name, event);
    }

    void ToChild(const KZUI_COMMAND* command, bool send) const {
        string_crc child_name = 0, event = 0;
        if (!Crc(command, 0, &child_name) || !Crc(command, 1, &event) || !event) return;
        KZUIELEMENT* child = element_->FindChild(child_name);
        if (!child) return;
        if (send)
            ui_->SendEvent(child, event);
        else
            ui_->PostEvent(child->name, event);
    }

    void CallScript(const KZUI_COMMAND* command) const {
        KZUIVALUE declaration, module;
        if (!Fetch(command, 0, &declaration) || !Fetch(command, 1, &module)) return;
        const kzwchar* declaration_text = declaration.GetString() ? declaration.GetString() : declaration.GetText();
        const kzwchar* module_text = module.GetString() ? module.GetString() : module.GetText();
        if (!declaration_text || !module_text) return;
        KZUI_CallScriptFunction(ui_, module_text, declaration_text);
    }

    void PostDelayed(const KZUI_COMMAND* command) const {
        string_crc target = 0, event = 0;
        KZUIVALUE delay;
        if (!Crc(command, 0, &target) || !Crc(command, 1, &event) || !Fetch(command, 2, &delay) || !event) return;
        if (target == kThis) {
            target = element_->name;
        } else if (target == kParent) {
            if (!element_->parent) return;
            target = element_->parent->name;
        }
        ui_->PostTimedEvent(target, event, delay.GetFloat());
    }

    // The effect binding (a material of the scene) of that name in the
    // element's "Resource" scene; null when either is missing.
    static KZEFFECT_BINDING* FindBinding(KZUIELEMENT* owner, string_crc name) {
        string_crc scene_name = 0;
        if (!owner || !owner->values || !owner->values->GetStringCrc(kCommandResource, &scene_name)) return nullptr;
        KZSCENE* scene = KZUI_FindScene(scene_name);
        KZSCENE_MATERIAL* material =
            scene ? KZSceneMaterial_Find(scene->materials, scene->material_count, name) : nullptr;
        return material ? &material->binding : nullptr;
    }

    void SelectBinding(const KZUI_COMMAND* command) {
        string_crc name = 0;
        binding_ = Crc(command, 0, &name) ? FindBinding(element_, name) : nullptr;
    }

    void SetBindingFloat(const KZUI_COMMAND* command) const {
        string_crc parameter = 0;
        KZUIVALUE value;
        if (!binding_ || !Crc(command, 0, &parameter) || !Fetch(command, 1, &value) || value.type != KZUIVALUE_FLOAT)
            return;
        KZEffectBinding_SetParameterByName(binding_, parameter, 0, 1, &value.payload.f, 1);
    }

    void SetBindingTexture(const KZUI_COMMAND* command) const {
        string_crc sampler = 0;
        KZUIVALUE value;
        if (!binding_ || !Crc(command, 0, &sampler) || !Fetch(command, 1, &value) || value.type != kFieldListCrcTag)
            return;
        KZEffectBinding_SetTextureByName(binding_, sampler, KZUI_FindTexture(value.payload.crc));
    }

    void SetBindingColour(const KZUI_COMMAND* command) const {
        string_crc name = 0, parameter = 0;
        KZUIVALUE colour;
        if (!Crc(command, 0, &name) || !Crc(command, 1, &parameter) || !Fetch(command, 2, &colour)) return;
        KZUIELEMENT* owner = element_->type == KZUI_TYPE_MATERIALCALLBACK ? element_->parent : element_;
        KZEFFECT_BINDING* binding = FindBinding(owner, name);
        if (!binding) return;
        // 0xAARRGGBB becomes one word whose bytes are R, G, B, A in memory.
        const uint32_t argb = static_cast<uint32_t>(colour.GetInt());
        const uint32_t word = ((argb >> 16) & 0xFFu) | (argb & 0xFF00u) | ((argb & 0xFFu) << 16) | (argb & 0xFF000000u);
        KZEffectBinding_SetParameterWords(binding, parameter, 0, 1, &word);
    }

    KZUI* ui_;
    KZUIELEMENT* element_;
    // Chosen by SelectBinding for the rest of this run.
    KZEFFECT_BINDING* binding_ = nullptr;
};

}  // namespace

int KZUI::RunEventCommands(const KZUI_EVENT_ENTRY* list, KZUIELEMENT* element) {
    if (!list || !element || !element->values) return 0;
    current_element = element;
    RUN run(this, element);
    const KZUI_COMMAND* command = list->commands;
    for (int32_t i = 0; i < list->CommandCount() && command; ++i, command = command->Next()) {
        current_element = element;
        run.Execute(command);
    }
    return 0;
}
