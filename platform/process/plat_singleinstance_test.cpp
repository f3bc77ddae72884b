#include "platform/process/plat_singleinstance.h"

#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <string>

namespace {

std::string UniqueName(const char* what) { return std::string("kztest-") + what + "-" + std::to_string(getpid()); }

}  // namespace

TEST(SingleInstance, SecondHolderIsRefusedAndCanRaiseTheFirst) {
    std::string name = UniqueName("raise");
    plat::SingleInstance first(name.c_str());
    ASSERT_EQ(first.Acquire(), plat::SingleInstanceStatus::Acquired);
    EXPECT_FALSE(first.TakeRaiseRequest());

    // flock locks belong to the open file, so a second open in this process
    // is refused like another process would be.
    plat::SingleInstance second(name.c_str());
    EXPECT_EQ(second.Acquire(), plat::SingleInstanceStatus::AlreadyRunning);
    EXPECT_TRUE(second.SendRaise());
    EXPECT_TRUE(first.TakeRaiseRequest());
    EXPECT_FALSE(first.TakeRaiseRequest());  // once per request

    first.Release();
    EXPECT_FALSE(second.SendRaise());  // nobody listens any more
    EXPECT_EQ(second.Acquire(), plat::SingleInstanceStatus::Acquired);
    unlink(second.LockPath().c_str());
}

TEST(SingleInstance, AnotherProcessSeesTheLockUntilTheHolderEnds) {
    std::string name = UniqueName("process");
    plat::SingleInstance holder(name.c_str());
    ASSERT_EQ(holder.Acquire(), plat::SingleInstanceStatus::Acquired);
    pid_t child = fork();
    if (child == 0) {
        plat::SingleInstance other(name.c_str());
        bool refused = other.Acquire() == plat::SingleInstanceStatus::AlreadyRunning;
        _exit(refused && other.SendRaise() ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_TRUE(holder.TakeRaiseRequest());
    unlink(holder.LockPath().c_str());
}

TEST(SingleInstance, StrangersOnTheSocketAreIgnored) {
    std::string name = UniqueName("stranger");
    plat::SingleInstance first(name.c_str());
    ASSERT_EQ(first.Acquire(), plat::SingleInstanceStatus::Acquired);
    // A connection that says something else, or nothing, does not raise.
    for (const char* message : {"HELLO", ""}) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address = {};
        address.sun_family = AF_UNIX;
        std::string abstract = plat::RaiseSocketName(first.LockPath());
        std::memcpy(address.sun_path + 1, abstract.data(), abstract.size());
        socklen_t length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + abstract.size());
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&address), length), 0);
        send(fd, message, std::strlen(message), MSG_NOSIGNAL);
        close(fd);
        EXPECT_FALSE(first.TakeRaiseRequest()) << message;
    }
    EXPECT_NE(first.LockPath().find(name + ".lock"), std::string::npos);
    unlink(first.LockPath().c_str());
}
