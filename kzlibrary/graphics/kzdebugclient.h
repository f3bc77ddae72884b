// The development link to a workstation tool. Linux builds carry no link, so
// the client is never connected and callers take their offline paths.
#pragma once

class KZDEBUGCLIENT {
public:
    static bool IsConnected();
};
