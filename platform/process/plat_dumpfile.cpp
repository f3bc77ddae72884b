#include "platform/process/plat_dumpfile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace plat {

namespace {

const char* Variable(const std::string& name) {
    const char* value = std::getenv(name.c_str());
    if (value || name != "TEMP") return value;
    value = std::getenv("TMPDIR");
    return value ? value : "/tmp";
}

}  // namespace

bool ExpandEnvironment(const char* text, std::string* expanded) {
    expanded->clear();
    if (!text) return false;
    for (const char* at = text; *at;) {
        if (*at != '%') {
            expanded->push_back(*at++);
            continue;
        }
        const char* end = std::strchr(at + 1, '%');
        if (!end) return false;
        if (end == at + 1) {
            expanded->push_back('%');  // "%%" is a percent sign
        } else {
            const char* value = Variable(std::string(at + 1, end));
            if (!value) return false;
            expanded->append(value);
        }
        at = end + 1;
    }
    return true;
}

int CreatePrivateFile(const char* path, int* error) {
    if (unlink(path) != 0 && errno != ENOENT) {
        *error = errno;
        return -1;
    }
    int descriptor = open(path, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    *error = descriptor < 0 ? errno : 0;
    return descriptor;
}

bool WriteWhole(int descriptor, const void* bytes, size_t count, int* error) {
    const auto* next = static_cast<const char*>(bytes);
    while (count) {
        ssize_t written = write(descriptor, next, count);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            *error = written < 0 ? errno : EIO;
            return false;
        }
        next += written;
        count -= static_cast<size_t>(written);
    }
    return true;
}

void CloseFile(int descriptor) {
    if (descriptor >= 0) close(descriptor);
}

}  // namespace plat
