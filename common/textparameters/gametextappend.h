// Appending a localised text filled from a few values: the writers' and
// formatters' common step.
#pragma once

#include "kzlibrary/text/kzformat.h"
#include "kzlibrary/text/kzlocalize.h"

template <class... T>
void GameText_AppendText(KZSTRINGBUFFER* buffer, uint32_t text_id, const T&... values) {
    const KZFORMAT_ARGUMENT entries[] = {KZArg(values)..., KZFORMAT_ARGUMENT{}};
    KZFORMAT_ARGUMENT_PACK pack{0, static_cast<int32_t>(sizeof...(T)), entries};
    KZLocalize_AppendText(buffer, text_id, &pack);
}
