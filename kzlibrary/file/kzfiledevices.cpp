#include "kzlibrary/file/kzfiledevices.h"

#include <cstdlib>
#include <cstring>
#include <string>

#include "kzlibrary/featurecode/kzfeaturecode.h"
#include "kzlibrary/file/kzbinfiledevice.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfilesystem.h"
#include "kzlibrary/file/kzhostfiledevice.h"
#include "kzlibrary/file/kznetworkfileclient.h"
#include "kzlibrary/heap/kzheap.h"
#include "kzlibrary/system/kzsystem.h"

// --- Feature codes ----------------------------------------------------------

class KZFEATURECODE_TMP_DEVICE_SIZE : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_TMP_DEVICE_SIZE", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_TMP_DEVICE_SIZE() { ConstructInt64(KZFEATURECODE_KEY_TMP_DEVICE_SIZE, 0x7FFF8000ull); }
};
class KZFEATURECODE_TMP_DEVICE_BLOCK_SIZE : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_TMP_DEVICE_BLOCK_SIZE", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_TMP_DEVICE_BLOCK_SIZE() { ConstructInt64(KZFEATURECODE_KEY_TMP_DEVICE_BLOCK_SIZE, 1024); }
};
class KZFEATURECODE_CDN_DEVICE_FORMAT : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_CDN_DEVICE_FORMAT", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_CDN_DEVICE_FORMAT() {
        const int64_t never = 0;
        ConstructDateTime(KZFEATURECODE_KEY_CDN_DEVICE_FORMAT, &never);
    }
};
class KZFEATURECODE_CDN_DEVICE_SIZE : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_CDN_DEVICE_SIZE", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_CDN_DEVICE_SIZE() { ConstructInt64(KZFEATURECODE_KEY_CDN_DEVICE_SIZE, 0xBFFF8000ull); }
};
class KZFEATURECODE_CDN_DEVICE_BLOCK_SIZE : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_CDN_DEVICE_BLOCK_SIZE", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_CDN_DEVICE_BLOCK_SIZE() { ConstructInt64(KZFEATURECODE_KEY_CDN_DEVICE_BLOCK_SIZE, 1024); }
};
class KZFEATURECODE_SYNC_DEVICE_FORMAT : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_SYNC_DEVICE_FORMAT", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_SYNC_DEVICE_FORMAT() {
        const int64_t never = 0;
        ConstructDateTime(KZFEATURECODE_KEY_SYNC_DEVICE_FORMAT, &never);
    }
};
class KZFEATURECODE_SYNC_DEVICE_SIZE : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_SYNC_DEVICE_SIZE", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_SYNC_DEVICE_SIZE() { ConstructInt64(KZFEATURECODE_KEY_SYNC_DEVICE_SIZE, 0x383F8000ull); }
};
class KZFEATURECODE_SYNC_DEVICE_BLOCK_SIZE : public KZFEATURECODE_INSTANCE {
    KZ_CLASS("KZFEATURECODE_SYNC_DEVICE_BLOCK_SIZE", KZFEATURECODE_INSTANCE)
    KZFEATURECODE_SYNC_DEVICE_BLOCK_SIZE() { ConstructInt64(KZFEATURECODE_KEY_SYNC_DEVICE_BLOCK_SIZE, 1024); }
};

static KZFEATURECODE_TMP_DEVICE_SIZE g_tmp_device_size;
static KZFEATURECODE_TMP_DEVICE_BLOCK_SIZE g_tmp_device_block_size;
static KZFEATURECODE_CDN_DEVICE_FORMAT g_cdn_device_format;
static KZFEATURECODE_CDN_DEVICE_SIZE g_cdn_device_size;
static KZFEATURECODE_CDN_DEVICE_BLOCK_SIZE g_cdn_device_block_size;
static KZFEATURECODE_SYNC_DEVICE_FORMAT g_sync_device_format;
static KZFEATURECODE_SYNC_DEVICE_SIZE g_sync_device_size;
static KZFEATURECODE_SYNC_DEVICE_BLOCK_SIZE g_sync_device_block_size;

// --- The table --------------------------------------------------------------

