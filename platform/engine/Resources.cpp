// Resources under the content directory, the prefab cache and object copies.
#include "platform/engine/Resources.h"

#include <sys/stat.h>

#include <cstdint>
#include <map>
#include <unordered_map>

#include <SDL.h>

#include "platform/engine/Engine.h"
#include "platform/engine/FileReader.h"
#include "platform/engine/Log.h"
#include "platform/engine/SceneFile.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Transform.h"

namespace {
// Finds resource files under two root folders, keeps parsed prefabs by resource path and makes
// object copies from prefabs or live objects. A lookup checks the path, then tries the content
// root before the generated one; LoadPrefab parses the file found and stores the result for later
// calls. The roots and the cache are function-local statics shared by the static methods. Setting
// either root empties the cache, so a Prefab pointer must not be held across such a call. Copying
// a live object first builds the whole new tree and then copies field values, redirecting
// references through a map from originals to copies.
bool IsDir(const std::string& p) {
    struct stat st{};
    return ::stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}
bool IsFile(const std::string& p) { return FileReader::Exists(p); }
std::string& Root() {
    static std::string root;
    return root;
}
// Written by ContentRoot() when it picks a folder relative to the program, and read by
// GeneratedRoot(). It stays false when the root came from the environment, SetContentRoot() or the
// compiled-in path.
bool& InstalledContent() {
    static bool installed = false;
    return installed;
}
std::string& GenRoot() {
    static std::string root;
    return root;
}
// The transparent comparator lets LoadPrefab search with a string_view without building a string.
// Holding each prefab by unique_ptr keeps its address fixed while the map grows.
std::map<std::string, std::unique_ptr<Prefab>, std::less<>>& Cache() {
    static std::map<std::string, std::unique_ptr<Prefab>, std::less<>> cache;
    return cache;
}
bool SafeResourcePath(std::string_view p) {
    // Resource paths stay inside the content directory.
    if (p.empty() || p.front() == '/' || p.find('\\') != std::string_view::npos) return false;
    // Compares whole parts between slashes, so "a/../b" is refused while "a..b" passes. For "a/"
    // the last start equals the size, which substr accepts and which yields an empty part.
    size_t start = 0;
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        std::string_view part = p.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (part == "..") return false;
        if (slash == std::string_view::npos) break;
        start = slash + 1;
    }
    return true;
}
}  // namespace

// The first call decides and later calls return the stored string; an empty string means
// undecided.
const std::string& Resources::ContentRoot() {
    std::string& root = Root();
    if (!root.empty()) return root;
#ifdef __ANDROID__
    // The package's assets: content/ and the generated content merged into one folder.
    return root = "content";
#endif
    if (const char* env = std::getenv("VARDELLO_CONTENT"); env && IsDir(env)) return root = env;
    if (char* base = SDL_GetBasePath()) {
        std::string b = base;
        SDL_free(base);
        for (const char* rel : {"content", "../content", "../share/vardello/content"}) {
            // A bare folder named content is not enough: it must hold scenes/, otherwise the next
            // candidate is tried.
            if (!IsDir(b + rel + "/scenes")) continue;
            // Beside the program or installed, the generated content is merged into the folder.
            InstalledContent() = std::string(rel) != "../content";
            return root = b + rel;
        }
    }
    return root = VARDELLO_SOURCE_CONTENT;
}

// Destroys every cached prefab, so pointers returned earlier by LoadPrefab dangle. A generated
// root that was already chosen is kept.
void Resources::SetContentRoot(const std::string& dir) {
    Root() = dir;
    ClearCache();
}

// Falls back to the content root, in which case lookups search the same folder twice.
// ContentRoot() has to run before InstalledContent() is read, because choosing the root is what
// sets that flag.
const std::string& Resources::GeneratedRoot() {
    std::string& root = GenRoot();
    if (!root.empty()) return root;
#ifdef __ANDROID__
    return root = ContentRoot();
#endif
    if (const char* env = std::getenv("VARDELLO_GENERATED_CONTENT"); env && IsDir(env)) return root = env;
    if (char* base = SDL_GetBasePath()) {
        std::string b = base;
        SDL_free(base);
        if (IsDir(b + "generated-content")) return root = b + "generated-content";
    }
    // An installed game never reads the build tree it was built in.
    if (ContentRoot().empty() || InstalledContent()) return root = ContentRoot();
#ifdef VARDELLO_GENERATED_CONTENT
    if (IsDir(VARDELLO_GENERATED_CONTENT)) return root = VARDELLO_GENERATED_CONTENT;
#endif
    // An installed game has both halves merged into one folder.
    return root = ContentRoot();
}

