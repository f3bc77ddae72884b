#include "kzlibrary/graphics/kzgraphicsdevice.h"

#include <atomic>

namespace {
std::atomic<plat::rhi::Device*> current_device{nullptr};
std::atomic<unsigned> device_generation{0};
}

plat::rhi::Device* KZGraphics_GetDevice()
{
    return current_device.load(std::memory_order_acquire);
}

void KZGraphics_SetDevice(plat::rhi::Device* device)
{
    device_generation.fetch_add(1, std::memory_order_acq_rel);
    current_device.store(device, std::memory_order_release);
}

unsigned KZGraphics_GetDeviceGeneration()
{
    return device_generation.load(std::memory_order_acquire);
}
