// The device table: what the file module mounts at start.
//
// "GAME:" (the working folder, current device), "PLS:" (the user's data
// folder), the device images "TMP:", "CDN:" and "SYNC:" in "PLS:" files, then
// the game data archive "BIN:" with "DEBUG:" over "TMP:", or, without the
// archive, "DEBUG:" over the development debug folder.
#pragma once

#include "kzlibrary/core/kzresult.h"

class KZFILE;

constexpr string_crc KZFILEDEVICES_GAME = KZStringCrcConst("GAME:");
constexpr string_crc KZFILEDEVICES_PLS = KZStringCrcConst("PLS:");
constexpr string_crc KZFILEDEVICES_TMP = KZStringCrcConst("TMP:");
constexpr string_crc KZFILEDEVICES_CDN = KZStringCrcConst("CDN:");
constexpr string_crc KZFILEDEVICES_SYNC = KZStringCrcConst("SYNC:");
constexpr string_crc KZFILEDEVICES_BIN = KZStringCrcConst("BIN:");
constexpr string_crc KZFILEDEVICES_DEBUG = KZStringCrcConst("DEBUG:");
// The development network file device; named by its prefix's hash so that
// "kznfs:" paths reach it.
constexpr string_crc KZFILEDEVICES_NETWORK = KZStringCrcConst("kznfs:");
// Names the network file server ("address:port") of a development run; only
// a loopback address (127.x.x.x, localhost, ::1) is accepted.
constexpr const char* KZFILEDEVICES_NETWORK_FILE_SERVER_VARIABLE = "KZ_NETWORK_FILE_SERVER";

// No user data folder to mount "PLS:" on.
constexpr KZRESULT KZRESULT_NO_USER_FOLDER = 0x338F9F4Eu;

// Feature codes that size the images and force their formatting.
constexpr string_crc KZFEATURECODE_KEY_TMP_DEVICE_SIZE = KZStringCrcConst("TMP_DEVICE_SIZE");
constexpr string_crc KZFEATURECODE_KEY_TMP_DEVICE_BLOCK_SIZE = KZStringCrcConst("TMP_DEVICE_BLOCK_SIZE");
constexpr string_crc KZFEATURECODE_KEY_CDN_DEVICE_FORMAT = KZStringCrcConst("CDN_DEVICE_FORMAT");
constexpr string_crc KZFEATURECODE_KEY_CDN_DEVICE_SIZE = KZStringCrcConst("CDN_DEVICE_SIZE");
constexpr string_crc KZFEATURECODE_KEY_CDN_DEVICE_BLOCK_SIZE = KZStringCrcConst("CDN_DEVICE_BLOCK_SIZE");
constexpr string_crc KZFEATURECODE_KEY_SYNC_DEVICE_FORMAT = KZStringCrcConst("SYNC_DEVICE_FORMAT");
constexpr string_crc KZFEATURECODE_KEY_SYNC_DEVICE_SIZE = KZStringCrcConst("SYNC_DEVICE_SIZE");
constexpr string_crc KZFEATURECODE_KEY_SYNC_DEVICE_BLOCK_SIZE = KZStringCrcConst("SYNC_DEVICE_BLOCK_SIZE");

// Copies at most 255 characters as the user data folder of "PLS:". Until it is
// called (or after it is called with null) the folder is the host system's
// per-user data folder.
void FileDevices_SetUserFolder(const char* folder);
const char* FileDevices_GetUserFolder();

// Mounts "GAME:" and, with the platform-devices option, "PLS:" and the images;
// the first failure ends the sequence. module null: the process's module.
KZRESULT* FileDevices_Mount(KZRESULT* out, int32_t platform_devices, KZFILE* module = nullptr);
// Mounts "DEBUG:" for a run without the archive: a device of its own over the
// development debug folder beside the working folder (never reached from
// "GAME:" with ".."), with the build's name as a sub-folder. With the
// network-files option, a development build whose developer named a network
// file server (KZ_NETWORK_FILE_SERVER) mounts "kznfs:" as the current device
// and "DEBUG:" over its debug folder instead.
KZRESULT* FileDevices_MountDebug(KZRESULT* out, int32_t network_files, KZFILE* module = nullptr);
// The file module's start-up: the table, then the archive or the debug folder.
void FileDevices_Init(KZFILE* module);
