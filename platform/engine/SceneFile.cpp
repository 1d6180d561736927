// Scene and prefab files: parsing, checking and building object trees with their field values.
#include "platform/engine/SceneFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <pugixml.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Layers.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"
#include "platform/engine/Transform.h"

// Turns scene and prefab XML into object trees in two stages. Loading parses the text, checks
// structure and names and keeps the document inside the Prefab; Instantiate later walks that
// document with a SceneBuilder. The builder creates objects and components first and queues the
// component nodes, then sets their values once everything they may refer to exists. An <Instance>
// leads back through Resources::LoadPrefab, so one build can span several documents. Activation is
// suspended from the first object until the values are set, and a failure destroys whatever was
// created. Building relies on the checks made at load, so the two must change together.
Prefab::~Prefab() = default;

int Prefab::LineOf(const pugi::xml_node& node) const {
    ptrdiff_t offset = node.offset_debug();
    if (offset < 0) return 0;
    auto it = std::upper_bound(lineStarts_.begin(), lineStarts_.end(), static_cast<size_t>(offset));
    return static_cast<int>(it - lineStarts_.begin());
}

namespace {

// Gives error messages a recognisable tag, such as <GameObject name="Road">.
std::string Describe(const pugi::xml_node& n) {
    std::string s = "<" + std::string(n.name());
    if (auto a = n.attribute("name")) s += " name=\"" + std::string(a.value()) + "\"";
    return s + ">";
}

bool IsObjectElement(const char* name) { return !std::strcmp(name, "GameObject"); }
bool IsInstanceElement(const char* name) { return !std::strcmp(name, "Instance"); }

// These lists are enforced at load only; the builder does not test for unknown attributes on these
// elements. A new attribute needs an entry here as well as code that applies it.
const char* kObjectAttributes[] = {"name", "tag", "layer", "active"};
const char* kInstanceAttributes[] = {"prefab", "name", "tag", "layer", "active", "position", "rotation", "scale"};
const char* kTransformAttributes[] = {"position", "rotation", "scale"};

// Taking the array by reference lets N be deduced, so a list can grow without a separate count.
// The comparison is exact, including case.
template <size_t N> bool Allowed(const char* (&list)[N], const char* attr) {
    for (const char* a : list)
        if (!std::strcmp(a, attr)) return true;
    return false;
}

}  // namespace

/// Builds objects from file nodes; the field values are set once every object of the batch exists.
struct SceneBuilder {
    // A component whose values are still to be set. The node is a handle into the document owned
    // by source, so source must outlive the build; it also supplies the path and line for errors.
    struct Pending {
        Component* component;
        pugi::xml_node node;
        const Prefab* source;
    };
    std::vector<Pending> pending;
    // Holds nested objects as well as roots, so that a failed build can destroy all of them.
    std::vector<GameObject*> created;
    std::string error;
    std::vector<const Prefab*> chain;  // prefabs being built, outermost first
    static constexpr size_t kMaxPrefabDepth = 32;
    static constexpr size_t kMaxObjects = 250000;  // a file that expands to more is refused

    // Keeps the first problem only. Returning false lets a caller report and leave in one
    // statement.
    bool Fail(const Prefab* src, const pugi::xml_node& n, const std::string& problem) {
        if (error.empty()) error = src->path() + ":" + std::to_string(src->LineOf(n)) + ": " + Describe(n) + ": " + problem;
        return false;
    }

    // A default context is enough because a vector refers to no other object.
    static bool ParseVec(const char* text, glm::vec3& out) {
        ParseContext ctx;
        return TypeOf<glm::vec3>()->fromText(&out, text, ctx);
    }

