// Result words: each is the name hash of its upper-case name.
#pragma once

#include "kzlibrary/core/kzstringcrc_const.h"

constexpr KZRESULT KZRESULT_SUCCESS = KZStringCrcConst("SUCCESS");
constexpr KZRESULT KZRESULT_OUT_OF_MEMORY = KZStringCrcConst("OUT_OF_MEMORY");
constexpr KZRESULT KZRESULT_WRONG_TYPE = KZStringCrcConst("WRONG_TYPE");
constexpr KZRESULT KZRESULT_NOT_SUPPORTED = KZStringCrcConst("NOT_SUPPORTED");
constexpr KZRESULT KZRESULT_INVALID_MODE = KZStringCrcConst("INVALID_MODE");
constexpr KZRESULT KZRESULT_ALREADY_REGISTERED = KZStringCrcConst("ALREADY_REGISTERED");
constexpr KZRESULT KZRESULT_IN_USE = KZStringCrcConst("IN_USE");
constexpr KZRESULT KZRESULT_NOT_FOUND = KZStringCrcConst("NOT_FOUND");
constexpr KZRESULT KZRESULT_FILE_NOT_FOUND = KZStringCrcConst("FILE_NOT_FOUND");
constexpr KZRESULT KZRESULT_ALREADY_EXISTS = KZStringCrcConst("ALREADY_EXISTS");
constexpr KZRESULT KZRESULT_NOT_INITIALIZED = KZStringCrcConst("NOT_INITIALIZED");
constexpr KZRESULT KZRESULT_NOT_READY = KZStringCrcConst("NOT_READY");
constexpr KZRESULT KZRESULT_NOT_IMPLEMENTED = KZStringCrcConst("NOT_IMPLEMENTED");
constexpr KZRESULT KZRESULT_INVALID_PARAMETER = KZStringCrcConst("INVALID_PARAMETER");
constexpr KZRESULT KZRESULT_BUSY = KZStringCrcConst("BUSY");
constexpr KZRESULT KZRESULT_PENDING = KZStringCrcConst("PENDING");
constexpr KZRESULT KZRESULT_TIMEOUT = KZStringCrcConst("TIMEOUT");

// The one word without a name: an asynchronous request cancelled before its
// completion was delivered.
constexpr KZRESULT KZRESULT_REQUEST_CANCELLED = 0x070168CBu;

// Writes a result word into the caller's slot and returns the slot.
inline KZRESULT* KZResult_Set(KZRESULT* slot, KZRESULT word) {
    *slot = word;
    return slot;
}
