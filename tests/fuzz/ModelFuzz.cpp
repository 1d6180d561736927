// Models: any bytes, as a binary .glb or as .gltf text, load into a model whose indices all
// point at vertices, or are refused with a message.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/render/ModelLoader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    std::string bytes = fuzz::Text(data, size);
    bool binary = bytes.compare(0, 4, "glTF") == 0;
    Model model;
    std::string error;
    if (!ModelLoader::Parse(bytes, binary, fuzz::DataDir(), binary ? "fuzz.glb" : "fuzz.gltf", model, error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    for (const ModelPrimitive& p : model.primitives) {
        if (p.indices.size() % 3 != 0) std::abort();
        for (uint32_t i : p.indices) if (i >= p.vertices.size()) std::abort();
        if (p.node < 0 || static_cast<size_t>(p.node) >= model.nodes.size()) std::abort();
        if (p.material >= static_cast<int>(model.materials.size())) std::abort();
    }
    for (const ModelMaterial& m : model.materials)
        if (m.image >= static_cast<int>(model.images.size())) std::abort();
    return 0;
}
