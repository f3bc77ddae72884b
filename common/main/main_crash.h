// The disorderly way out: a fatal signal writes the crash report file (build
// tag, registers, a module-relative back-trace), tells the crash on stderr
// and ends the process by the signal's default action, so the crash never
// reads as success. The filter runs inside a signal handler: everything it
// needs (report path, module table, unwinder) is made ready when it is
// installed, and it uses only stack buffers and system calls.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plat {
struct CrashContext;
}

// The build's tag, the first line of every crash report.
constexpr uint32_t MAIN_BUILD_TAG = 0x20261217u;
constexpr int MAIN_CRASH_MAX_FRAMES = 64;
constexpr size_t MAIN_CRASH_TEXT_SIZE = 1024;
// Where the report goes, before environment expansion.
extern const char MAIN_CRASH_REPORT_PATH[];

// The report text: "{tag}", the register line when the context is known, the
// product id before the first frame when the store platform is missing, one
// frame per line; lower-case hexadecimal without leading zeros, CR LF line
// ends. Cut at the buffer; returns the length written (no terminating zero
// counted).
size_t Main_FormatCrashReport(char* text, size_t size, const plat::CrashContext* context, const uint64_t* frames,
                              int frame_count, bool store_platform_available, uint64_t product_id);

// Up to 64 frames of the calling thread, innermost first: the offset inside
// the image that holds each address, with the image's index in the module
// table in the upper 32 bits unless it is the program itself.
int Main_CaptureCrashBacktrace(uint64_t* frames, int maximum);

// Creates every folder named by the path's prefixes up to each '/' or '\'
// that does not follow ':'; with whole set also the path itself. Returns
// the result of the last creation (true when it exists afterwards).
bool Main_CreateDirectoryPath(const char* path, bool whole);
// Creates one folder (its parent must exist); true when it exists afterwards.
// Paths of any length the host accepts go through as they are. Safe inside
// the crash filter: it allocates nothing.
bool Main_CreateDirectory(const char* path);

// Expands the report path pattern into the path the filter writes to. A path
// that does not fit 1,023 characters once expanded is refused (false, with a
// message on stderr): no report is then written rather than one at a cut path.
bool Main_PrepareCrashReportPath(const char* pattern);
// The prepared report path; null when none was prepared or it was refused.
const char* Main_GetCrashReportPath();

// Installs the filter for fatal signals after preparing the report path and
// the module table.
bool Main_InstallCrashFilter();
// Seals the report batch and pumps it until nothing is pending or 7 s passed.
void Main_FlushPendingReports();
// The filter: never returns.
[[noreturn]] void Main_UnhandledExceptionFilter(const plat::CrashContext* context);
