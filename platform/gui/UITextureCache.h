// Images for sprites: PNG files under content/ loaded once and handed to the GUI back end.
// Headless runs have no GPU: every image reads as missing and sprites draw their area instead.
#pragma once

#include <string>

class UITextureCache {
public:
    /// Texture handle of the draw list for "textures/ui_logo" (".png" optional); null when it
    /// cannot be loaded (logged once per path) or when nothing is drawn on a GPU.
    static void* Get(const std::string& path);
    /// Pixel size of an image, also without a GPU (then read from the file's header once);
    /// false when the file cannot be read.
    static bool Size(const std::string& path, int& width, int& height);
    /// Forgets every image (the GL context is going away).
    static void Clear();
};