void Resources::SetGeneratedRoot(const std::string& dir) {
    GenRoot() = dir;
    ClearCache();
}

// The name must match exactly, since no extension is added. A file present under both roots is
// taken from the content root.
std::string Resources::ContentFile(std::string_view relativePath) {
    if (!SafeResourcePath(relativePath)) return {};
    for (const std::string* root : {&ContentRoot(), &GeneratedRoot()}) {
        std::string candidate = *root + "/" + std::string(relativePath);
        if (IsFile(candidate)) return candidate;
    }
    return {};
}

std::string Resources::FindFile(std::string_view resourcePath) {
    if (!SafeResourcePath(resourcePath)) return {};
    for (const std::string* root : {&ContentRoot(), &GeneratedRoot()}) {
        std::string base = *root + "/" + std::string(resourcePath);
        // The empty extension comes first, so a path that already has its extension works too. One
        // root is tried with all four endings before the next, so x.json in the content root wins
        // over x.xml in the generated one.
        for (const char* ext : {"", ".xml", ".txt", ".json"}) {
            std::string candidate = base + ext;
            if (IsFile(candidate)) return candidate;
        }
    }
    return {};
}

bool Resources::LoadText(std::string_view resourcePath, std::string& out) {
    std::string file = FindFile(resourcePath);
    return !file.empty() && ReadFile(file, out);
}

const Prefab* Resources::LoadPrefab(std::string_view resourcePath) {
    std::string error;
    const Prefab* p = LoadPrefab(resourcePath, error);
    if (!p) Log::Error(error);
    return p;
}

// The key is the path as given, so "a" and "a.xml" become two separate Prefab objects even if they
// name one file. Failures are not stored, so a later call tries the file again. On success error
// is left untouched.
const Prefab* Resources::LoadPrefab(std::string_view resourcePath, std::string& error) {
    auto& cache = Cache();
    auto it = cache.find(resourcePath);
    if (it != cache.end()) return it->second.get();
    std::string file = FindFile(resourcePath);
    if (file.empty()) {
        error = "Prefab not found: " + std::string(resourcePath);
        return nullptr;
    }
    std::unique_ptr<Prefab> prefab = Prefab::LoadFile(file, error);
    if (!prefab) return nullptr;
    if (prefab->isScene()) {
        error = file + ": a prefab file must have a <Prefab> root";
        return nullptr;
    }
    // Taken before the move, which leaves the local unique_ptr null.
    const Prefab* p = prefab.get();
    cache.emplace(std::string(resourcePath), std::move(prefab));
    return p;
}

void Resources::ClearCache() { Cache().clear(); }

// Null is accepted so that the result of LoadPrefab can be passed straight in.
GameObject* Instantiate(const Prefab* prefab, Transform* parent) {
    if (!prefab) return nullptr;
    std::string error;
    GameObject* go = prefab->Instantiate(parent, error);
    if (!go) Log::Error("Instantiate " + prefab->path() + ": " + error);
    return go;
}

GameObject* Instantiate(const Prefab* prefab, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    // Placed before Awake runs, as the template's own transform would be.
    if (!prefab) return nullptr;
    Engine& e = Engine::Get();
    // Prefab::Instantiate has a suspend and resume pair of its own; this outer pair also covers
    // the placement below.
    e.SuspendActivation();
    std::string error;
    GameObject* go = prefab->Instantiate(parent, error);
    if (go) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    } else {
        Log::Error("Instantiate " + prefab->path() + ": " + error);
    }
    // Reached on failure too, with an empty list, so that the suspension above is matched by a
    // resume.
    e.ResumeActivation(go ? std::vector<GameObject*>{go} : std::vector<GameObject*>{});
    return go;
}

