// The game executable's entry: runs the init list once and, until the main
// loop exists, leaves cleanly.
#include "kzlibrary/core/kzlibrary_lists.h"

int main() {
    KZLibrary_RunInitFunctions(KZLibrary_GetRecord());
    return 0;
}
