#include "kzlibrary/file/kzreporthooks.h"

#include <unistd.h>

#include "kzlibrary/boot/kzboot.h"
#include "kzlibrary/report/kzdebugmessage.h"

KZREPORT_PRINT_HOOK g_report_print_entry = Report_DefaultPrintEntry;
KZREPORT_ASSERT_HOOK g_report_assert_entry = Report_DefaultAssertEntry;

static_assert(KZREPORT_HOOK_CHANNEL == KZREPORT_CHANNEL_DEBUG);

namespace {

// Set while a hook runs on this thread: a hook that reports must not reach
// itself again.
thread_local bool t_printing = false;
thread_local bool t_asserting = false;

struct FLAG_GUARD {
    explicit FLAG_GUARD(bool* flag) : flag_(flag) { *flag_ = true; }
    ~FLAG_GUARD() { *flag_ = false; }
    bool* flag_;
};

int32_t PrintAndBreak(const char* message, const char* function, const char* file, int32_t line) {
    Report_Print(message, function, file, line);
    return 1;
}

[[noreturn]] void EndProcess(int32_t code) {
    // A failed assertion must never look like a clean exit to whoever waits for the process.
    _exit(code != 0 ? code : 1);
}

}  // namespace

KZREPORT_HOOK_TABLE* Report_GetHookTable() {
    static KZREPORT_HOOK_TABLE* const table = [] {
        static KZREPORT_HOOK_TABLE own{nullptr, nullptr, nullptr};
        KZBOOT_GLOBAL_MODULE_DATA* data = KZBoot_GetGlobalModuleData();
        KZSCOPEDLOCK hold(&data->lock);
        auto* published = static_cast<KZREPORT_HOOK_TABLE*>(KZBoot_FindModuleEntry(KZBOOT_KEY_REPORT_HOOKS));
        if (published != nullptr) return published;
        KZBoot_AddModuleEntry(KZBOOT_KEY_REPORT_HOOKS, &own);
        return &own;
    }();
    return table;
}

void Report_Print(const char* message, const char* function, const char* file, int32_t line) {
    KZReport_Printf(KZREPORT_HOOK_CHANNEL, u"{0}:{1}:{2} {3}\n", file != nullptr ? file : "", line,
                    function != nullptr ? function : "", message != nullptr ? message : "");
}

void Report_DefaultPrintEntry(const char* message, const char* function, const char* file, int32_t line) {
    KZREPORT_PRINT_HOOK hook = Report_GetHookTable()->print;
    if (hook == nullptr || t_printing) {
        Report_Print(message, function, file, line);
        return;
    }
    FLAG_GUARD running(&t_printing);
    hook(message, function, file, line);
}

int32_t Report_DefaultAssertEntry(const char* message, const char* function, const char* file, int32_t line) {
    KZREPORT_HOOK_TABLE* table = Report_GetHookTable();
    int32_t answer;
    if (t_asserting) {
        answer = PrintAndBreak(message, function, file, line);
    } else {
        FLAG_GUARD running(&t_asserting);
        answer = (table->assertion != nullptr ? table->assertion : PrintAndBreak)(message, function, file, line);
    }
    if (answer == 0) return 0;
    if (table->terminate != nullptr) {
        table->terminate(table, 0);
        return 0;
    }
    KZBOOT_GLOBAL_MODULE_DATA* data = KZBoot_GetGlobalModuleData();
    if (data->keep_running.load() != 0) return answer;
    EndProcess(data->exit_code.load());
}
