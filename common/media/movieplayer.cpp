#include "common/media/movieplayer.h"

namespace {
constexpr int32_t kMovieNameLimit = 127;
constexpr char kMovieStreamPrefix[] = "CDNSTREAM:";
}  // namespace

void MoviePlayer_MakeStreamName(kzwchar* out, int32_t capacity, const char* content_name) {
    if (!out || capacity <= 0) return;
    out[0] = 0;
    if (!content_name || !content_name[0]) return;
    int32_t length = 0;
    for (const char* c = kMovieStreamPrefix; *c && length < capacity - 1; ++c) out[length++] = static_cast<kzwchar>(*c);
    for (int32_t i = 0; content_name[i] && i < kMovieNameLimit && length < capacity - 1; ++i)
        out[length++] = static_cast<kzwchar>(static_cast<unsigned char>(content_name[i]));
    out[length] = 0;
}
