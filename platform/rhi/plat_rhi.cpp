// Backend choice and the names of outcomes.
#include "platform/rhi/plat_rhi.h"

#include <cstdlib>
#include <cstring>

#include "platform/rhi/plat_rhi_gl.h"
#include "platform/rhi/plat_rhi_trace.h"

namespace plat::rhi {

std::unique_ptr<TraceDevice> CreateTraceDevice(const DeviceOptions& options);

const char* StatusName(Status status) {
    switch (status) {
        case Status::kOk: return "ok";
        case Status::kNotReady: return "not ready";
        case Status::kWasStillDrawing: return "was still drawing";
        case Status::kInvalidArgument: return "invalid argument";
        case Status::kOutOfMemory: return "out of memory";
        case Status::kUnsupported: return "unsupported";
        case Status::kDeviceRemoved: return "device removed";
    }
    return "unknown";
}

Status CreateDevice(Backend backend, const DeviceOptions& options, std::unique_ptr<Device>* out) {
    out->reset();
    switch (backend) {
        case Backend::kTrace: *out = CreateTraceDevice(options); return Status::kOk;
        case Backend::kOpenGL: return CreateGlDevice(options, out);
    }
    return Status::kInvalidArgument;
}

Backend BackendFromEnvironment(Backend fallback) {
    const char* name = std::getenv("KZPLAT_RHI");
    if (!name) return fallback;
    if (std::strcmp(name, "trace") == 0) return Backend::kTrace;
    if (std::strcmp(name, "gl") == 0) return Backend::kOpenGL;
    return fallback;
}

TraceDevice* AsTraceDevice(Device* device) { return dynamic_cast<TraceDevice*>(device); }

std::vector<TraceCall> TraceDevice::CallsNamed(const std::string& name) const {
    std::vector<TraceCall> named;
    for (TraceCall& call : Calls())
        if (call.name == name) named.push_back(std::move(call));
    return named;
}

}  // namespace plat::rhi
