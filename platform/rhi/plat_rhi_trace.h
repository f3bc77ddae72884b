// What the trace device offers beyond the device interface: the record of
// calls, the memory it keeps for resources, and object bookkeeping. Tests of
// the engine's executor, caches and texture code read these.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/rhi/plat_rhi.h"

namespace plat::rhi {

// One call as the device received it. Arguments are the call's numbers in
// order: handles as their raw value, floats as their bit pattern, arrays
// element by element (a count argument comes before its elements), pointers
// to descriptions flattened the same way; a null optional array adds nothing.
struct TraceCall {
    std::string name;
    std::vector<int64_t> args;
    uint32_t thread = 0;  // the caller's thread token
};

class TraceDevice : public Device {
public:
    virtual std::vector<TraceCall> Calls() const = 0;
    virtual void ClearCalls() = 0;
    // The calls of that name, in order.
    std::vector<TraceCall> CallsNamed(const std::string& name) const;

    // The bytes the device keeps for a sub-resource (rows of row_pitch bytes,
    // depth slices of depth_pitch bytes); data null for an unknown handle.
    virtual MappedSubresource SubresourceMemory(Resource resource, uint32_t subresource) const = 0;

    // The thread that created an object (0 for an unknown handle), its
    // reference count, and the number of objects alive.
    virtual uint32_t CreatingThread(uint32_t object) const = 0;
    virtual uint32_t ReferenceCount(uint32_t object) const = 0;
    virtual uint32_t LiveObjectCount() const = 0;

    // The resource a view was made from (kNull for other handles).
    virtual Resource ViewResource(uint32_t view) const = 0;

    // Makes the next creation calls fail with the status (kOk stops it), for
    // tests of failure paths.
    virtual void FailCreations(Status status) = 0;
};

// The trace device behind a device, or null for other backends.
TraceDevice* AsTraceDevice(Device* device);

}  // namespace plat::rhi
