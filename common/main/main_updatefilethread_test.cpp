#include "common/main/main_updatefilethread.h"

#include <gtest/gtest.h>

#include "kzlibrary/file/kzfile.h"
#include "kzlibrary/file/kzfilethread.h"

namespace {

int g_calls = 0;
KZRESULT g_result = 0;

void Count(KZRESULT result, KZFILEDEVICE*, void*) {
    ++g_calls;
    g_result = result;
}

TEST(MainUpdateFileThread, EachUpdatePassRunsTheWaitingCompletion) {
    KZFILE module;  // no devices: every delete fails
    FILE_THREAD thread(&module);
    MAIN_UPDATEFILETHREAD node(&thread);
    KZLibrary_RegisterUpdateFunction(KZLibrary_GetRecord(), &node, 0);

    FILE_THREAD_REQUEST request;
    request.kind = FILE_THREAD_DELETE;
    ASSERT_TRUE(request.SetPath("NONE:file"));
    request.device_callback = Count;
    ASSERT_TRUE(FileThread_Enqueue(&thread, &request));
    ASSERT_TRUE(FileThread_Enqueue(&thread, &request));

    for (int expected = 1; expected <= 2; ++expected) {
        ASSERT_EQ(KZEvent_Wait(&thread.completion_ready, KZ_WAIT_FOREVER), 1);
        KZLibrary_RunUpdateFunctions(KZLibrary_GetRecord());
        EXPECT_EQ(g_calls, expected);
        EXPECT_EQ(g_result, KZRESULT_FAILURE);
    }
    // Nothing waits: a pass does nothing.
    ASSERT_EQ(KZEvent_Wait(&thread.queue_idle, KZ_WAIT_FOREVER), 1);
    KZLibrary_RunUpdateFunctions(KZLibrary_GetRecord());
    EXPECT_EQ(g_calls, 2);
    KZLibrary_RemoveUpdateFunction(KZLibrary_GetRecord(), &node);
}

}  // namespace
