// The memory report's hook: one process-wide (callback, user data) pair that a
// memory report calls for an address it describes, so that owners of memory
// (resource contexts, texture caches ...) can say what lives there. Installers
// keep the pair they replace and call it in turn, forming a chain.
#pragma once

#include <cstdint>

class KZHEAPINTERFACE;
class KZSTRINGBUFFER;

using KZHEAP_REPORT_CALLBACK = void (*)(KZHEAPINTERFACE* heap, KZSTRINGBUFFER* report, const void* address,
                                        int32_t detail_level, void* user_data);

struct KZHEAP_REPORT_HOOK {
    KZHEAP_REPORT_CALLBACK callback = nullptr;
    void* user_data = nullptr;
};

KZHEAP_REPORT_HOOK KZHeap_GetReportHook();
void KZHeap_SetReportHook(KZHEAP_REPORT_HOOK hook);
// Calls the installed hook, if any, with the report's arguments.
void KZHeap_ReportAddress(KZHEAPINTERFACE* heap, KZSTRINGBUFFER* report, const void* address, int32_t detail_level);
