// The process's report hooks: one table, shared by every module through the
// boot record, through which a program (or a tool) redirects what assertion
// sites print and decides what a failed assertion does. The assertion sites
// call the two entry points; they start as the defaults below.
#pragma once

#include <cstdint>

#include "kzlibrary/core/kzresult.h"

// The report channel the default print writes to ("DEBUG").
constexpr string_crc KZREPORT_HOOK_CHANNEL = 0x9BF18517u;

struct KZREPORT_HOOK_TABLE;
using KZREPORT_PRINT_HOOK = void (*)(const char* message, const char* function, const char* file, int32_t line);
// Non-zero when the site should break (or the process end).
using KZREPORT_ASSERT_HOOK = int32_t (*)(const char* message, const char* function, const char* file,
                                         int32_t line);
using KZREPORT_TERMINATE_CALLBACK = void (*)(KZREPORT_HOOK_TABLE* table, int32_t code);

struct KZREPORT_HOOK_TABLE {
    KZREPORT_PRINT_HOOK print;
    KZREPORT_ASSERT_HOOK assertion;
    KZREPORT_TERMINATE_CALLBACK terminate;
};

// The table of the process: the one published under KZBOOT_KEY_REPORT_HOOKS,
// or this module's own (all null), published when none was.
KZREPORT_HOOK_TABLE* Report_GetHookTable();

// "{file}:{line}:{function} {message}" on the "DEBUG" channel.
void Report_Print(const char* message, const char* function, const char* file, int32_t line);
// The table's print hook, or Report_Print; a hook that prints again while it
// runs on this thread reaches Report_Print directly.
void Report_DefaultPrintEntry(const char* message, const char* function, const char* file, int32_t line);
// The table's assertion hook (or print and answer 1); 0 returns 0. Otherwise
// the terminate callback is told and 0 returned, or, with the boot record's
// keep-running flag, the answer is returned so that the site breaks; else the
// process ends with the boot record's exit code, never with 0.
int32_t Report_DefaultAssertEntry(const char* message, const char* function, const char* file, int32_t line);

// The entry points assertion sites call; the report facility may replace them.
extern KZREPORT_PRINT_HOOK g_report_print_entry;
extern KZREPORT_ASSERT_HOOK g_report_assert_entry;
