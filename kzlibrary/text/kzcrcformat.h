// Name hashes of formatted text, computed without keeping the text: the
// formatters write into a small window that is folded into a running CRC
// whenever it fills ("shoe_%04d_default" with 12 hashes like the text
// shoe_0012_default).
#pragma once

#include "kzlibrary/text/kzformat.h"

// A string buffer that never keeps its text: its 256-character window is
// folded into the caller's CRC register whenever it fills and when the pipe
// is destroyed.
class KZCHECKSUM_PIPE : public KZSTRINGBUFFER {
    KZ_CLASS("KZCHECKSUM_PIPE", KZSTRINGBUFFER)

    // register: the raw CRC register (all ones to start a fresh hash).
    explicit KZCHECKSUM_PIPE(uint32_t* crc_register);
    ~KZCHECKSUM_PIPE() override;
    void Reserve(int32_t needed_capacity, int32_t old_length, int32_t added_count) override;

private:
    uint32_t* register_;
    kzwchar window_[256];
};

string_crc KZString_CrcPrintfV(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
string_crc KZString_CrcFormatV(const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
// Continue a previous hash: the result is the hash of the earlier text
// followed by the formatted text; a previous hash of 0 starts afresh.
string_crc KZString_CrcPrintfContinueV(string_crc previous, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);
string_crc KZString_CrcFormatContinueV(string_crc previous, const kzwchar* format, KZFORMAT_ARGUMENT_PACK* pack);

template <class... T>
string_crc KZString_CrcFormatted(const kzwchar* format, const T&... args) {
    return KZString_CrcPrintfV(format, KZFormatArgs(args...));
}
template <class... T>
string_crc KZString_CrcFormat(const kzwchar* format, const T&... args) {
    return KZString_CrcFormatV(format, KZFormatArgs(args...));
}
// The hash of a text that starts with the text previous hashes to, followed
// by the printf-style formatted text ("%d" after a semantic name).
template <class... T>
string_crc KZString_CrcFormattedFrom(string_crc previous, const kzwchar* format, const T&... args) {
    return KZString_CrcPrintfContinueV(previous, format, KZFormatArgs(args...));
}
template <class... T>
string_crc KZString_CrcPrintfContinue(string_crc previous, const kzwchar* format, const T&... args) {
    return KZString_CrcPrintfContinueV(previous, format, KZFormatArgs(args...));
}
template <class... T>
string_crc KZString_CrcFormatContinue(string_crc previous, const kzwchar* format, const T&... args) {
    return KZString_CrcFormatContinueV(previous, format, KZFormatArgs(args...));
}
