// The game data store: the saved game data and the devices it is written to.
#pragma once

#include "kzlibrary/core/kzresult.h"

class KZFILE;
class KZHEAPINTERFACE;
class KZSTEAM_CLOUD_FILE_DEVICE;

class DATASTORE {
public:
    // heap: where the store's objects live (null: the global heap); module:
    // the file module its devices join (null: the process's).
    explicit DATASTORE(KZHEAPINTERFACE* heap = nullptr, KZFILE* module = nullptr);
    ~DATASTORE();
    DATASTORE(const DATASTORE&) = delete;
    DATASTORE& operator=(const DATASTORE&) = delete;

    // Builds and registers the "SAVE:" device while the store platform is
    // active; NOT_INITIALIZED when it is not (saves then have no device).
    KZRESULT* CreateAndInitFileDevice(KZRESULT* out);
    // Unregisters and destroys the device.
    void DestroyFileDevice();
    KZSTEAM_CLOUD_FILE_DEVICE* GetFileDevice() const { return file_device_; }

private:
    KZFILE* Module() const;

    KZHEAPINTERFACE* heap_;
    KZFILE* module_;
    KZSTEAM_CLOUD_FILE_DEVICE* file_device_ = nullptr;
};
