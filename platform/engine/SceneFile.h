// Scene and prefab files: XML descriptions of object trees with components and field values.
#pragma once

#include <memory>
#include <string>
#include <vector>

class GameObject;
class Transform;

namespace pugi { class xml_document; class xml_node; }

/// A parsed scene or prefab file, ready to be instantiated any number of times.
class Prefab {
public:
    ~Prefab();
    /// Parses and checks a file; on failure returns null and sets `error` to
    /// "<file>:<line>: <element>: <problem>".
    static std::unique_ptr<Prefab> LoadFile(const std::string& path, std::string& error);
    static std::unique_ptr<Prefab> LoadString(const std::string& text, const std::string& label, std::string& error);

    const std::string& name() const { return name_; }
    const std::string& path() const { return path_; }
    bool isScene() const { return isScene_; }

    /// Creates the objects. For a scene: every top-level object as a root; returns the first.
    /// For a prefab: its one root object under `parent`. Null with `error` set on a bad value.
    GameObject* Instantiate(Transform* parent, std::string& error, std::vector<GameObject*>* roots = nullptr) const;

private:
    Prefab() = default;
    std::string name_, path_, text_;
    bool isScene_ = false;
    std::unique_ptr<pugi::xml_document> doc_;
    std::vector<size_t> lineStarts_;
    friend struct SceneBuilder;
public:
    /// Line number of a node in the source text (1-based).
    int LineOf(const pugi::xml_node& node) const;
};