namespace {
// Pairs each original object, transform and component with its copy. The component pairs are kept
// in a list as well, for the later pass that copies field values.
struct CloneMap {
    std::unordered_map<const Object*, Object*> map;
    std::vector<std::pair<Component*, Component*>> components;
};

// Copies one object without its children. Field values wait until the whole tree exists, since a
// field may refer to an object not yet copied.
GameObject* CloneOne(GameObject* src, Transform* parent, CloneMap& m) {
    GameObject* go = GameObject::Create(src->name(), parent);
    go->SetTag(src->tag());
    go->SetLayer(src->layer());
    go->SetActive(src->activeSelf());
    Transform* st = src->transform();
    go->transform()->SetLocalPosition(st->localPosition());
    go->transform()->SetLocalRotation(st->localRotation());
    go->transform()->SetLocalScale(st->localScale());
    m.map[src] = go;
    m.map[st] = go->transform();
    for (const auto& c : src->components()) {
        // The transform came with the new object and is already mapped. A component that is
        // skipped here has no map entry, so references to it keep pointing at the original.
        if (!c->IsAlive() || c.get() == st) continue;
        Component* copy = go->AddComponent(c->GetClassInfo());
        if (!copy) continue;
        copy->SetEnabled(c->enabled());
        m.map[c.get()] = copy;
        m.components.emplace_back(c.get(), copy);
    }
    return go;
}

GameObject* CloneTree(GameObject* src, Transform* parent, CloneMap& m) {
    // The source tree is listed before anything is made: the copy may be placed inside it.
    struct Node { GameObject* source; size_t parent; };
    // Entries are appended while the loop runs, which puts parents before their children: a root
    // with children 1 and 2 gets the first child of 1 as entry 3, with parent 1. SIZE_MAX is not
    // used as an index because entry 0 takes the given parent.
    std::vector<Node> nodes{{src, SIZE_MAX}};
    for (size_t i = 0; i < nodes.size(); ++i) {
        Transform* t = nodes[i].source->transform();
        for (int k = 0; k < t->childCount(); ++k)
            if (t->GetChild(k)->gameObject()->IsAlive()) nodes.push_back({t->GetChild(k)->gameObject(), i});
    }
    std::vector<GameObject*> made(nodes.size());
    for (size_t i = 0; i < nodes.size(); ++i)
        made[i] = CloneOne(nodes[i].source, i == 0 ? parent : made[nodes[i].parent]->transform(), m);
    return made[0];
}

// Copies one value by its kind, going into arrays element by element. References to something
// outside the copied tree, and null ones, have no map entry and are copied unchanged.
void CopyValue(const TypeInfo* type, void* dst, const void* src, const CloneMap& m) {
    auto remap = [&](const Object* o) -> Object* {
        auto it = m.map.find(o);
        return it == m.map.end() ? const_cast<Object*>(o) : it->second;
    };
    switch (type->kind) {
    case TypeKind::ObjectRef: {
        GameObject* g = static_cast<const Ref<GameObject>*>(src)->Get();
        static_cast<Ref<GameObject>*>(dst)->Reset(static_cast<GameObject*>(remap(g)));
        break;
    }
    case TypeKind::ComponentRef: {
        Component* c = static_cast<const Ref<Component>*>(src)->Get();
        static_cast<Ref<Component>*>(dst)->Reset(static_cast<Component*>(remap(c)));
        break;
    }
    case TypeKind::Array: {
        void* s = const_cast<void*>(src);
        size_t n = type->size(s);
        // Sized first so that every element address requested below exists.
        type->resize(dst, n);
        for (size_t i = 0; i < n; ++i) CopyValue(type->element, type->at(dst, i), type->at(s, i), m);
        break;
    }
    default:
        if (type->copy) type->copy(dst, src);
        break;
    }
}
}  // namespace

GameObject* Instantiate(GameObject* original, Transform* parent) {
    if (!original || !original->IsAlive()) return nullptr;
    Engine& e = Engine::Get();
    e.SuspendActivation();
    CloneMap m;
    GameObject* go = CloneTree(original, parent, m);
    for (auto& [src, dst] : m.components) {
        for (const MemberInfo& mem : src->GetClassInfo()->members) {
            // Members without an address are properties; their setters are not called, so only
            // stored fields carry over.
            if (mem.address) {
                CopyValue(mem.type, mem.address(dst), mem.address(src), m);
            }
        }
    }
    e.ResumeActivation({go});
    return go;
}

GameObject* Instantiate(GameObject* original, const glm::vec3& position, const glm::quat& rotation, Transform* parent) {
    if (!original || !original->IsAlive()) return nullptr;
    Engine& e = Engine::Get();
    // Spans both the inner copy, which suspends and resumes by itself, and the placement that
    // follows it.
    e.SuspendActivation();
    GameObject* go = Instantiate(original, parent);
    if (go) {
        go->transform()->SetPosition(position);
        go->transform()->SetRotation(rotation);
    }
    e.ResumeActivation(go ? std::vector<GameObject*>{go} : std::vector<GameObject*>{});
    return go;
}
