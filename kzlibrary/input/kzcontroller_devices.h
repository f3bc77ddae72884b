// The three device hubs of the controller system: pads, joysticks and the
// keyboard-and-mouse pair.
#pragma once

#include "kzlibrary/input/kzcontroller.h"

// Each builds its hub's default mapping and the hub (once; later calls return it).
KZCONTROLLER_HUB* KZController_CreateXInputHub();
KZCONTROLLER_HUB* KZController_CreateDirectInputHub();
KZCONTROLLER_HUB* KZController_CreateKeyboardMouseHub();
// Forgets the device modules' own state (caches, flags) after the hubs are gone.
void KZController_ResetDeviceModules();
void KZController_ResetXInputModule();
void KZController_ResetDirectInputModule();

// Pads.
void KZController_StopAllVibration();
// The VIBRATION scale of the video settings (0-3; 1 until set).
void KZController_SetVibrationScale(float scale);

// Joysticks.
void KZController_RequestDeviceScan();
int KZController_IsXInputDevice(uint32_t vendor_product);
// Writes the product identity (four words) and known-device kind of a joystick
// controller into out[0..4]; other controllers leave out untouched.
void KZController_GetDirectInputIdentity(KZCONTROLLER* controller, uint32_t out[5]);
// The known-device mapping for a product (entry 4's for unknown products).
const KZCONTROLLER_MAPPING* KZController_GetKnownDeviceMapping(uint16_t vendor, uint16_t product);

// Keyboard and mouse: 1 reads held keys, 0 reads typed keys as short presses.
void KZController_SetKeyboardMouseMode(int32_t mode);
