// The loading animations publish no values to layouts yet: their database
// answers no key.
#include "common/gameloader/loadinganimationmanager.h"
#include "common/kzui/kzuivalue.h"

KZUIDATABASE* LoadingAnimationManager_GetDatabase() {
    static KZUIDATABASE database;
    return &database;
}
