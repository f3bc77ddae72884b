// The engine core's own feature codes. The event and telemetry logs take
// their values over once those modules exist; until then the values only sit
// in the list for readers. The reporter keeps its own beside its code.
#include "kzlibrary/featurecode/kzfeaturecode.h"

#define KZ_FEATURECODE(NAME, CONSTRUCT, DEFAULT)                                                \
    class KZFEATURECODE_##NAME : public KZFEATURECODE_INSTANCE {                                \
        KZ_CLASS("KZFEATURECODE_" #NAME, KZFEATURECODE_INSTANCE)                                \
        KZFEATURECODE_##NAME() { CONSTRUCT(KZStringCrcConst(#NAME), DEFAULT); }                 \
    };                                                                                          \
    static KZFEATURECODE_##NAME g_featurecode_##NAME

KZ_FEATURECODE(KZEVENT_ENABLED, ConstructBool, 1);
KZ_FEATURECODE(KZEVENT_INCLUDE, ConstructInt32, 0);
KZ_FEATURECODE(KZEVENT_EXCLUDE, ConstructInt32, 0);
KZ_FEATURECODE(KZTELEMETRY_ENABLED, ConstructBool, 1);
KZ_FEATURECODE(KZTELEMETRY_INCLUDE, ConstructInt32, 0);
KZ_FEATURECODE(KZTELEMETRY_EXCLUDE, ConstructInt32, 0);