namespace {

struct DEVICE_TABLE {
    KZWIN32FILEDEVICE game;
    KZWIN32FILEDEVICE user;
    char user_folder[256] = {};
    bool user_folder_given = false;  // else the host system's folder, read at mount
    KZFILESYSTEM scratch;
    KZFILESYSTEM content;
    KZFILESYSTEM sync;
    KZWIN32FILEDEVICE debug;
    std::string debug_root;
    KZNETWORKFILECLIENT network;
    KZPREFIXFILEDEVICE network_debug;
};

// The host system's per-user data folder: the XDG data folder.
std::string DefaultUserFolder() {
    const char* data_home = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data_home && data_home[0] == '/') {
        base = data_home;
    } else {
        const char* home = std::getenv("HOME");
        base = std::string(home && *home ? home : ".") + "/.local/share";
    }
    return base + "/Velmora/QBL ZJ15/";
}

DEVICE_TABLE& Table() {
    static DEVICE_TABLE table;
    return table;
}

KZFEATURECODES* Codes() { return KZFeatureCode_GetList(); }

// The development file protocol is unauthenticated and in clear: its server
// must run on this machine.
bool IsLoopbackAddress(const std::string& address) {
    return address == "localhost" || address == "::1" || address == "[::1]" || address.rfind("127.", 0) == 0;
}

// A network file server is used only when a developer names it
// ("127.0.0.1:4600") on this machine, and never by release builds.
bool NetworkFileServer(std::string* address, uint16_t* port) {
#ifdef NDEBUG
    return false;
#else
    const char* text = std::getenv(KZFILEDEVICES_NETWORK_FILE_SERVER_VARIABLE);
    const char* colon = text ? std::strrchr(text, ':') : nullptr;
    if (!colon || colon == text) return false;
    char* end = nullptr;
    long number = std::strtol(colon + 1, &end, 10);
    if (*end || number <= 0 || number > 65535) return false;
    address->assign(text, colon);
    if (!IsLoopbackAddress(*address)) return false;
    *port = static_cast<uint16_t>(number);
    return true;
#endif
}

// Mounts "kznfs:" as the current device and "DEBUG:" over its debug folder.
bool MountNetworkDebug(KZFILE* files, DEVICE_TABLE& table, const std::string& build_suffix) {
    std::string address;
    uint16_t port = 0;
    if (!NetworkFileServer(&address, &port)) return false;
    const char* folder = KZSystem_Get()->GetBuildText(KZSYSTEM_BUILD_FOLDER);
    KZRESULT result;
    if (*table.network.Init(&result, KZFILEDEVICES_NETWORK, address.c_str(), port, folder ? folder : "") !=
            KZRESULT_SUCCESS ||
        *files->RegisterDevice(&result, &table.network) != KZRESULT_SUCCESS) {
        table.network.Unlink();
        return false;
    }
    files->SelectDevice(&result, KZFILEDEVICES_NETWORK);
    table.debug_root = "kznfs:../DEBUG" + build_suffix + "/";
    table.network_debug.Init(&result, KZFILEDEVICES_DEBUG, table.debug_root.c_str(), files);
    files->RegisterDevice(&result, &table.network_debug);
    return true;
}

// Mounts one image: formatted when asked, or when its host file was last
// written before the given format time.
KZRESULT MountImage(KZFILE* files, KZFILESYSTEM* image, string_crc name, const char* host_path, string_crc size_key,
                    string_crc block_key, string_crc format_key) {
    int32_t format = 1;
    if (format_key) {
        KZFILE_INFO info;
        KZRESULT found;
        int64_t format_time = 0;
        Codes()->GetDateTime(format_key, &format_time);
        format = *files->GetFileInfoSimple(&found, &info, host_path) == KZRESULT_SUCCESS && info.time < format_time;
    }
    KZRESULT result;
    if (*image->Init(&result, name, KZHeap_GetGlobalHeap(), host_path, Codes()->GetInt64(size_key),
                     Codes()->GetInt64(block_key), format, files) != KZRESULT_SUCCESS) {
        return result;
    }
    return *files->RegisterDevice(&result, image);
}

}  // namespace

void FileDevices_SetUserFolder(const char* folder) {
    DEVICE_TABLE& table = Table();
    std::memset(table.user_folder, 0, sizeof table.user_folder);
    // Null gives the choice back to the host system's folder.
    table.user_folder_given = folder != nullptr;
    if (folder) std::strncpy(table.user_folder, folder, sizeof table.user_folder - 1);
}

const char* FileDevices_GetUserFolder() { return Table().user_folder; }

