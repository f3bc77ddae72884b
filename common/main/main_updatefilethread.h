// The main loop's node that hands file-thread completions to their callbacks,
// once per pass of the update list.
#pragma once

#include "kzlibrary/core/kzlibrary_lists.h"

class FILE_THREAD;

class MAIN_UPDATEFILETHREAD final : public KZLIBRARY::UPDATE_FUNCTION {
    KZ_CLASS("MAIN_UPDATEFILETHREAD", KZLIBRARY::UPDATE_FUNCTION)

    // thread: the file thread served (null: the process's).
    explicit MAIN_UPDATEFILETHREAD(FILE_THREAD* thread = nullptr) : thread_(thread) {}
    void Update() override;

private:
    FILE_THREAD* thread_;
};

// Puts the process's node into the update list; done by the main start-up.
void Main_RegisterFileThreadUpdate();