    // Serves both <Transform> and <Instance>. Only the attributes present are applied, so an
    // instance that gives just a position keeps its template's rotation and scale.
    bool ApplyTransform(const Prefab* src, const pugi::xml_node& n, Transform* t) {
        for (pugi::xml_attribute a : n.attributes()) {
            // An <Instance> carries prefab, name, tag, layer and active beside the transform.
            if (std::strcmp(a.name(), "position") && std::strcmp(a.name(), "rotation") && std::strcmp(a.name(), "scale"))
                continue;
            glm::vec3 v;
            if (!ParseVec(a.value(), v)) return Fail(src, n, std::string("bad vector '") + a.value() + "' for " + a.name());
            // The limit itself is allowed: a rotation of 100000 passes and 100001 is refused.
            // Position and scale take their limits from Transform.
            const float limit = !std::strcmp(a.name(), "scale") ? Transform::kMaxScale
                                : !std::strcmp(a.name(), "rotation") ? 1e5f : Transform::kMaxCoordinate;
            if (std::fabs(v.x) > limit || std::fabs(v.y) > limit || std::fabs(v.z) > limit)
                return Fail(src, n, std::string(a.name()) + " '" + a.value() + "' is out of range (at most " +
                                        std::to_string(static_cast<long>(limit)) + " in each axis)");
            if (!std::strcmp(a.name(), "position")) t->SetLocalPosition(v);
            else if (!std::strcmp(a.name(), "rotation")) t->SetLocalEulerAngles(v);
            else if (!std::strcmp(a.name(), "scale")) t->SetLocalScale(v);
        }
        return true;
    }

    // Builds the template's whole tree first and then lays the instance's own attributes over its
    // root, so a name, tag or layer given on the instance replaces the template's.
    GameObject* BuildInstance(const Prefab* src, const pugi::xml_node& n, Transform* parent) {
        const char* path = n.attribute("prefab").value();
        std::string why;
        const Prefab* prefab = Resources::LoadPrefab(path, why);
        if (!prefab) { Fail(src, n, std::string("cannot load prefab '") + path + "': " + why); return nullptr; }
        // Compares pointers, which works because the cache returns the same Prefab for the same
        // path. The prefab that Instantiate was called on is not in the chain: if A includes B and
        // B includes A, the chain becomes B, A and the loop is reported when B comes up again.
        if (std::find(chain.begin(), chain.end(), prefab) != chain.end()) {
            std::string loop;
            for (const Prefab* p : chain) loop += p->path() + " -> ";
            Fail(src, n, std::string("prefab ") + path + " includes itself (" + loop + prefab->path() + ")");
            return nullptr;
        }
        // The message spells the number out, so it has to change together with kMaxPrefabDepth.
        if (chain.size() >= kMaxPrefabDepth) { Fail(src, n, "prefabs nest more than 32 deep"); return nullptr; }
        chain.push_back(prefab);
        // LoadPrefab refuses scenes and loading demands exactly one <GameObject> in a prefab, so
        // this child exists.
        pugi::xml_node root = prefab->doc_->document_element().child("GameObject");
        GameObject* go = BuildObject(prefab, root, parent);
        // Popped before the failure test, so the chain is balanced on either path.
        chain.pop_back();
        if (!go) return nullptr;
        if (auto a = n.attribute("name")) go->SetName(a.value());
        if (auto a = n.attribute("tag")) go->SetTag(a.value());
        if (auto a = n.attribute("layer")) go->SetLayer(Layers::NameToLayer(a.value()));
        if (!ApplyTransform(src, n, go->transform())) return nullptr;
        if (auto a = n.attribute("active")) go->SetActive(!std::strcmp(a.value(), "true"));  // checked on load
        return go;
    }

