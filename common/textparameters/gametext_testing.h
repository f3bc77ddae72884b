// Test helpers: a writer's or a handler-list text's output as a string.
#pragma once

#include <string>

#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"
#include "kzlibrary/text/kzstringbuffer.h"

namespace gametext_testing {

using WRITER = void (*)(KZSTRINGBUFFER*, const void*, const kzwchar*);

// What the writer writes for the value with the given words.
inline std::u16string Write(WRITER writer, const void* value, const kzwchar* cursor = u"}") {
    kzwchar out[256] = {};
    KZSTRINGBUFFER buffer(out, 256, 0);
    writer(&buffer, value, cursor);
    return std::u16string(out, buffer.GetLength());
}

// The format with parameter 0 answered by the parameter-handler list, as
// screens print their texts.
inline std::u16string PrintWithHandlers(const char16_t* format) {
    kzwchar out[256] = {};
    KZSTRINGBUFFER buffer(out, 256, 0);
    const KZFORMAT_ARGUMENT entry{GameText_GetParameterAnchor(), KZLocalize_DispatchParameter, 8,
                                  KZFORMAT_VALUE_OTHER};
    KZFORMAT_ARGUMENT_PACK pack{0, 1, &entry};
    buffer.Format(format, &pack);
    return std::u16string(out, buffer.GetLength());
}

}  // namespace gametext_testing
