// One running copy per user: the first copy holds an exclusive lock on a file
// in the user's runtime folder and listens on an abstract local socket named
// after that file; a
// second copy finds the lock taken and asks the first, through the socket, to
// raise its window. Plain types only.
#pragma once

#include <string>

namespace plat {

enum class SingleInstanceStatus {
    Acquired,        // this is the only copy
    AlreadyRunning,  // another copy holds the lock
    Failed,          // the lock could not be tried; start as if alone
};

class SingleInstance {
public:
    // name: the program's name, used for the lock file and the socket.
    explicit SingleInstance(const char* name);
    ~SingleInstance();  // releases the lock and closes the socket
    SingleInstance(const SingleInstance&) = delete;
    SingleInstance& operator=(const SingleInstance&) = delete;

    SingleInstanceStatus Acquire();
    // For a second copy: asks the running one to raise its window. False when
    // nobody listened.
    bool SendRaise();
    // For the running copy: true once per raise request received since the
    // last call; never blocks.
    bool TakeRaiseRequest();
    void Release();

    // The lock file: $XDG_RUNTIME_DIR, else the temporary folder, + name + ".lock".
    const std::string& LockPath() const { return lock_path_; }

private:
    std::string name_;
    std::string lock_path_;
    int lock_fd_ = -1;
    int listen_fd_ = -1;
};

// The abstract socket name (without its leading zero byte) that the holder of
// lock_path listens on.
std::string RaiseSocketName(const std::string& lock_path);

}  // namespace plat
