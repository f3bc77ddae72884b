// Fuzzes what the content stream takes from outside before it trusts it: the
// server's Content-Range header and the file path that becomes an address.
//
// The input up to its first newline is a Content-Range value, read from a block
// of exactly its size; a parsed range must be ordered and inside its total. The
// rest, up to a zero byte, is a path: a built address starts with the base,
// fits its buffer, holds only unreserved characters, separators and complete
// escapes, never an empty, "." or ".." segment, and unescapes to the path.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "kzlibrary/kzonline/kzhttpstream.h"
#include "platform/http/plat_http.h"

namespace {

constexpr const char* kBase = "https://cdn.invalid/content/";

void Check(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "http_reply: %s\n", what);
    std::abort();
}

void CheckRange(const char* data, size_t size) {
    std::unique_ptr<char[]> exact(new char[size ? size : 1]);
    if (size) std::memcpy(exact.get(), data, size);
    plat::http::Reply reply;
    bool parsed = plat::http::ParseContentRange(exact.get(), size, &reply);
    Check(parsed == reply.has_content_range, "parse answer and reply disagree");
    if (!parsed) return;
    Check(reply.range_first <= reply.range_last, "range out of order");
    Check(!reply.has_total || reply.range_last < reply.total, "range past the total");
}

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool IsUnreserved(char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
           c == '_' || c == '~';
}

void CheckAddress(const std::string& path) {
    char address[256];
    if (KZHTTP_STREAM::BuildAddress(address, sizeof address, kBase, path.c_str()) != KZRESULT_SUCCESS) return;
    size_t length = std::strlen(address);
    size_t base_length = std::strlen(kBase);
    Check(length < sizeof address, "address overran its buffer");
    Check(std::strncmp(address, kBase, base_length) == 0, "address does not start with the base");
    std::string decoded;
    std::string segment;
    auto close_segment = [&] {
        Check(!segment.empty() && segment != "." && segment != "..", "address holds a forbidden segment");
        segment.clear();
    };
    for (size_t i = base_length; i < length; ++i) {
        char c = address[i];
        if (c == '/') {
            close_segment();
            decoded += '/';
        } else if (c == '%') {
            Check(i + 2 < length && HexValue(address[i + 1]) >= 0 && HexValue(address[i + 2]) >= 0,
                  "incomplete escape");
            char byte = static_cast<char>(HexValue(address[i + 1]) * 16 + HexValue(address[i + 2]));
            Check(!IsUnreserved(byte) && byte != '/', "a plain character was escaped");
            segment += byte;
            decoded += byte;
            i += 2;
        } else {
            Check(IsUnreserved(c), "a reserved character went out unescaped");
            segment += c;
            decoded += c;
        }
    }
    close_segment();
    std::string expected;
    size_t start = path.find_first_not_of("/\\");
    for (size_t i = start; i < path.size(); ++i) expected += path[i] == '\\' ? '/' : path[i];
    Check(decoded == expected, "address does not unescape to the path");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* bytes = reinterpret_cast<const char*>(data);
    const char* newline = static_cast<const char*>(std::memchr(bytes, '\n', size));
    size_t range_size = newline ? static_cast<size_t>(newline - bytes) : size;
    CheckRange(bytes, range_size);
    if (newline) {
        const char* path = newline + 1;
        size_t rest = size - range_size - 1;
        CheckAddress(std::string(path, strnlen(path, rest)));
    }
    return 0;
}
