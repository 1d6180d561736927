// Resources under content/: text by path and prefabs (scene-file fragments) by path.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

class GameObject;
class Transform;
class Prefab;

class Resources {
public:
    /// The content directory (found beside the program, above it, or in the source tree).
    static const std::string& ContentRoot();
    static void SetContentRoot(const std::string& dir);
    /// The generated content directory: what the content tools write at build time (the city,
    /// models, music, mission content). Looked up after the content directory.
    static const std::string& GeneratedRoot();
    static void SetGeneratedRoot(const std::string& dir);
    /// Full path of a content file given with its extension ("textures/road.png"), from the
    /// content directory or else the generated one; "" if absent or the path leaves content.
    static std::string ContentFile(std::string_view relativePath);
    /// Full file path of a resource path such as "raw/GameSettings" (tries .xml, .txt, .json); "" if absent.
    static std::string FindFile(std::string_view resourcePath);
    /// Reads a text resource; false (and nothing logged) when it does not exist.
    static bool LoadText(std::string_view resourcePath, std::string& out);
    /// Loads (once, then cached) a prefab such as "Prefabs/Missions/Mission_003"; null with an error
    /// logged when it is missing or malformed.
    static const Prefab* LoadPrefab(std::string_view resourcePath);
    /// The same, with nothing logged: null with `error` saying what is wrong and where.
    static const Prefab* LoadPrefab(std::string_view resourcePath, std::string& error);
    static void ClearCache();
};

/// Creates a copy of a prefab; the copy's root keeps the template's name.
GameObject* Instantiate(const Prefab* prefab, Transform* parent = nullptr);
GameObject* Instantiate(const Prefab* prefab, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
/// Copies a live object with its children and bound field values; references into the copied
/// hierarchy point at the copies. The copy is named like the original.
GameObject* Instantiate(GameObject* original, Transform* parent = nullptr);
GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);
