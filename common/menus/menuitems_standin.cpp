#include "common/menus/menuitems.h"

#include "common/menus/menustack.h"

// Item menus are not built yet: their callback handles input like any menu,
// and closing the levels forgets the item stack above restricted mode's base.
int MenuItems_Callback(MENUKIT_MENU_STACK* stack, int32_t event, MENUKIT_MENU* menu) {
    return Menu_StandardCallback(stack, event, menu);
}

void MenuItems_CloseAllLevels(MENUKIT_MENU_STACK* stack) {
    if (stack && stack->item_depth > stack->item_base) stack->item_depth = stack->item_base;
}
