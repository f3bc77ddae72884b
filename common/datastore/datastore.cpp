#include "common/datastore/datastore.h"

#include <cstdio>
#include <new>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfile_heap.h"
#include "kzlibrary/file/kzsteamcloudfiledevice.h"
#include "kzlibrary/online/kzsteam.h"
#include "kzlibrary/text/kzformat.h"

namespace {

constexpr string_crc kSaveDevice = KZStringCrcConst("SAVE:");

void ReportInitFailure(string_crc device, KZRESULT why) {
    char text[256];
    KZString_FormatNarrow(text, sizeof text,
                          u"DATASTORE::CreateAndInitFileDevice: ERROR:failed to init "
                          u"KZSTEAM_CLOUD_FILE_DEVICE {0} instance: {1}.\n",
                          KZFormatArgs(KZArgCrc(device), KZArgCrc(why)));
    std::fputs(text, stderr);
}

}  // namespace

DATASTORE::DATASTORE(KZHEAPINTERFACE* heap, KZFILE* module) : heap_(heap), module_(module) {}

DATASTORE::~DATASTORE() { DestroyFileDevice(); }

KZFILE* DATASTORE::Module() const { return module_ ? module_ : KZFile_Get(); }

KZRESULT* DATASTORE::CreateAndInitFileDevice(KZRESULT* out) {
    KZSTEAM* steam = KZSteam_Get();
    if (!steam || !steam->IsInitialized()) return KZResult_Set(out, KZRESULT_NOT_INITIALIZED);
    if (file_device_) return KZResult_Set(out, KZRESULT_ALREADY_EXISTS);
    void* storage = KZFileHeap_Allocate(heap_, sizeof(KZSTEAM_CLOUD_FILE_DEVICE), 0, KZ_FILE_HASH, __LINE__);
    if (!storage) return KZResult_Set(out, KZRESULT_OUT_OF_MEMORY);
    auto* device = new (storage) KZSTEAM_CLOUD_FILE_DEVICE();
    KZSTEAM_CLOUD_FILE_DEVICE_INIT_PARAMETERS parameters;
    parameters.device_name_hash = kSaveDevice;
    if (*device->Init(out, &parameters) == KZRESULT_SUCCESS) Module()->RegisterDevice(out, device);
    if (*out != KZRESULT_SUCCESS) {
        ReportInitFailure(kSaveDevice, *out);
        device->~KZSTEAM_CLOUD_FILE_DEVICE();
        KZHeap_Free(storage);
        return out;
    }
    file_device_ = device;
    return out;
}

void DATASTORE::DestroyFileDevice() {
    if (!file_device_) return;
    KZRESULT ignored;
    if (Module()->FindDevice(kSaveDevice) == file_device_) Module()->UnregisterDevice(&ignored, kSaveDevice);
    file_device_->~KZSTEAM_CLOUD_FILE_DEVICE();
    KZHeap_Free(file_device_);
    file_device_ = nullptr;
}
