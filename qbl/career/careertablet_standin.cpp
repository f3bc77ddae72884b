// The career tablet is not built yet: its database answers no key.
#include "qbl/career/careertablet.h"

#include "common/kzui/kzuivalue.h"

KZUIDATABASE* CareerTablet_GetDatabase() {
    static KZUIDATABASE database;
    return &database;
}