KZRESULT* FileDevices_Mount(KZRESULT* out, int32_t platform_devices, KZFILE* module) {
    DEVICE_TABLE& table = Table();
    KZFILE* files = module ? module : KZFile_Get();
    // Mounting again (a fresh module) starts from released devices.
    for (KZFILEDEVICE* device : {static_cast<KZFILEDEVICE*>(&table.game), static_cast<KZFILEDEVICE*>(&table.user),
                                 static_cast<KZFILEDEVICE*>(&table.scratch), static_cast<KZFILEDEVICE*>(&table.content),
                                 static_cast<KZFILEDEVICE*>(&table.sync)}) {
        device->Unlink();
    }
    if (KZWin32FileDevice_Init(&table.game, KZFILEDEVICES_GAME, "", true) == KZRESULT_SUCCESS &&
        *files->RegisterDevice(out, &table.game) == KZRESULT_SUCCESS) {
        files->SelectDevice(out, KZFILEDEVICES_GAME);
    }
    if (!platform_devices) return KZResult_Set(out, KZRESULT_SUCCESS);
    if (!table.user_folder_given) {
        std::strncpy(table.user_folder, DefaultUserFolder().c_str(), sizeof table.user_folder - 1);
    }
    size_t length = std::strlen(table.user_folder);
    if (length == 0) return KZResult_Set(out, KZRESULT_NO_USER_FOLDER);
    char last = table.user_folder[length - 1];
    if (last != '/' && last != '\\' && length + 1 < sizeof table.user_folder) table.user_folder[length] = '/';
    KZRESULT result = KZWin32FileDevice_Init(&table.user, KZFILEDEVICES_PLS, table.user_folder);
    if (result != KZRESULT_SUCCESS || *files->RegisterDevice(&result, &table.user) != KZRESULT_SUCCESS) {
        return KZResult_Set(out, result);
    }
    result = MountImage(files, &table.scratch, KZFILEDEVICES_TMP, "PLS:TMP.BIN", KZFEATURECODE_KEY_TMP_DEVICE_SIZE,
                        KZFEATURECODE_KEY_TMP_DEVICE_BLOCK_SIZE, 0);
    if (result == KZRESULT_SUCCESS) {
        result = MountImage(files, &table.content, KZFILEDEVICES_CDN, "PLS:CDN.BIN", KZFEATURECODE_KEY_CDN_DEVICE_SIZE,
                            KZFEATURECODE_KEY_CDN_DEVICE_BLOCK_SIZE, KZFEATURECODE_KEY_CDN_DEVICE_FORMAT);
    }
    if (result == KZRESULT_SUCCESS) {
        result = MountImage(files, &table.sync, KZFILEDEVICES_SYNC, "PLS:SYNC.BIN", KZFEATURECODE_KEY_SYNC_DEVICE_SIZE,
                            KZFEATURECODE_KEY_SYNC_DEVICE_BLOCK_SIZE, KZFEATURECODE_KEY_SYNC_DEVICE_FORMAT);
    }
    return KZResult_Set(out, result);
}

KZRESULT* FileDevices_MountDebug(KZRESULT* out, int32_t network_files, KZFILE* module) {
    DEVICE_TABLE& table = Table();
    KZFILE* files = module ? module : KZFile_Get();
    for (KZFILEDEVICE* device : {static_cast<KZFILEDEVICE*>(&table.debug), static_cast<KZFILEDEVICE*>(&table.network),
                                 static_cast<KZFILEDEVICE*>(&table.network_debug)}) {
        device->Unlink();
    }
    const char* build_name = KZSystem_Get()->GetBuildText(KZSYSTEM_BUILD_NAME);
    std::string build_suffix = build_name && *build_name ? std::string("/") + build_name : "";
    if (network_files && MountNetworkDebug(files, table, build_suffix)) return KZResult_Set(out, KZRESULT_SUCCESS);
    table.debug_root = "../DEBUG" + build_suffix;
    // The folder is made on the first write, not at start.
    if (*table.debug.Init(out, KZFILEDEVICES_DEBUG, table.debug_root.c_str(), false) != KZRESULT_SUCCESS) return out;
    return files->RegisterDevice(out, &table.debug);
}

void FileDevices_Init(KZFILE* module) {
    KZRESULT result;
    FileDevices_Mount(&result, module->flags[0], module);
    if (*FileDevices_MountArchive(&result, module) != KZRESULT_SUCCESS) {
        KZSystem_Get()->status = KZSYSTEM_STATUS_NO_ARCHIVE;
        FileDevices_MountDebug(&result, module->flags[1], module);
    }
}