    // Builds an object and everything below it in document order. A null result means that an
    // error has been recorded; callers pass it straight up and leave the cleanup to
    // Prefab::Instantiate.
    GameObject* BuildObject(const Prefab* src, const pugi::xml_node& n, Transform* parent) {
        if (created.size() >= kMaxObjects) {
            Fail(src, n, "more than " + std::to_string(kMaxObjects) + " objects in one file and its prefabs");
            return nullptr;
        }
        GameObject* go = GameObject::Create(n.attribute("name").as_string("GameObject"), parent);
        // Recorded before anything below can fail, so an object abandoned halfway is still found
        // by the cleanup.
        created.push_back(go);
        if (auto a = n.attribute("tag")) go->SetTag(a.value());
        if (auto a = n.attribute("layer")) go->SetLayer(Layers::NameToLayer(a.value()));
        if (auto a = n.attribute("active")) {
            std::string v = a.value();
            if (v != "true" && v != "false") { Fail(src, n, "active must be true or false, not '" + v + "'"); return nullptr; }
            go->SetActive(v == "true");
        }
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            const char* name = c.name();
            if (IsObjectElement(name)) {
                if (!BuildObject(src, c, go->transform())) return nullptr;
            } else if (IsInstanceElement(name)) {
                if (!BuildInstance(src, c, go->transform())) return nullptr;
            } else if (!std::strcmp(name, "Transform")) {
                if (!ApplyTransform(src, c, go->transform())) return nullptr;
            } else {
                // Loading has already refused unknown names and classes without a create function,
                // so only the creation itself can still fail here.
                const ClassInfo* cls = ClassRegistry::Get().Find(name);
                Component* comp = go->AddComponent(cls);
                if (!comp) { Fail(src, c, "component cannot be created"); return nullptr; }
                // Values wait, because a reference may name an object that appears later in the
                // file.
                pending.push_back({comp, c, src});
            }
        }
        return go;
    }

    // Turns a reference path into an object. A leading slash searches from the top, "." is the
    // holder itself, and other paths start at the holder's transform. A single name not found
    // there is tried among the live roots, so an object below the holder wins over a root of the
    // same name.
    static GameObject* Resolve(GameObject* holder, std::string_view path) {
        if (path.empty()) return nullptr;
        if (path.front() == '/') return GameObject::Find(path);
        if (path == ".") return holder;
        Transform* t = holder->transform()->Find(path);
        if (t) return t->gameObject();
        // a name of a root object, for convenience
        if (path.find('/') == std::string_view::npos) {
            for (GameObject* r : Engine::Get().roots())
                if (r->IsAlive() && r->name() == path) return r;
        }
        return nullptr;
    }

    // Converts text into the field at address. The hint added on failure depends on the kind,
    // because a misspelt enum name, a missing object and a malformed number need different
    // corrections.
    bool SetValue(const Prefab* src, const pugi::xml_node& n, const TypeInfo* type, void* address,
                  const char* text, const ParseContext& ctx, const std::string& what) {
        if (type->fromText(address, text, ctx)) return true;
        std::string problem = std::string("bad value '") + text + "' for " + what;
        if (type->kind == TypeKind::Enum) problem += " (not a name of " + type->name + ")";
        else if (type->kind == TypeKind::ObjectRef || type->kind == TypeKind::ComponentRef) problem += " (no such object or component)";
        else problem += " (expected " + type->name + ")";
        return Fail(src, n, problem);
    }

    /// Sets the fields (pass 0) or the properties (pass 1) given on a node. Properties come after
    /// every field of the batch, so a setter that reads another component sees its file values.
    bool ApplyMembers(const Prefab* src, const pugi::xml_node& n, const ClassInfo* cls, void* object,
                      const ParseContext& ctx, int pass = -1) {
        for (pugi::xml_attribute a : n.attributes()) {
            const MemberInfo* m = cls->FindMember(a.name());
            if (!m) return Fail(src, n, std::string("unknown field ") + a.name() + " of " + cls->name);
            // The default pass of -1 matches neither test, so a nested struct gets its fields and
            // properties together, in attribute order, during the first pass.
            if (pass == 0 && !m->address) continue;
            if (pass == 1 && m->address) continue;
            if (m->address) {
                if (!SetValue(src, n, m->type, m->address(object), a.value(), ctx, m->name)) return false;
            } else {
                // Loading checks only that the name exists, so an attempt to set a read-only
                // property is reported here.
                if (!m->setText) return Fail(src, n, "field " + m->name + " is read-only");
                if (!m->setText(object, a.value(), ctx))
                    return Fail(src, n, std::string("bad value '") + a.value() + "' for " + m->name + " (expected " + m->type->name + ")");
            }
        }
        // Child elements can name stored fields only, and pass 0 has set them. Going through them
        // again would overwrite whatever the property setters changed.
        if (pass == 1) return true;
        for (pugi::xml_node c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            const MemberInfo* m = cls->FindMember(c.name());
            if (!m || !m->address) return Fail(src, c, std::string("unknown field ") + c.name() + " of " + cls->name);
            if (!ApplyNode(src, c, m->type, m->address(object), ctx, m->name)) return false;
        }
        return true;
    }

    // Sets one field from an element: structs go back to ApplyMembers, arrays take one <Item> per
    // element, and other kinds take a single text value.
    bool ApplyNode(const Prefab* src, const pugi::xml_node& n, const TypeInfo* type, void* address,
                   const ParseContext& ctx, const std::string& what) {
        if (type->kind == TypeKind::Struct) return ApplyMembers(src, n, type->classInfo, address, ctx);
        if (type->kind == TypeKind::Array) {
            size_t count = 0;
            for (pugi::xml_node item : n.children("Item")) { (void)item; ++count; }
            for (pugi::xml_node c : n.children())
                if (c.type() == pugi::node_element && std::strcmp(c.name(), "Item"))
                    return Fail(src, c, "array " + what + " holds <Item> elements only");
            // Sized once, before any element address is taken, since a later resize could move the
            // elements. An element with no <Item> in it leaves the array empty, whatever it held
            // by default.
            type->resize(address, count);
            size_t i = 0;
            for (pugi::xml_node item : n.children("Item")) {
                void* element = type->at(address, i++);
                if (type->element->kind == TypeKind::Struct) {
                    if (!ApplyMembers(src, item, type->element->classInfo, element, ctx)) return false;
                } else {
                    // A value attribute wins over text inside the element. With neither, the empty
                    // string is parsed.
                    const char* text = item.attribute("value") ? item.attribute("value").value() : item.text().get();
                    if (!SetValue(src, item, type->element, element, text, ctx, what)) return false;
                }
            }
            return true;
        }
        const char* text = n.attribute("value") ? n.attribute("value").value() : n.text().get();
        return SetValue(src, n, type, address, text, ctx, what);
    }

    bool ApplyFields() {
        // The pass loop is outermost so that every queued component has its fields before the
        // first property setter runs.
        for (int pass = 0; pass < 2; ++pass) {
            for (const Pending& p : pending) {
                ParseContext ctx;
                GameObject* holder = p.component->gameObject();
                ctx.holder = holder;
                // A context is made for each component because relative paths start at the object
                // that holds it.
                ctx.resolve = [holder](std::string_view path) { return Resolve(holder, path); };
                if (!ApplyMembers(p.source, p.node, p.component->GetClassInfo(), p.component, ctx, pass)) return false;
            }
        }
        return true;
    }
};

