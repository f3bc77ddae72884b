#include "basketball/ai/pass_record.h"

PASS_RECORD PassRecord_Zero() {
    PASS_RECORD record{};
    return record;
}
