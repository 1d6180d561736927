/*
 * Turns PNG paths into GL textures for the UI's draw lists and answers size queries with or
 * without a GPU. Get loads a path on first request and keeps the outcome, failures included, so a
 * bad file is decoded and logged once until the cache is emptied. Size prefers a loaded texture's
 * dimensions and otherwise keeps a second map filled from file headers. Both maps are keyed by the
 * path as passed in, so "a" and "a.png" are separate entries. Textures belong to one GL context,
 * tracked by a generation number that Get and Clear compare with the render module's.
 */
#include "platform/gui/UITextureCache.h"

#include <unordered_map>

#include <glm/glm.hpp>

#include "platform/render/GLApi.h"
#include <stb_image.h>

#include "platform/engine/FileReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/render/RenderModule.h"

namespace {

// An id of 0 marks a failed load, whatever width and height hold.
struct Image {
    GLuint id = 0;
    int width = 0, height = 0;
};

std::unordered_map<std::string, Image>& Cache() {
    static std::unordered_map<std::string, Image> cache;
    return cache;
}

// Sizes of images read from their headers only (no GPU has them).
std::unordered_map<std::string, glm::ivec2>& HeaderSizes() {
    static std::unordered_map<std::string, glm::ivec2> sizes;
    return sizes;
}

Image Load(const std::string& path) {
    Image img;
    std::string file = path;
    // The length test keeps size() - 4 from wrapping around on short names. The match is
    // case-sensitive: "logo" becomes "logo.png", but "logo.PNG" becomes "logo.PNG.png".
    if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
    std::string full = Resources::ContentFile(file);
    if (full.empty()) full = Resources::ContentRoot() + "/" + file;
    int channels = 0;
    std::string bytes, error;
    if (!FileReader::Read(full, bytes, &error)) {
        Log::Error("UI: " + error);
        return img;
    }
    // The final 4 forces four channels whatever the file holds, matching the GL_RGBA upload below.
    unsigned char* pixels = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                                  &img.width, &img.height, &channels, 4);
    if (!pixels) {
        Log::Error("UI: cannot load image " + full + ": " + (stbi_failure_reason() ? stbi_failure_reason() : "unknown error"));
        return img;
    }
    glGenTextures(1, &img.id);
    glBindTexture(GL_TEXTURE_2D, img.id);
    // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; GL's default
    // would leave the texture incomplete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glBindTexture(GL_TEXTURE_2D, 0);
    stbi_image_free(pixels);
    return img;
}

// The GL context the cached textures were made on.
int& CacheGeneration() {
    static int generation = 0;
    return generation;
}

bool HasGpu() {
    RenderModule& r = RenderModule::Get();
    return r.initialized() && !r.headless();
}

}  // namespace

void* UITextureCache::Get(const std::string& path) {
    if (path.empty() || !HasGpu()) return nullptr;
    auto& cache = Cache();
    // Textures of a GL context that is gone: their names mean nothing now, load again.
    if (CacheGeneration() != RenderModule::Get().contextGeneration()) {
        // Dropped without glDeleteTextures, since the new context may have reused the same
        // numbers.
        cache.clear();
        CacheGeneration() = RenderModule::Get().contextGeneration();
    }
    auto it = cache.find(path);
    if (it == cache.end()) it = cache.emplace(path, Load(path)).first;
    return it->second.id ? reinterpret_cast<void*>(static_cast<intptr_t>(it->second.id)) : nullptr;
}

bool UITextureCache::Size(const std::string& path, int& width, int& height) {
    auto it = Cache().find(path);
    if (it != Cache().end() && it->second.id != 0) {
        width = it->second.width;
        height = it->second.height;
        return true;
    }
    // Not on a GPU (headless, or not drawn yet): the size from the file's header, read once.
    auto& headers = HeaderSizes();
    auto h = headers.find(path);
    if (h == headers.end()) {
        glm::ivec2 size(0);
        std::string file = path;
        if (file.size() < 4 || file.compare(file.size() - 4, 4, ".png") != 0) file += ".png";
        std::string full = Resources::ContentFile(file);
        std::string bytes;
        int channels = 0;
        if (!full.empty() && FileReader::Read(full, bytes) &&
            !stbi_info_from_memory(reinterpret_cast<const stbi_uc*>(bytes.data()), static_cast<int>(bytes.size()),
                                   &size.x, &size.y, &channels))
            size = glm::ivec2(0);
        h = headers.emplace(path, size).first;
    }
    // A failed read is stored as 0 x 0, so later calls end here without reading the file again,
    // leaving width and height untouched.
    if (h->second.x <= 0 || h->second.y <= 0) return false;
    width = h->second.x;
    height = h->second.y;
    return true;
}

void UITextureCache::Clear() {
    for (auto& [path, img] : Cache()) {
        // Deletes names only while the context that made them is still the current generation.
        if (img.id && HasGpu() && CacheGeneration() == RenderModule::Get().contextGeneration()) glDeleteTextures(1, &img.id);
    }
    Cache().clear();
}
