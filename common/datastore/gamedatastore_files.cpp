#include "common/datastore/gamedatastore_saves.h"

#include "common/datastore/gamedatastore.h"

#include "kzlibrary/core/kzresult.h"
#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzstream.h"

void GameDataStore_FilesExist(GAMEDATASTORE*, const char* const* names, int32_t* exists, int32_t count) {
    if (!names || !exists) return;
    for (int32_t i = 0; i < count; ++i) {
        if (!names[i]) {
            exists[i] = 0;
            continue;
        }
        KZFILEHANDLE handle;
        KZRESULT result = KZRESULT_SUCCESS;
        KZFile_Get()->OpenSimple(&result, &handle, names[i], KZFILE_READ, KZFILE_NO_WRITE, KZFILE_NO_CREATE);
        // Anything but a missing file counts as present: a save the device
        // cannot read right now must not be taken for a free slot.
        exists[i] = result == KZRESULT_FILE_NOT_FOUND || result == GAMEDATASTORE_FILE_MISSING_RESULT ? 0 : 1;
        if (result == KZRESULT_SUCCESS) {
            KZRESULT closed = KZRESULT_SUCCESS;
            handle.Close(&closed);
        }
    }
}

bool GameDataStore_IsRosterLoading() {
    return GameDataStore_Get()->GetRosterState() == GAMEDATASTORE::ROSTER_LOADING;
}
