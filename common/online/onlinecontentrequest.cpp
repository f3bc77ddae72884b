#include "common/online/onlinecontentrequest.h"

namespace {
constexpr float kContentRequestTimeoutSeconds = 30.0f;
}

void ONLINE_CONTENT_THREADSAFE_REQUEST_CALLBACK::OnRequestComplete(KZONLINE_SERVICE_REQUEST* request, KZRESULT result) {
    std::lock_guard<std::mutex> hold(lock_);
    KZRESULT copied = KZRESULT_SUCCESS;
    reply_.Assign(&copied, &request->fields);
    result_ = copied == KZRESULT_SUCCESS ? result : copied;
    done_ = true;
}

bool ONLINE_CONTENT_THREADSAFE_REQUEST_CALLBACK::DeliverIfDone() {
    {
        std::lock_guard<std::mutex> hold(lock_);
        if (!done_) return false;
    }
    if (completion_) completion_(&reply_, result_);
    OnlineServiceManager_Get()->DeleteRequest(request_);
    delete this;
    return true;
}

KZRESULT ONLINE_CONTENT_THREADSAFE_REQUEST_CALLBACK::Start(string_crc service, COMPLETION completion,
                                                           ONLINE_CONTENT_THREADSAFE_REQUEST_CALLBACK** started) {
    *started = nullptr;
    KZONLINE_SERVICE_MANAGER* manager = OnlineServiceManager_Get();
    if (!manager) return KZRESULT_SERVICE_NOT_FOUND;
    KZONLINE_SERVICE_REQUEST* request = nullptr;
    KZRESULT created = 0;
    if (*manager->CreateRequest(&created, &request, service) != KZRESULT_SUCCESS || !request) return created;
    auto* callback = new ONLINE_CONTENT_THREADSAFE_REQUEST_CALLBACK(completion);
    callback->request_ = request;
    KZRESULT result = 0;
    request->Start(&result, callback, kContentRequestTimeoutSeconds);
    if (result == KZRESULT_SUCCESS) {
        *started = callback;
        return 0;
    }
    // A start that did not succeed has told the callback already; nothing runs.
    manager->DeleteRequest(request);
    delete callback;
    return 0;
}
