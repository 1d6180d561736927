// Scene objects: activation, components, messages by name, finding.
#include "platform/engine/GameObject.h"

#include <algorithm>

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Transform.h"

// Builds scene objects, passes activation down the hierarchy, delivers messages to components and
// searches the scene. Create gives each object a Transform, kept both in transform_ and as the
// first entry of components_, then registers the object with the Engine under the given parent.
// SetActive leads into UpdateActiveInHierarchy, which has the Engine switch components on or off
// and recurses into the children. The resulting activeInHierarchy_ flag decides whether an object
// receives messages and whether name and tag searches see it. Destruction is handed to the Engine,
// and loops here skip entries already marked destroyed.
GameObject* GameObject::Create(std::string_view name, Transform* parent) {
    auto* go = new GameObject();
    go->name_ = std::string(name);
    auto* t = new Transform();
    t->gameObject_ = go;
    go->transform_ = t;
    go->components_.emplace_back(t);
    Engine::Get().RegisterObject(go, parent);
    return go;
}

GameObject::~GameObject() = default;

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value || destroyed_) return;
    activeSelf_ = value;
    // A root counts as having an active parent. Under an inactive parent, setting true only
    // records activeSelf_; the object becomes active once the parent does.
    Transform* p = transform_->parent();
    UpdateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy() : true);
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_ && !destroyed_;
    // Stopping here also prunes the subtree: when a parent turns on, a child whose own flag is off
    // stays at false, and its descendants are not visited.
    if (now == activeInHierarchy_) return;
    // Stored before the hooks run, so they read the new state and a nested SetActive shows up as a
    // difference in the check below.
    activeInHierarchy_ = now;
    Engine& e = Engine::Get();
    // A hook on the way may flip this object back (SetActive in Awake / OnEnable / OnDisable):
    // the walk ends there, and the nested change has done the rest.
    auto unchanged = [this, now] { return activeInHierarchy_ == now; };
    if (now) {
        // Suspension holds back only the component activation; the flags of this object and its
        // descendants are still updated.
        if (!e.activationSuspended())
            Engine::WalkComponents(this, unchanged, [&e](Component* c) { e.ActivateComponent(c); });
    } else {
        Engine::WalkComponents(this, unchanged, [&e](Component* c) { e.DeactivateComponent(c); });
    }
    // Children follow after this object's own components, for switching on and for switching off
    // alike.
    Engine::WalkChildren(this, unchanged, [now](GameObject* g) { g->UpdateActiveInHierarchy(now); });
}

Component* GameObject::AddComponent(const ClassInfo* cls) {
    if (!cls || !cls->create) {
        Log::Error("AddComponent: class " + (cls ? cls->name : std::string("?")) + " cannot be created");
        return nullptr;
    }
    Component* c = cls->create();
    // The back pointer and the owning entry must both exist before ComponentAdded, so that code
    // run from there can reach the object and find the component on it.
    c->gameObject_ = this;
    components_.emplace_back(c);
    Engine::Get().ComponentAdded(c);
    return c;
}

// Searches in the order of adding, so with several matches the earliest live one is returned.
Component* GameObject::GetComponent(const ClassInfo* cls) const {
    for (const auto& c : components_)
        if (!c->destroyed_ && c->GetClassInfo()->IsSubclassOf(cls)) return c.get();
    return nullptr;
}

bool GameObject::SendMessage(const MessageId& id, SendMessageOptions o) { return SendMessage(id, MsgArg{}, o); }

namespace {
bool Matches(const MessageBinding& b, const MessageId& id, const MsgArg& arg) {
    // For enums the kind alone is not enough: without the type comparison, a value of one enum
    // would reach a handler that takes another.
    return b.id == id && b.kind == arg.kind && (arg.kind != ArgKind::Enum || b.enumType == arg.enumType);
}
}  // namespace

bool GameObject::SendMessage(const MessageId& id, const MsgArg& arg, SendMessageOptions o) {
    bool answered = false;
    if (!destroyed_ && activeInHierarchy_) {
        // Snapshot the receivers: a handler may add, remove or destroy components.
        constexpr size_t kInline = 32;
        Ref<Component> inlineSnap[kInline];
        std::vector<Ref<Component>> bigSnap;
        // The count is fixed here, so components added by a handler do not get this message.
        size_t n = components_.size();
        Ref<Component>* snap = inlineSnap;
        // Up to 32 components fit the array on the stack; the 33rd moves the whole snapshot to the
        // heap.
        if (n > kInline) { bigSnap.resize(n); snap = bigSnap.data(); }
        for (size_t i = 0; i < n; ++i) snap[i].Reset(components_[i].get());
        for (size_t i = 0; i < n; ++i) {
            Component* c = snap[i].Get();
            if (!c) continue;
            for (const MessageBinding& b : c->GetClassInfo()->messages) {
                if (!Matches(b, id, arg)) continue;
                answered = true;
                b.invoke(c, arg);
                // At most one handler per component runs, the first whose id and argument match.
                break;
            }
        }
    }
    // An inactive or destroyed object skips delivery altogether, so it counts as having no
    // receiver and is logged when one is required.
    if (!answered && o == SendMessageOptions::RequireReceiver)
        Log::Error("SendMessage " + id.Name() + " has no receiver on " + name_);
    return answered;
}

