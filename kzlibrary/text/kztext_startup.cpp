// The text module's global objects, built during static initialisation in
// this order: the localisation module (whose init function joins the init
// list at priority 0) and the global UI text.
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kztext.h"

KZUITEXT* KZUIText_GetGlobal() {
    static KZUITEXT text;
    return &text;
}

namespace {
[[maybe_unused]] KZLOCALIZE* const g_localize = KZLocalize_Get();
[[maybe_unused]] KZUITEXT* const g_ui_text = KZUIText_GetGlobal();
}  // namespace