namespace {

/// Checks structure and names, so a broken file is reported when it is loaded.
bool Check(const Prefab& prefab, const pugi::xml_node& n, std::string& error, int depth);

// Overwrites error, unlike SceneBuilder::Fail, so a check has to stop at its first report.
bool Report(const Prefab& p, const pugi::xml_node& n, const std::string& problem, std::string& error) {
    error = p.path() + ":" + std::to_string(p.LineOf(n)) + ": " + Describe(n) + ": " + problem;
    return false;
}

/// A plain value written as an element: <speed value="2"/> or <speed>2</speed>, nothing more.
bool CheckSimpleValue(const Prefab& p, const pugi::xml_node& n, std::string& error) {
    for (pugi::xml_attribute a : n.attributes())
        if (std::strcmp(a.name(), "value")) return Report(p, n, std::string("unknown attribute ") + a.name() + " (a value takes value=\"...\")", error);
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element) return Report(p, c, "a plain value holds no elements", error);
    return true;
}

// Walks the same shape as ApplyMembers but without an object. It checks names and nesting only;
// whether a text fits its type, or a reference finds its target, shows up when the prefab is
// instantiated.
bool CheckMembers(const Prefab& p, const pugi::xml_node& n, const ClassInfo* cls, std::string& error) {
    for (pugi::xml_attribute a : n.attributes())
        if (!cls->FindMember(a.name())) return Report(p, n, std::string("unknown field ") + a.name() + " of " + cls->name, error);
    for (pugi::xml_node c : n.children()) {
        if (c.type() != pugi::node_element) continue;
        const MemberInfo* m = cls->FindMember(c.name());
        // A property has no storage to descend into, so it can be given as an attribute but not as
        // an element.
        if (!m || !m->address) return Report(p, c, std::string("unknown field ") + c.name() + " of " + cls->name, error);
        const TypeInfo* t = m->type;
        if (t->kind == TypeKind::Struct) {
            if (!CheckMembers(p, c, t->classInfo, error)) return false;
        } else if (t->kind == TypeKind::Array) {
            for (pugi::xml_node item : c.children()) {
                if (item.type() != pugi::node_element) continue;
                if (std::strcmp(item.name(), "Item"))
                    return Report(p, item, "array " + m->name + " holds <Item> elements only", error);
                if (t->element->kind == TypeKind::Struct) {
                    if (!CheckMembers(p, item, t->element->classInfo, error)) return false;
                } else if (!CheckSimpleValue(p, item, error)) {
                    return false;
                }
            }
        } else if (!CheckSimpleValue(p, c, error)) {
            return false;
        }
    }
    return true;
}

