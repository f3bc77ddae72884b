// The program runs once per user: a second copy asks the first to come to
// the front and ends with exit code 0.
#pragma once

enum MAIN_INSTANCE_CHECK {
    MAIN_INSTANCE_ALONE = 0,
    MAIN_INSTANCE_OTHER_RUNNING = 1,
    // The check itself failed: not taken as a second copy; start-up goes on
    // and nothing is released at the end.
    MAIN_INSTANCE_UNCHECKED = 2,
};

// Takes the instance lock named name ("QBL ZJ15" for the game); another copy
// is asked to raise its window. Does not end the process.
MAIN_INSTANCE_CHECK Main_TakeInstanceLock(const char* name);
// The start-up check: ends the process with exit code 0 when another copy
// runs; returns 1 otherwise.
int Main_CheckSingleInstance();
// True once for each raise request from a later copy since the last call;
// the window pump asks it.
bool Main_TakeRaiseRequest();
// Drops the lock at the end of the frame loop.
void Main_ReleaseSingleInstance();
