// Helpers of the roster tests.
#pragma once

#include <cstring>

#include "qbl/roster/rosterrecords.h"

// A record with every byte 0, as a fresh roster table holds it.
template <class RECORD>
RECORD BlankRecord() {
    RECORD record;
    memset(&record, 0, sizeof record);
    return record;
}
inline PLAYERDATA BlankPlayer() { return BlankRecord<PLAYERDATA>(); }