// Text is let through; only child elements are refused, and the error points at the parent.
bool NoElements(const Prefab& p, const pugi::xml_node& n, const char* what, std::string& error) {
    for (pugi::xml_node c : n.children())
        if (c.type() == pugi::node_element) return Report(p, n, std::string(what) + " holds no elements", error);
    return true;
}

// A missing attribute is fine. BuildInstance compares with "true" alone and depends on this check
// to have refused other words.
bool CheckActive(const Prefab& p, const pugi::xml_node& n, std::string& error) {
    pugi::xml_attribute a = n.attribute("active");
    if (!a || !std::strcmp(a.value(), "true") || !std::strcmp(a.value(), "false")) return true;
    return Report(p, n, std::string("active must be true or false, not '") + a.value() + "'", error);
}

// The named prefab is not loaded here, so a wrong path or an inclusion loop is found only when
// this one is instantiated.
bool CheckInstance(const Prefab& p, const pugi::xml_node& n, std::string& error) {
    for (pugi::xml_attribute a : n.attributes())
        if (!Allowed(kInstanceAttributes, a.name())) return Report(p, n, std::string("unknown attribute ") + a.name(), error);
    if (!n.attribute("prefab")) return Report(p, n, "missing attribute prefab", error);
    return CheckActive(p, n, error) && NoElements(p, n, "an instance", error);
}

// The outermost object has depth 0, so depth 64 passes and 65 is refused. This also bounds how
// deep BuildObject recurses within one file.
bool Check(const Prefab& p, const pugi::xml_node& n, std::string& error, int depth) {
    if (depth > 64) return Report(p, n, "objects nest too deep", error);
    for (pugi::xml_attribute a : n.attributes())
        if (!Allowed(kObjectAttributes, a.name())) return Report(p, n, std::string("unknown attribute ") + a.name(), error);
    for (pugi::xml_node c : n.children()) {
        // Whitespace used for layout is allowed between elements; other text would be silently
        // lost when building, so it is reported.
        if (c.type() == pugi::node_pcdata && std::string(c.value()).find_first_not_of(" \t\r\n") != std::string::npos)
            return Report(p, n, "unexpected text inside an object", error);
        if (c.type() != pugi::node_element) continue;
        const char* name = c.name();
        if (IsObjectElement(name)) {
            if (!Check(p, c, error, depth + 1)) return false;
        } else if (IsInstanceElement(name)) {
            if (!CheckInstance(p, c, error)) return false;
        } else if (!std::strcmp(name, "Transform")) {
            for (pugi::xml_attribute a : c.attributes())
                if (!Allowed(kTransformAttributes, a.name())) return Report(p, c, std::string("unknown attribute ") + a.name(), error);
            if (!NoElements(p, c, "a transform", error)) return false;
        } else {
            const ClassInfo* cls = ClassRegistry::Get().Find(name);
            if (!cls) return Report(p, c, std::string("unknown component ") + name, error);
            if (!cls->create) return Report(p, c, std::string("component ") + name + " cannot be created", error);
            if (!CheckMembers(p, c, cls, error)) return false;
        }
    }
    return true;
}

}  // namespace

std::unique_ptr<Prefab> Prefab::LoadFile(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadFile(path, text)) {
        error = path + ": cannot read the file";
        return nullptr;
    }
    return LoadString(text, path, error);
}

