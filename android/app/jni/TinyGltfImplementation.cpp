// The glTF model reader compiled once for the phone build (Debian ships it compiled as
// libtinygltf on the desktop); stb's image code is in StbImplementation.c.
#define TINYGLTF_IMPLEMENTATION
#include <tiny_gltf.h>
