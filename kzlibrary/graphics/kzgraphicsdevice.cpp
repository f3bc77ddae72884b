#include "kzlibrary/graphics/kzgraphicsdevice.h"

#include <atomic>

namespace {
std::atomic<plat::rhi::Device*> current_device{nullptr};
}

plat::rhi::Device* KZGraphics_GetDevice()
{
    return current_device.load(std::memory_order_acquire);
}

void KZGraphics_SetDevice(plat::rhi::Device* device)
{
    current_device.store(device, std::memory_order_release);
}