// The label takes the place of a file path in error messages and becomes path(), so text that does
// not come from a file can be loaded as well.
std::unique_ptr<Prefab> Prefab::LoadString(const std::string& text, const std::string& label, std::string& error) {
    std::unique_ptr<Prefab> p(new Prefab());
    p->path_ = label;
    p->text_ = text;
    p->lineStarts_.push_back(0);
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n') p->lineStarts_.push_back(i + 1);
    p->doc_ = std::make_unique<pugi::xml_document>();
    pugi::xml_parse_result r = p->doc_->load_buffer(p->text_.data(), p->text_.size());
    if (!r) {
        // A failed parse gives an offset instead of a node, so the search of LineOf is repeated
        // here.
        auto it = std::upper_bound(p->lineStarts_.begin(), p->lineStarts_.end(), static_cast<size_t>(r.offset));
        error = label + ":" + std::to_string(it - p->lineStarts_.begin()) + ": XML error: " + r.description();
        return nullptr;
    }
    pugi::xml_node root = p->doc_->document_element();
    std::string rootName = root.name();
    for (pugi::xml_attribute a : root.attributes()) {
        // The only root attribute accepted is name on a <Scene>; a prefab takes its name from its
        // object.
        if (rootName == "Scene" && !std::strcmp(a.name(), "name")) continue;
        Report(*p, root, std::string("unknown attribute ") + a.name(), error);
        return nullptr;
    }
    if (rootName == "Scene") {
        // Makes Instantiate build every top-level element, and makes Resources::LoadPrefab refuse
        // the file.
        p->isScene_ = true;
        p->name_ = root.attribute("name").as_string();
        for (pugi::xml_node c : root.children()) {
            if (c.type() != pugi::node_element) continue;
            if (IsObjectElement(c.name())) {
                if (!Check(*p, c, error, 0)) return nullptr;
            } else if (IsInstanceElement(c.name())) {
                if (!CheckInstance(*p, c, error)) return nullptr;
            } else {
                Report(*p, c, "a scene holds <GameObject> and <Instance> elements only", error);
                return nullptr;
            }
        }
    } else if (rootName == "Prefab") {
        int objects = 0;
        pugi::xml_node first;
        for (pugi::xml_node c : root.children()) {
            if (c.type() != pugi::node_element) continue;
            if (!IsObjectElement(c.name())) { Report(*p, c, "a prefab holds one <GameObject>", error); return nullptr; }
            // The count is zero only for the first object, so first stays on it while later ones
            // just raise the count. Both none and several are then refused after the loop.
            if (!objects++) first = c;
        }
        if (objects != 1) { Report(*p, root, "a prefab holds exactly one <GameObject>", error); return nullptr; }
        if (!Check(*p, first, error, 0)) return nullptr;
        p->name_ = first.attribute("name").as_string("GameObject");
    } else {
        Report(*p, root, "the root element must be <Scene> or <Prefab>", error);
        return nullptr;
    }
    return p;
}

// Builds the kept document into new objects under parent; the Prefab itself is not changed, so it
// can be used repeatedly. On failure it returns null with error set and leaves roots untouched.
GameObject* Prefab::Instantiate(Transform* parent, std::string& error, std::vector<GameObject*>* roots) const {
    Engine& engine = Engine::Get();
    SceneBuilder b;
    std::vector<GameObject*> made;
    engine.SuspendActivation();
    pugi::xml_node root = doc_->document_element();
    bool ok = true;
    for (pugi::xml_node c : root.children()) {
        if (c.type() != pugi::node_element) continue;
        GameObject* go = IsInstanceElement(c.name()) ? b.BuildInstance(this, c, parent) : b.BuildObject(this, c, parent);
        if (!go) { ok = false; break; }
        made.push_back(go);
        if (!isScene_) break;
    }
    // Runs after all roots are built, so a field in one root of a scene can refer to an object in
    // another.
    if (ok) ok = b.ApplyFields();
    if (!ok) {
        error = b.error;
        // Nothing half-built stays behind (no hook has run on it yet).
        engine.ResumeActivation({});
        // Uses created instead of made, because a root that failed partway was not added to made.
        engine.DestroyBatch(std::vector<Ref<GameObject>>(b.created.begin(), b.created.end()));
        return nullptr;
    }
    engine.ResumeActivation(made);
    if (roots) *roots = made;
    // A scene without objects also returns null, but with error left as it was; a caller has to
    // look at error to tell the two apart.
    return made.empty() ? nullptr : made.front();
}
