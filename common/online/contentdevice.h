// The content device: downloadable content served from the platform's
// content store. This platform has no store: mounting leaves the device
// "not ready", and the game runs on its installed content alone.
#pragma once

// Mounts the content device and the streamed-file devices over it; false
// when there is nothing to mount.
bool ContentDevice_Mount();
bool ContentDevice_IsReady();
// Makes the device answer ready (or not) without a store behind it: the
// manifest swap's tests run against a ready content device.
void ContentDevice_SetReady(bool ready);
