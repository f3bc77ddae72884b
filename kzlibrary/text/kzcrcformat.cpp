#include "kzlibrary/text/kzcrcformat.h"

#include "kzlibrary/core/kzcrc.h"
#include "kzlibrary/text/kzprintf.h"

KZCHECKSUM_PIPE::KZCHECKSUM_PIPE(uint32_t* crc_register) : register_(crc_register) { AttachWide(window_, 256, 0); }

KZCHECKSUM_PIPE::~KZCHECKSUM_PIPE() {
    // The final fold must take a held-back surrogate too.
    if (length_ > 0) *register_ = KZCrc32_UpdateWide(*register_, window_, length_);
    length_ = 0;
}

void KZCHECKSUM_PIPE::Reserve(int32_t, int32_t, int32_t) {
    if (length_ == 0) return;
    // Text hashes as UTF-8: a high surrogate at the end of the window waits
    // for its partner, so a pair split across two folds hashes as one character.
    int32_t fold = length_;
    kzwchar last = window_[length_ - 1];
    bool hold_back = last >= 0xD800 && last <= 0xDBFF && length_ > 1;
    if (hold_back) --fold;
    *register_ = KZCrc32_UpdateWide(*register_, window_, fold);
    Clear();
    if (hold_back) {
        window_[0] = last;
        SetLength(1);
    }
}

namespace {

enum class Formatter { Printf, Placeholder };

string_crc Hash(string_crc previous, Formatter formatter, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    uint32_t crc_register = ~previous;
    {
        KZCHECKSUM_PIPE pipe(&crc_register);
        if (formatter == Formatter::Printf)
            KZStringBuffer_Printf(&pipe, format, pack);
        else
            pipe.FormatV(format, pack);
    }
    // Untouched by empty text, so that gives back the previous hash (0 afresh).
    return ~crc_register;
}

}  // namespace

string_crc KZString_CrcPrintfV(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    return Hash(0, Formatter::Printf, format, pack);
}

string_crc KZString_CrcFormatV(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    return Hash(0, Formatter::Placeholder, format, pack);
}

string_crc KZString_CrcPrintfContinueV(string_crc previous, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    return Hash(previous, Formatter::Printf, format, pack);
}

string_crc KZString_CrcFormatContinueV(string_crc previous, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack) {
    return Hash(previous, Formatter::Placeholder, format, pack);
}
