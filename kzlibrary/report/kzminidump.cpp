#include <cinttypes>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>

#include "kzlibrary/report/kzreportbatch.h"
#include "platform/process/plat_dumpfile.h"
#include "platform/process/plat_process.h"

namespace {

constexpr int kMaxFrames = 64;
constexpr size_t kMaxPath = 1024;

// One request at a time: the fields are the process's.
struct MINIDUMP_REQUEST {
    KZMINIDUMP_EXCEPTION exception{};
    bool has_exception = false;
    uint64_t thread_id = 0;
    bool full_memory = false;
    const char* path = nullptr;
    uintptr_t frames[kMaxFrames]{};
    int frame_count = 0;
    KZMINIDUMP_STATUS status{};
};

std::mutex g_request_lock;
MINIDUMP_REQUEST g_request;

bool AppendModule(const plat::LoadedModule& module, void* context) {
    char line[1200];
    std::snprintf(line, sizeof line, "module %016" PRIxPTR " %10" PRIu64 " %s\n", module.base, module.size,
                  module.path ? module.path : "");
    static_cast<std::string*>(context)->append(line);
    return true;
}

std::string DumpText(const MINIDUMP_REQUEST& request) {
    std::string text = "text dump\n";
    char line[160];
    std::snprintf(line, sizeof line, "thread %" PRIu64 "\nfull_memory_requested %d\n", request.thread_id,
                  request.full_memory ? 1 : 0);
    text.append(line);
    if (request.has_exception) {
        std::snprintf(line, sizeof line, "exception %d address %016" PRIx64 "\n", request.exception.code,
                      request.exception.address);
        text.append(line);
    }
    for (int i = 0; i < request.frame_count; ++i) {
        std::snprintf(line, sizeof line, "frame %2d %016" PRIxPTR "\n", i, request.frames[i]);
        text.append(line);
    }
    plat::EnumerateLoadedModules(AppendModule, &text);
    return text;
}

// Runs apart from the requesting thread, which stays stopped in the request
// so that what the dump says of it holds while it is written.
void WriteDump(MINIDUMP_REQUEST* request) {
    request->status = {KZMINIDUMP_STATUS_WRITTEN, 0};
    std::string path;
    if (!plat::ExpandEnvironment(request->path, &path) || path.empty() || path.size() >= kMaxPath) {
        request->status = {KZMINIDUMP_STATUS_NO_FILE, 0};
        return;
    }
    int error = 0;
    int descriptor = plat::CreatePrivateFile(path.c_str(), &error);
    if (descriptor < 0) {
        request->status = {KZMINIDUMP_STATUS_NO_FILE, static_cast<uint32_t>(error)};
        return;
    }
    std::string text = DumpText(*request);
    if (!plat::WriteWhole(descriptor, text.data(), text.size(), &error)) {
        request->status = {KZMINIDUMP_STATUS_FAILED, static_cast<uint32_t>(error)};
    }
    plat::CloseFile(descriptor);
}

}  // namespace

uint32_t KZMinidump_Write(const KZMINIDUMP_EXCEPTION* exception, const char* path, int32_t full_memory) {
    std::lock_guard<std::mutex> hold(g_request_lock);
    g_request = MINIDUMP_REQUEST{};
    g_request.has_exception = exception != nullptr;
    if (exception) g_request.exception = *exception;
    g_request.thread_id = std::hash<std::thread::id>{}(std::this_thread::get_id());
    g_request.full_memory = full_memory != 0;
    g_request.path = path;
    g_request.frame_count = plat::CaptureReturnAddresses(g_request.frames, kMaxFrames, 0);
    std::thread writer(WriteDump, &g_request);
    writer.join();
    return g_request.status.status == KZMINIDUMP_STATUS_WRITTEN ? 1u : 0u;
}

KZMINIDUMP_STATUS KZMinidump_GetLastStatus() {
    std::lock_guard<std::mutex> hold(g_request_lock);
    return g_request.status;
}