void GameObject::BroadcastMessage(const MessageId& id, const MsgArg& arg, SendMessageOptions o) {
    // The whole tree is gathered before the first handler runs, so a handler that changes the
    // hierarchy cannot disturb the traversal.
    std::vector<Ref<GameObject>> tree;
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* g = stack.back();
        stack.pop_back();
        tree.emplace_back(g);
        // Pushed last to first because the stack reverses them: for children A and B, B goes in
        // first and A comes out first, which gives depth-first child order.
        for (int i = g->transform_->childCount() - 1; i >= 0; --i) stack.push_back(g->transform_->GetChild(i)->gameObject());
    }
    bool any = false;
    // Each send is told not to require a receiver, so a silent tree logs one error below instead
    // of one per object.
    for (auto& r : tree)
        if (GameObject* g = r.Get()) any |= g->SendMessage(id, arg, SendMessageOptions::DontRequireReceiver);
    if (!any && o == SendMessageOptions::RequireReceiver)
        Log::Error("BroadcastMessage " + id.Name() + " has no receiver under " + name_);
}

int GameObject::SendMessageText(const MessageId& id, const std::string* text) {
    if (destroyed_ || !activeInHierarchy_) return 0;
    std::vector<Ref<Component>> snap;
    for (auto& c : components_) snap.emplace_back(c.get());
    int receivers = 0;
    for (auto& r : snap) {
        Component* c = r.Get();
        if (!c) continue;
        for (const MessageBinding& b : c->GetClassInfo()->messages) {
            if (!(b.id == id)) continue;
            MsgArg arg;
            arg.kind = b.kind;
            bool ok = false;
            ParseContext ctx;
            // A null text means a message without argument, which only handlers of kind None
            // accept; an empty string is still an argument.
            if (!text) {
                ok = b.kind == ArgKind::None;
            } else {
                switch (b.kind) {
                case ArgKind::None: ok = false; break;
                case ArgKind::Bool: ok = TypeOf<bool>()->fromText(&arg.b, *text, ctx); break;
                case ArgKind::Int32: ok = TypeOf<int32_t>()->fromText(&arg.i, *text, ctx); break;
                case ArgKind::Float: ok = TypeOf<float>()->fromText(&arg.f, *text, ctx); break;
                case ArgKind::Double: ok = TypeOf<double>()->fromText(&arg.d, *text, ctx); break;
                // Points at the caller's string without copying, so the argument is valid only
                // while that string lives.
                case ArgKind::String: ok = true; arg.s = text; break;
                case ArgKind::Enum: {
                    int64_t v = 0;
                    // only names of this enum (a bare number would match every enum handler)
                    for (const EnumEntry& e : b.enumType->entries)
                        if (e.name == *text) { v = e.value; ok = true; }
                    arg.enumType = b.enumType;
                    arg.i = static_cast<int32_t>(v);
                    break;
                }
                }
            }
            // A text this handler cannot read moves on to the component's next binding with the
            // same id, so overloads by kind are tried in order until one fits.
            if (!ok) continue;
            ++receivers;
            b.invoke(c, arg);
            break;
        }
    }
    return receivers;
}

namespace {
template <class F> bool Walk(GameObject* go, bool includeInactive, const F& f) {
    // True means carry on and false ends the whole search, so a dead or inactive object returns
    // true to skip just its own subtree.
    if (!go->IsAlive()) return true;
    if (!includeInactive && !go->activeInHierarchy()) return true;
    if (!f(go)) return false;
    Transform* t = go->transform();
    for (int i = 0; i < t->childCount(); ++i)
        if (!Walk(t->GetChild(i)->gameObject(), includeInactive, f)) return false;
    return true;
}
template <class F> void WalkScene(bool includeInactive, const F& f) {
    const auto& roots = Engine::Get().roots();
    for (size_t i = 0; i < roots.size(); ++i)
        if (!Walk(roots[i], includeInactive, f)) return;
}
}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
    if (nameOrPath.find('/') != std::string_view::npos) {
        std::string_view path = nameOrPath;
        if (!path.empty() && path.front() == '/') path.remove_prefix(1);
        size_t slash = path.find('/');
        // For "/A/B/C" the root name is "A" and "B/C" goes to Transform::Find. For "/A" no slash
        // remains, so the whole rest is the name and the root itself is returned.
        std::string_view rootName = path.substr(0, slash);
        for (GameObject* r : Engine::Get().roots()) {
            if (!r->IsAlive() || r->name() != rootName) continue;
            if (slash == std::string_view::npos) return r;
            // A miss does not end the loop: another root of the same name may still hold the path.
            if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
        }
        return nullptr;
    }
    GameObject* found = nullptr;
    // Unlike the path branch, which does not test activity here, the plain name search passes over
    // inactive subtrees.
    WalkScene(false, [&](GameObject* g) {
        if (g->name() == nameOrPath) { found = g; return false; }
        return true;
    });
    return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    WalkScene(false, [&](GameObject* g) {
        if (g->tag() == tag) { found = g; return false; }
        return true;
    });
    return found;
}

// Appends to out without clearing it, so a reused vector keeps its earlier entries.
void GameObject::FindGameObjectsWithTag(std::string_view tag, std::vector<GameObject*>& out) {
    WalkScene(false, [&](GameObject* g) {
        if (g->tag() == tag) out.push_back(g);
        return true;
    });
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    FindGameObjectsWithTag(tag, out);
    return out;
}

void Destroy(Object* object, float delay) {
    if (object) Engine::Get().QueueDestroy(object, delay);
}
void DestroyImmediate(Object* object) {
    if (object) Engine::Get().DestroyNow(object);
}
void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // The flag goes on the topmost ancestor, so passing a child marks the tree it belongs to.
    GameObject* root = object->transform()->root()->gameObject();
    root->dontDestroyOnLoad_ = true;
}
