#include "kzlibrary/zip/kzembeddedpackage.h"

#include <cstring>

namespace {

// Constant-initialised, so registrations from any static initialiser find it
// ready.
KZEMBEDDED_PACKAGE* g_first = nullptr;

}  // namespace

bool KZEmbeddedPackage_Register(KZEMBEDDED_PACKAGE* package) {
    if (!package || !package->name) return false;
    for (KZEMBEDDED_PACKAGE* known = g_first; known; known = known->next)
        if (known == package) return true;
    // Appended, so the first of two equal names stays the one found.
    KZEMBEDDED_PACKAGE** tail = &g_first;
    while (*tail) tail = &(*tail)->next;
    package->next = nullptr;
    *tail = package;
    return true;
}

const KZEMBEDDED_PACKAGE* KZEmbeddedPackage_Find(const char* name) {
    if (!name) return nullptr;
    for (const KZEMBEDDED_PACKAGE* package = g_first; package; package = package->next)
        if (std::strcmp(package->name, name) == 0) return package;
    return nullptr;
}
