#include "common/main/main_singleinstance.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "platform/process/plat_singleinstance.h"

TEST(MainSingleInstance, SecondCopyRaisesTheFirstAndEndsWithZero) {
    std::string name = "kztest-main-" + std::to_string(getpid());
    ASSERT_EQ(Main_TakeInstanceLock(name.c_str()), MAIN_INSTANCE_ALONE);
    pid_t child = fork();
    if (child == 0) {
        // The child stands for a second start of the program.
        _exit(Main_TakeInstanceLock(name.c_str()) == MAIN_INSTANCE_OTHER_RUNNING ? 0 : 3);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(Main_TakeRaiseRequest());
    EXPECT_FALSE(Main_TakeRaiseRequest());

    Main_ReleaseSingleInstance();
    EXPECT_FALSE(Main_TakeRaiseRequest());
    plat::SingleInstance probe(name.c_str());
    EXPECT_EQ(probe.Acquire(), plat::SingleInstanceStatus::Acquired);  // released
    unlink(probe.LockPath().c_str());
}

TEST(MainSingleInstance, TheProgramCheckEndsASecondCopyWithExitCodeZero) {
    // A folder of our own: a running game (or another test run) may hold the
    // real lock in the shared temporary folder.
    std::string folder = ::testing::TempDir() + "kztest-instance-XXXXXX";
    ASSERT_NE(mkdtemp(folder.data()), nullptr);
    setenv("XDG_RUNTIME_DIR", folder.c_str(), 1);
    plat::SingleInstance first("QBL ZJ15");
    ASSERT_EQ(first.Acquire(), plat::SingleInstanceStatus::Acquired);
    EXPECT_EXIT(Main_CheckSingleInstance(), ::testing::ExitedWithCode(0), "");
    EXPECT_TRUE(first.TakeRaiseRequest());
    first.Release();
    unlink(first.LockPath().c_str());
    rmdir(folder.c_str());
    unsetenv("XDG_RUNTIME_DIR");
}
