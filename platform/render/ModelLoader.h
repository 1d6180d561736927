// Reads glTF 2.0 models (.glb, and .gltf with its buffers beside it) into the game's frame, and
// keeps every model loaded by resource path so that a model shared by many renderers is read once.
#pragma once

#include <string>
#include <string_view>

#include "platform/render/Model.h"

class ModelLoader {
public:
    /// The model at a resource path such as "models/Sweeper_Mini" (".glb", else ".gltf", looked up
    /// in the content and then the generated content directory). Loaded once and kept; null when
    /// missing or broken, with one error naming the file and the problem logged the first time.
    static const Model* Get(std::string_view resourcePath);
    /// Parses a whole file. False with `error` saying what is wrong (the file name included).
    static bool LoadFile(const std::string& path, Model& out, std::string& error);
    /// Parses glTF bytes; `binary` for .glb. `baseDir` is where a .gltf's buffers and images are;
    /// `label` names the file in errors.
    static bool Parse(const std::string& bytes, bool binary, const std::string& baseDir, const std::string& label,
                      Model& out, std::string& error);
    /// Forgets every loaded model (tests; the drawing back end keeps uploads by model id).
    static void ClearCache();
};
