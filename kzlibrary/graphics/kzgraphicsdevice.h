// The process's graphics device: set by the screen's start-up once the device
// exists (and cleared when it goes), read by every module that creates device
// objects. Null while no device exists; callers then keep CPU data only.
#pragma once

namespace plat::rhi {
class Device;
}

plat::rhi::Device* KZGraphics_GetDevice();
void KZGraphics_SetDevice(plat::rhi::Device* device);
