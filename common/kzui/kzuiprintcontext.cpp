#include "common/kzui/kzuiprintcontext.h"

KZUI_PRINT_CONTEXT* KZUI_PrintContext() {
    static KZUI_PRINT_CONTEXT context;
    return &context;
}
