// Packaged textures become KZTEXTUREs: the texture resource handler's factory
// reads the archive's "texture.dds" or "texture.png" (any image the resource
// decoder takes), decodes it to a DDS and creates the texture from its levels.
#pragma once

struct KZRESOURCE_OBJECT_FACTORY;

// The factory the texture module installs when it starts.
const KZRESOURCE_OBJECT_FACTORY* KZTextureResource_GetFactory();
