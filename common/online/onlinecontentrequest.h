// A web-service request whose reply the main thread reads: the reply's fields
// are copied on the request's own thread when it completes, and the
// completion runs later on the main thread, which then frees the request.
#pragma once

#include <mutex>

#include "kzlibrary/fieldlist/kzfieldlist.h"
#include "kzlibrary/kzonline/kzonlineservice.h"

class ONLINE_CONTENT_THREADSAFE_REQUEST_CALLBACK final : public KZONLINE_SERVICE_REQUEST::CALLBACK {
    KZ_CLASS("ONLINE_CONTENT_THREADSAFE_REQUEST_CALLBACK", KZONLINE_SERVICE_REQUEST::CALLBACK)
public:
    using COMPLETION = void (*)(const KZFIELDLIST_READ_ONLY* reply, KZRESULT result);

    explicit ONLINE_CONTENT_THREADSAFE_REQUEST_CALLBACK(COMPLETION completion) : completion_(completion) {}

    // On the request's thread.
    void OnRequestComplete(KZONLINE_SERVICE_REQUEST* request, KZRESULT result) override;

    // On the main thread: once the reply is in, runs the completion, frees the
    // request and the callback; true then (the callback is gone).
    bool DeliverIfDone();

    // Creates a request of the service and starts it with a new callback.
    // Answers the creation's result word when no request could be made, else
    // 0; *started is the running callback, null when the start failed.
    static KZRESULT Start(string_crc service, COMPLETION completion, ONLINE_CONTENT_THREADSAFE_REQUEST_CALLBACK** started);

private:
    COMPLETION completion_;
    KZONLINE_SERVICE_REQUEST* request_ = nullptr;
    std::mutex lock_;
    KZFIELDLIST reply_;
    KZRESULT result_ = 0;
    bool done_ = false;
};
