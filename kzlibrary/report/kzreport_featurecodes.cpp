// The feature codes of the report facility. Their values are copied into the
// reporter's settings whenever feature codes change (on the main thread), so
// reports raised on any thread never read the feature-code list itself.
#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/report/kzreport.h"

namespace {

KZFEATURECODES* Codes() { return KZFeatureCode_GetList(); }

}  // namespace

class KZFEATURECODE_KZREPORT_CLEAN_MODE : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZREPORT_CLEAN_MODE", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZREPORT_CLEAN_MODE() { ConstructInt32(KZREPORT_CLEAN_MODE, KZREPORT_WORD_NONE); }
    void OnValueChanged() override { KZReport_SetMode(Codes()->GetHash(KZREPORT_CLEAN_MODE)); }
};

class KZFEATURECODE_KZREPORT_DEFAULT_OFFLINE_ACTION : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZREPORT_DEFAULT_OFFLINE_ACTION", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZREPORT_DEFAULT_OFFLINE_ACTION() {
        ConstructInt32(KZREPORT_DEFAULT_OFFLINE_ACTION, KZREPORT_WORD_BREAK);
    }
    void OnValueChanged() override {
        KZReport_GetSettings()->default_offline_action = Codes()->GetHash(KZREPORT_DEFAULT_OFFLINE_ACTION);
    }
};

class KZFEATURECODE_KZREPORT_DEFAULT_COREDUMP_TYPE : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZREPORT_DEFAULT_COREDUMP_TYPE", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZREPORT_DEFAULT_COREDUMP_TYPE() {
        ConstructInt32(KZREPORT_DEFAULT_COREDUMP_TYPE, KZREPORT_WORD_MINIMAL);
    }
    void OnValueChanged() override {
        KZReport_GetSettings()->default_coredump_type = Codes()->GetHash(KZREPORT_DEFAULT_COREDUMP_TYPE);
    }
};

// Registered only: nothing reads it.
class KZFEATURECODE_KZREPORT_DEBUG_MODE : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZREPORT_DEBUG_MODE", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZREPORT_DEBUG_MODE() { ConstructInt32(KZREPORT_DEBUG_MODE, KZREPORT_WORD_NONE); }
};

class KZFEATURECODE_KZREPORT_INTERCEPT_ASSERTS : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZREPORT_INTERCEPT_ASSERTS", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZREPORT_INTERCEPT_ASSERTS() { ConstructBool(KZREPORT_INTERCEPT_ASSERTS, 0); }
    void OnValueChanged() override {
        KZReport_GetSettings()->intercept_asserts = Codes()->GetBool(KZREPORT_INTERCEPT_ASSERTS);
    }
};

// Stays false on Linux: there is no dump writer, so a true value is ignored.
class KZFEATURECODE_KZREPORT_GENERATE_COREDUMPS : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZREPORT_GENERATE_COREDUMPS", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZREPORT_GENERATE_COREDUMPS() { ConstructBool(KZREPORT_GENERATE_COREDUMPS, 0); }
};

class KZFEATURECODE_KZREPORT_MAX_WAIT_TIME : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_KZREPORT_MAX_WAIT_TIME", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_KZREPORT_MAX_WAIT_TIME() { ConstructFloat(KZREPORT_MAX_WAIT_TIME, 5.0f); }
    void OnValueChanged() override { KZReport_GetSettings()->max_wait_time = Codes()->GetFloat(KZREPORT_MAX_WAIT_TIME); }
};

static KZFEATURECODE_KZREPORT_CLEAN_MODE g_clean_mode;
static KZFEATURECODE_KZREPORT_DEFAULT_OFFLINE_ACTION g_default_offline_action;
static KZFEATURECODE_KZREPORT_DEFAULT_COREDUMP_TYPE g_default_coredump_type;
static KZFEATURECODE_KZREPORT_DEBUG_MODE g_debug_mode;
static KZFEATURECODE_KZREPORT_INTERCEPT_ASSERTS g_intercept_asserts;
static KZFEATURECODE_KZREPORT_GENERATE_COREDUMPS g_generate_coredumps;
static KZFEATURECODE_KZREPORT_MAX_WAIT_TIME g_max_wait_time;
