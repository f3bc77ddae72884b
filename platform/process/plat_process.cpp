#include "platform/process/plat_process.h"

#include <execinfo.h>
#include <link.h>
#include <unistd.h>

#include <climits>

namespace plat {

namespace {
constexpr int kMaxCapturedFrames = 256;
}  // namespace

std::string ExecutablePath() {
    char path[PATH_MAX];
    ssize_t length = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (length <= 0) return std::string();
    return std::string(path, static_cast<size_t>(length));
}

namespace {

struct MODULE_WALK {
    ModuleVisitor visitor;
    void* context;
    std::string executable;
    bool stopped = false;
};

int VisitImage(dl_phdr_info* info, size_t, void* data) {
    MODULE_WALK* walk = static_cast<MODULE_WALK*>(data);
    uintptr_t low = UINTPTR_MAX;
    uintptr_t high = 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& segment = info->dlpi_phdr[i];
        if (segment.p_type != PT_LOAD) continue;
        uintptr_t start = info->dlpi_addr + segment.p_vaddr;
        if (start < low) low = start;
        if (start + segment.p_memsz > high) high = start + segment.p_memsz;
    }
    if (high <= low) return 0;  // nothing mapped (such as the kernel's vDSO without loads)
    // The loader names the program itself with an empty text.
    const char* name = info->dlpi_name;
    if (name == nullptr || name[0] == '\0') name = walk->executable.c_str();
    LoadedModule module{name, low, high - low};
    if (!walk->visitor(module, walk->context)) {
        walk->stopped = true;
        return 1;
    }
    return 0;
}

}  // namespace

bool EnumerateLoadedModules(ModuleVisitor visitor, void* context) {
    if (visitor == nullptr) return false;
    MODULE_WALK walk{visitor, context, ExecutablePath()};
    dl_iterate_phdr(VisitImage, &walk);
    return true;
}

int CaptureReturnAddresses(uintptr_t* addresses, int max, int skip) {
    if (addresses == nullptr || max <= 0 || skip < 0) return 0;
    // A fixed buffer on the stack: the crash filter captures from a signal
    // handler, where the heap may be the thing that broke.
    void* frames[kMaxCapturedFrames];
    // One more for this function's own frame.
    long wanted = static_cast<long>(max) + skip + 1;
    int captured = backtrace(frames, wanted < kMaxCapturedFrames ? static_cast<int>(wanted) : kMaxCapturedFrames);
    int count = 0;
    for (int i = skip + 1; i < captured && count < max; ++i) {
        if (frames[i] == nullptr) break;
        addresses[count++] = reinterpret_cast<uintptr_t>(frames[i]);
    }
    return count;
}

}  // namespace plat
