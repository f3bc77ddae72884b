// The factory the scene and font resource handlers build their objects with.
#pragma once

struct KZRESOURCE_OBJECT_FACTORY;

const KZRESOURCE_OBJECT_FACTORY* KZScene_GetResourceFactory();
