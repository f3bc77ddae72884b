// The process's graphics device: set by the screen's start-up once the device
// exists (and cleared when it goes), read by every module that creates device
// objects. Null while no device exists; callers then keep CPU data only.
#pragma once

namespace plat::rhi {
class Device;
}

plat::rhi::Device* KZGraphics_GetDevice();
void KZGraphics_SetDevice(plat::rhi::Device* device);
// Counts the changes of the device: objects kept from an older count belong
// to a device that may be gone (or a new one at the same address).
unsigned KZGraphics_GetDeviceGeneration();
