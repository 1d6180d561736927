// Query paths over the binding tables: objects, components, fields, records, arrays.
#include "app/Query.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/engine/Automation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/engine/TimeSpan.h"
#include "platform/engine/Transform.h"

namespace query {

// Roots are tried in scene order, and several may share a name. A bare name gives the first live
// match, while a longer path goes on to the next root of that name when the child lookup fails.
// For "/Car/Body" the leading slash is dropped, the root name is "Car" and "Body" is left to
// Transform::Find. Null means not found, and an empty name finds nothing.
GameObject* FindObject(const std::string& name) {
    if (name.empty()) return nullptr;
    if (name[0] == '#') return GameObject::FindWithTag(name.substr(1));
    std::string path = name[0] == '/' ? name.substr(1) : name;
    size_t slash = path.find('/');
    std::string rootName = path.substr(0, slash);
    // roots in scene order; inactive roots are found too (their state can be queried)
    for (GameObject* r : Engine::Get().roots()) {
        if (!r->IsAlive() || r->name() != rootName) continue;
        if (slash == std::string::npos) return r;
        if (Transform* t = r->transform()->Find(path.substr(slash + 1))) return t->gameObject();
    }
    return nullptr;
}

// Null comes back for a null object, for a class name the registry does not know and for an object
// without such a component. Callers therefore report all of these as a missing component.
Component* FindComponent(GameObject* go, const std::string& className) {
    const ClassInfo* cls = ClassRegistry::Get().Find(className);
    if (!go || !cls) return nullptr;
    return go->GetComponent(cls);
}

namespace {

// The position Navigate has reached in a path. type describes the current value in either mode.
// While property is set the value is reached through owner, and address still holds storage from
// an earlier step, so it must not be read.
struct Cursor {
    void* address = nullptr;          // storage of the current value
    const TypeInfo* type = nullptr;
    const MemberInfo* property = nullptr;  // a property: only text access
    const void* owner = nullptr;       // object holding the property
    // Keeps the copied value alive while address or owner points into it, so the Cursor must
    // outlive every use of them. Write also takes a non-null copy as the sign that the path went
    // through a property's value.
    std::shared_ptr<void> copy;        // a property's value, when the path reads into it
};

/// Splits "Obj:Comp.rest" into object, component and the member path.
bool SplitTarget(const std::string& q, std::string& object, std::string& component, std::string& path,
                 std::string& error) {
    // The first colon splits the text, and the path keeps its leading '.' or '[', which Navigate
    // uses to tell the steps apart. "Car:Wheel.items[2].x" gives "Car", "Wheel" and ".items[2].x";
    // "Car:Wheel" gives an empty path.
    size_t colon = q.find(':');
    if (colon == std::string::npos) { error = "expected OBJECT:Component.field, not '" + q + "'"; return false; }
    object = q.substr(0, colon);
    std::string rest = q.substr(colon + 1);
    size_t dot = rest.find_first_of(".[");
    component = rest.substr(0, dot);
    path = dot == std::string::npos ? "" : rest.substr(dot);
    return true;
}

// Walks the path one step at a time, with i at the '.' or '[' that starts the next step. In
// ".items[2].x" the first step reads "items" and leaves i at 6, the index step reads "2" and
// leaves i at 9, and the last reads "x" and ends at 11. Here cls and object say where the next
// name is looked up; they start as the component itself.
bool Navigate(Component* c, const std::string& path, Cursor& cur, std::string& error) {
    const ClassInfo* cls = c->GetClassInfo();
    void* object = c;
    size_t i = 0;
    bool first = true;
    while (i < path.size()) {
        // A property is turned into a copy only when another step follows. One that ends the path
        // stays a property, so Read and Write can use its text accessors.
        if (cur.property) {
            // Members of a property's value are read from a copy of it.
            if (!cur.property->getCopy || (cur.type->kind != TypeKind::Struct && cur.type->kind != TypeKind::Array &&
                                           cur.type->kind != TypeKind::Pointer && cur.type->kind != TypeKind::ComponentRef)) {
                error = "property " + cur.property->name + " has no members";
                return false;
            }
            // getCopy runs before the assignment lets go of the previous copy. That order matters
            // when owner lies inside that copy, as with a property of a record that itself came
            // from a property.
            cur.copy = cur.property->getCopy(cur.owner);
            cur.address = cur.copy.get();
            cur.property = nullptr;
        }
        if (path[i] == '.') {
            size_t end = path.find_first_of(".[", i + 1);
            std::string name = path.substr(i + 1, end == std::string::npos ? std::string::npos : end - i - 1);
            i = end == std::string::npos ? path.size() : end;
            // A '.' after a pointer follows it without any extra syntax, and a null target ends
            // the walk with an error. An index step does not do this: it needs the current type to
            // be an array already.
            if (!first && cur.type && cur.type->kind == TypeKind::Pointer) {
                void* target = cur.type->deref(cur.address);
                if (!target) { error = cur.type->element->name + " is null before ." + name; return false; }
                cur.address = target;
                cur.type = cur.type->element;
            }
            if (!first) {
                if (!cur.type || cur.type->kind != TypeKind::Struct) {
                    // references lead on to the referenced component's members
                    if (cur.type && cur.type->kind == TypeKind::ComponentRef) {
                        // The storage is read as Ref<Component> whatever component class the field
                        // names, so references to all component classes must share that layout.
                        // From here on, names are looked up in the class of the object actually
                        // referenced.
                        Component* target = static_cast<Ref<Component>*>(cur.address)->Get();
                        if (!target) { error = "reference is null before ." + name; return false; }
                        cls = target->GetClassInfo();
                        object = target;
                    } else {
                        error = "." + name + ": not a record";
                        return false;
                    }
                } else {
                    cls = cur.type->classInfo;
                    object = cur.address;
                }
            }
            const MemberInfo* m = cls->FindMember(name);
            if (!m) { error = cls->name + " has no field " + name; return false; }
            // A member with an address accessor is plain storage that can be read and written in
            // place. One without it is a property, for which only the holding object is
            // remembered.
            if (m->address) {
                cur.address = m->address(object);
                cur.type = m->type;
            } else {
                cur.property = m;
                cur.owner = object;
                cur.type = m->type;
            }
            first = false;
        } else if (path[i] == '[') {
            size_t close = path.find(']', i);
            if (close == std::string::npos) { error = "missing ]"; return false; }
            std::string idx = path.substr(i + 1, close - i - 1);
            i = close + 1;
            if (!cur.type || cur.type->kind != TypeKind::Array) { error = "[" + idx + "]: not an array"; return false; }
            // The empty index needs its own test, because find_first_not_of finds nothing wrong in
            // an empty string. Signs and spaces are refused too, so "-1" fails here and not at the
            // range check.
            if (idx.empty() || idx.find_first_not_of("0123456789") != std::string::npos) {
                error = "index " + idx + " is not a number";
                return false;
            }
            // A number too large for long comes back from strtol as the largest long, which the
            // range check below then turns away.
            long n = std::strtol(idx.c_str(), nullptr, 10);
            size_t size = cur.type->size(cur.address);
            if (n < 0 || static_cast<size_t>(n) >= size) {
                error = "index " + idx + " out of range (size " + std::to_string(size) + ")";
                return false;
            }
            cur.address = cur.type->at(cur.address, static_cast<size_t>(n));
            cur.type = cur.type->element;
        } else {
            // Reached when something other than '.' or '[' follows an index, as the "x" in "[2]x".
            error = "unexpected '" + path.substr(i) + "'";
            return false;
        }
    }
    // An empty path would leave the cursor without a type, which Read and Write go on to use.
    if (first) { error = "expected a field after the component"; return false; }
    return true;
}

// Shared by Read and Write. On success go and comp are set and cur has a type; on failure error
// names the first part that could not be found, and go may already be set.
bool Resolve(const std::string& q, GameObject*& go, Component*& comp, Cursor& cur, std::string& error) {
    std::string object, component, path;
    if (!SplitTarget(q, object, component, path, error)) return false;
    go = FindObject(object);
    if (!go) { error = "no object " + object; return false; }
    comp = FindComponent(go, component);
    if (!comp) { error = object + " has no component " + component; return false; }
    return Navigate(comp, path, cur, error);
}

bool EndsWith(const std::string& s, const std::string& suffix) {
    // The length test comes first because the subtraction is unsigned and would wrap for a text
    // shorter than the suffix.
    return s.size() >= suffix.size() && s.compare(s.size() - suffix.size(), suffix.size(), suffix) == 0;
}

std::string Shortest(double v) {
    char buf[32];
    // Without a precision, to_chars writes the fewest digits that read back as the same double, so
    // 0.1 prints as "0.1". 32 characters hold any double in this form, which is why the result's
    // error code is not looked at.
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

}  // namespace

// Fixed words come first, then the suffixes, then AutomationQueries. A query registered there is
// thus never asked if its name is one of the fixed words or ends in ".exists" or ".active". A
// colon sends the text to the binding tables instead.
bool Read(const std::string& q, std::string& value, std::string& error) {
    if (q == "time") { value = Shortest(Time::time()); return true; }
    if (q == "frame") { value = std::to_string(Time::frameCount()); return true; }
    if (q == "scene") { value = std::to_string(Engine::Get().loadedSceneIndex()); return true; }
    if (q == "log") { value = Log::Captured(); return true; }
    if (q.find(':') == std::string::npos) {
        if (EndsWith(q, ".exists")) {
            // A missing object is an answer here, not an error; ".active" below fails for it. The
            // 7 is the length of either suffix.
            value = FindObject(q.substr(0, q.size() - 7)) ? "true" : "false";
            return true;
        }
        if (EndsWith(q, ".active")) {
            GameObject* go = FindObject(q.substr(0, q.size() - 7));
            if (!go) { error = "no object " + q.substr(0, q.size() - 7); return false; }
            value = go->activeInHierarchy() ? "true" : "false";
            return true;
        }
        if (AutomationQueries::Read(q, value)) return true;
        error = "unknown query '" + q + "'";
        return false;
    }
    GameObject* go = nullptr;
    Component* comp = nullptr;
    Cursor cur;
    if (!Resolve(q, go, comp, cur, error)) return false;
    // A property has no storage of its own to print, so its text comes from the accessor and its
    // owner.
    value = cur.property ? cur.property->getText(cur.owner) : cur.type->toText(cur.address);
    return true;
}

bool Write(const std::string& target, const std::string& text, std::string& error) {
    if (target.find(':') == std::string::npos && EndsWith(target, ".active")) {
        GameObject* go = FindObject(target.substr(0, target.size() - 7));
        if (!go) { error = "no object " + target.substr(0, target.size() - 7); return false; }
        if (text != "true" && text != "false") { error = "active takes true or false"; return false; }
        go->SetActive(text == "true");
        return true;
    }
    GameObject* go = nullptr;
    Component* comp = nullptr;
    Cursor cur;
    if (!Resolve(target, go, comp, cur, error)) return false;
    // Setting such a part would change only the temporary copy and leave the object as it was, so
    // it is refused.
    if (cur.copy) { error = target + " is part of a property's value, which cannot be set piece by piece"; return false; }
    ParseContext ctx;
    ctx.holder = go;
    // Turns the text of an object reference into an object. A leading '#' means a tag; otherwise a
    // path below the holding object is tried before the whole scene, so a child wins over a root
    // of the same name.
    ctx.resolve = [go](std::string_view path) -> GameObject* {
        if (!path.empty() && path.front() == '#') return GameObject::FindWithTag(path.substr(1));
        if (Transform* t = go->transform()->Find(path)) return t->gameObject();
        return FindObject(std::string(path));
    };
    bool ok;
    if (cur.property) {
        if (!cur.property->setText) { error = cur.property->name + " is read-only"; return false; }
        // The cursor holds owner as const for reading, but Navigate took it from a non-const
        // object, so casting that away is allowed.
        ok = cur.property->setText(const_cast<void*>(cur.owner), text, ctx);
    } else {
        ok = cur.type->fromText(cur.address, text, ctx);
    }
    if (!ok) error = "bad value '" + text + "' (expected " + cur.type->name + ")";
    return ok;
}

// Several bindings may share a method name. They are tried in table order, and the first whose
// parameter kind accepts the text is invoked; true means that a method was invoked.
bool Call(const std::string& target, const std::string* arg, std::string& error) {
    std::string object, component, path;
    if (!SplitTarget(target, object, component, path, error)) return false;
    GameObject* go = FindObject(object);
    if (!go) { error = "no object " + object; return false; }
    Component* comp = FindComponent(go, component);
    if (!comp) { error = object + " has no component " + component; return false; }
    // At least one character must follow the dot. Everything after it is taken as one method name,
    // so nothing like ".field.Method" is walked.
    if (path.size() < 2 || path[0] != '.') { error = "expected Component.Method"; return false; }
    MessageId id(path.substr(1));
    ParseContext ctx;
    for (const MessageBinding& b : comp->GetClassInfo()->messages) {
        if (!(b.id == id)) continue;
        MsgArg a;
        a.kind = b.kind;
        a.enumType = b.enumType;
        bool ok = false;
        // Without an argument only a binding that takes none fits, and with one such a binding is
        // passed over.
        if (!arg) ok = b.kind == ArgKind::None;
        else switch (b.kind) {
            case ArgKind::None: break;
            case ArgKind::Bool: ok = TypeOf<bool>()->fromText(&a.b, *arg, ctx); break;
            case ArgKind::Int32: ok = TypeOf<int32_t>()->fromText(&a.i, *arg, ctx); break;
            case ArgKind::Float: ok = TypeOf<float>()->fromText(&a.f, *arg, ctx); break;
            case ArgKind::Double: ok = TypeOf<double>()->fromText(&a.d, *arg, ctx); break;
            // Any text fits a string parameter, so a string overload hides those listed after it.
            // The argument is passed by pointer and belongs to the caller.
            case ArgKind::String: ok = true; a.s = arg; break;
            case ArgKind::Enum: {
                int64_t v = 0;
                ok = b.enumType->ValueOf(*arg, v);
                a.i = static_cast<int32_t>(v);
                break;
            }
        }
        // Text that does not parse for this overload is no error yet, as a later one may accept
        // it.
        if (!ok) continue;
        b.invoke(comp, a);
        return true;
    }
    error = component + " has no method " + path.substr(1) + (arg ? " taking '" + *arg + "'" : " without an argument");
    return false;
}

namespace {
bool AsNumber(const std::string& s, double& out) {
    if (s.empty()) return false;
    const char* begin = s.c_str();
    char* end = nullptr;
    out = std::strtod(begin, &end);
    // The whole text must be used up, so "12" is a number while "12 m" and "1 0 0" are not.
    return end && *end == '\0' && end != begin;
}
bool AsNumbers(const std::string& s, std::vector<double>& out) {
    const char* p = s.c_str();
    while (*p) {
        while (*p == ' ') ++p;
        // Trailing spaces end the list here, before strtod would find nothing to read and make the
        // call fail.
        if (!*p) break;
        char* end = nullptr;
        double v = std::strtod(p, &end);
        if (end == p) return false;
        out.push_back(v);
        p = end;
    }
    return !out.empty();
}
}  // namespace

namespace {
// A colour written "#rrggbb" or "#rrggbbaa" as the four channels 0..1 it prints as ("1 0 0 1").
bool HexColour(const std::string& text, std::vector<double>& out) {
    if (text.size() != 7 && text.size() != 9) return false;
    if (text[0] != '#') return false;
    // Alpha starts at 1, so the six-digit form comes out opaque: "#ff0000" gives 1 0 0 1.
    out.assign(4, 1.0);
    for (size_t i = 1; i < text.size(); i += 2) {
        int v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            const char c = text[k];
            const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
            if (d < 0) return false;
            v = v * 16 + d;
        }
        // i is 1, 3, 5 and 7 for the digit pairs, and halving it gives channels 0 to 3. The pair
        // "40" is 64, stored as 64 / 255, about 0.251.
        out[i / 2] = v / 255.0;
    }
    return true;
}
// Numbers of a vector or colour; a hex colour reads as its channels, and three channels as four
// when the other side has an alpha of 1.
bool AsVector(const std::string& text, std::vector<double>& out) { return HexColour(text, out) || AsNumbers(text, out); }
}  // namespace

// The return value says whether the comparison could be made, and result holds its answer. The
// texts are tried as two numbers first, then as two durations; only equality goes on to vectors
// and plain text.
bool Compare(const std::string& actual, const std::string& op, const std::string& expected, bool& result,
             std::string& error) {
    if (op == "contains") { result = actual.find(expected) != std::string::npos; return true; }
    double a = 0, b = 0;
    bool numeric = AsNumber(actual, a) && AsNumber(expected, b);
    TimeSpan ta, tb;
    const bool durations = !numeric && TimeSpan::Parse(actual, ta) && TimeSpan::Parse(expected, tb);
    if (op == "==" || op == "!=") {
        bool eq;
        // The tolerance is 1e-6, growing with the expected value once that exceeds 1. Against 100
        // it is 1e-4, so 100.00005 still counts as equal.
        if (numeric) eq = a == b || std::abs(a - b) <= 1e-6 * std::max(1.0, std::abs(b));
        else if (durations) eq = ta == tb;
        else {
            std::vector<double> va, vb;
            if (AsVector(actual, va) && AsVector(expected, vb)) {
                // A hex colour always has four channels, so this lets a printed "1 0 0" match
                // "#ff0000". Against an alpha other than 1 the lengths stay different.
                if (va.size() == 3 && vb.size() == 4 && vb[3] == 1.0) va.push_back(1.0);
                if (vb.size() == 3 && va.size() == 4 && va[3] == 1.0) vb.push_back(1.0);
            }
            if (!va.empty() && va.size() == vb.size()) {
                // Within 1e-4 relative, or half a step of a hex channel when one side is written in hex.
                const bool hex = (!actual.empty() && actual[0] == '#') || (!expected.empty() && expected[0] == '#');
                // Half a step is about 0.00196. A printed 0.25 therefore matches the hex pair "40"
                // (about 0.251), while 0.26 does not.
                const double hexTolerance = hex ? 0.5 / 255.0 : 0.0;
                eq = true;
                for (size_t i = 0; i < va.size(); ++i)
                    if (std::abs(va[i] - vb[i]) > std::max(hexTolerance, 1e-4 * std::max(1.0, std::abs(vb[i])))) eq = false;
            } else {
                eq = actual == expected;
            }
        }
        result = op == "==" ? eq : !eq;
        return true;
    }
    // Ordering is defined for numbers and durations only; vectors and other texts give an error,
    // not a false result. No tolerance applies here, so 1.0000001 <= 1 is false although == takes
    // the two as equal.
    if (op == "<" || op == "<=" || op == ">" || op == ">=") {
        if (durations) { a = static_cast<double>(ta.ticks); b = static_cast<double>(tb.ticks); }
        else if (!numeric) { error = "'" + actual + "' and '" + expected + "' are not both numbers or durations"; return false; }
        const bool exact = durations;  // ticks compare exactly
        if (op == "<") result = exact ? ta < tb : a < b;
        else if (op == "<=") result = exact ? ta <= tb : a <= b;
        else if (op == ">") result = exact ? ta > tb : a > b;
        else result = exact ? ta >= tb : a >= b;
        return true;
    }
    error = "unknown comparison '" + op + "'";
    return false;
}

}  // namespace query
