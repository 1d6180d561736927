// Binding tables, enum names, interned message names and the text form of bound values.
#include "platform/engine/Reflection.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <unordered_map>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/NumberText.h"
#include "platform/engine/Transform.h"

namespace {

// The result is a view into the caller's text, not a copy.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// is_transparent lets the map hash a string_view directly. Stored strings go through the same
// function, so both forms of a name hash alike.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
// Maps names to ids and back. The pointers in `names` refer to keys inside `ids`; they survive
// rehashing because unordered_map nodes do not move, but erasing an entry would leave one
// dangling.
struct NameTable {
    // Looked up by string_view, so naming a known message allocates nothing.
    std::unordered_map<std::string, int, NameHash, std::equal_to<>> ids;
    std::vector<const std::string*> names;
};
NameTable& Names() {
    static NameTable table;
    return table;
}

/// Shortest text that reads back to the same float; -0 prints as 0.
std::string FloatText(float v) {
    if (v == 0.0f) v = 0.0f;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}
// Shortest text that reads back to the same double. 32 characters are enough for the longest such
// form, so the error code is not checked.
std::string DoubleText(double v) {
    if (v == 0.0) v = 0.0;
    char buf[32];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// A number written in full: no trailing text; floating point finite and within its type's range
// (NaN, infinities and overflowing values are refused).
template <class T> bool ParseNumber(std::string_view text, T& out) {
    text = Trim(text);
    // from_chars does not accept a leading '+', so it is dropped here: "+5" reads as 5.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    if (text.empty()) return false;
    T value{};
    std::from_chars_result r;
    if constexpr (std::is_floating_point_v<T>) r = numbertext::FromChars(text.data(), text.data() + text.size(), value);
    else r = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer must reach the end of the text, so "12px" fails although 12 was read.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return false;
    if constexpr (std::is_floating_point_v<T>) {
        // from_chars accepts "inf" and "nan" as valid input, so they have to be refused
        // separately.
        if (!std::isfinite(value)) return false;
    }
    out = value;
    return true;
}

// Reads exactly `count` numbers separated by spaces, tabs or commas; too few or too many fail.
// Numbers read before a failure are already in `out`, so callers pass a temporary.
bool ParseFloats(std::string_view text, float* out, int count) {
    text = Trim(text);
    int n = 0;
    while (!text.empty()) {
        size_t end = text.find_first_of(" ,\t");
        std::string_view part = text.substr(0, end);
        // The count is checked first, so an extra number never writes past the end of `out`.
        if (n >= count || !ParseNumber(part, out[n])) return false;
        ++n;
        if (end == std::string_view::npos) break;
        text = Trim(text.substr(end + 1));
        // Handles a space before the comma: in "1 , 2" the first cut is at the space, which leaves
        // ", 2" and then "2".
        if (!text.empty() && text.front() == ',') text = Trim(text.substr(1));
    }
    return n == count;
}

// Joins with single spaces, a form ParseFloats reads back.
std::string VecText(const float* v, int count) {
    std::string s;
    for (int i = 0; i < count; ++i) {
        if (i) s += ' ';
        s += FloatText(v[i]);
    }
    return s;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Builds the conversion functions for one kind. They take untyped pointers, so the caller must
// pass storage of exactly the C++ type the kind stands for. Kinds without a case get nothing
// beyond their kind.
TypeInfo* MakeBuiltin(TypeKind kind) {
    auto* t = new TypeInfo();
    t->kind = kind;
    switch (kind) {
    case TypeKind::Bool:
        t->name = "bool";
        t->toText = [](const void* v) { return std::string(*static_cast<const bool*>(v) ? "true" : "false"); };
        // Accepts just these spellings; anything else, such as "TRUE" or "yes", fails and leaves
        // the target unchanged.
        t->fromText = [](void* v, std::string_view s, const ParseContext&) {
            s = Trim(s);
            if (s == "true" || s == "True" || s == "1") { *static_cast<bool*>(v) = true; return true; }
            if (s == "false" || s == "False" || s == "0") { *static_cast<bool*>(v) = false; return true; }
            return false;
        };
        t->copy = [](void* d, const void* s) { *static_cast<bool*>(d) = *static_cast<const bool*>(s); };
        break;
    case TypeKind::Int32:
        t->name = "int";
        t->toText = [](const void* v) { return std::to_string(*static_cast<const int32_t*>(v)); };
        t->fromText = [](void* v, std::string_view s, const ParseContext&) { return ParseNumber(s, *static_cast<int32_t*>(v)); };
        t->copy = [](void* d, const void* s) { *static_cast<int32_t*>(d) = *static_cast<const int32_t*>(s); };
        break;
    case TypeKind::Int64:
        t->name = "long";
        t->toText = [](const void* v) { return std::to_string(*static_cast<const int64_t*>(v)); };
        t->fromText = [](void* v, std::string_view s, const ParseContext&) { return ParseNumber(s, *static_cast<int64_t*>(v)); };
        t->copy = [](void* d, const void* s) { *static_cast<int64_t*>(d) = *static_cast<const int64_t*>(s); };
        break;
    case TypeKind::Float:
        t->name = "float";
        t->toText = [](const void* v) { return FloatText(*static_cast<const float*>(v)); };
        t->fromText = [](void* v, std::string_view s, const ParseContext&) { return ParseNumber(s, *static_cast<float*>(v)); };
        t->copy = [](void* d, const void* s) { *static_cast<float*>(d) = *static_cast<const float*>(s); };
        break;
    case TypeKind::Double:
        t->name = "double";
        t->toText = [](const void* v) { return DoubleText(*static_cast<const double*>(v)); };
        t->fromText = [](void* v, std::string_view s, const ParseContext&) { return ParseNumber(s, *static_cast<double*>(v)); };
        t->copy = [](void* d, const void* s) { *static_cast<double*>(d) = *static_cast<const double*>(s); };
        break;
    case TypeKind::String:
        t->name = "string";
        t->toText = [](const void* v) { return *static_cast<const std::string*>(v); };
        // Text is stored as given, surrounding spaces included, and reading it cannot fail.
        t->fromText = [](void* v, std::string_view s, const ParseContext&) { *static_cast<std::string*>(v) = std::string(s); return true; };
        t->copy = [](void* d, const void* s) { *static_cast<std::string*>(d) = *static_cast<const std::string*>(s); };
        break;
    case TypeKind::Vec2:
    case TypeKind::Vec3:
    // The three sizes share one body, with n captured by the functions. A vector is treated as n
    // consecutive floats.
    case TypeKind::Vec4: {
        int n = kind == TypeKind::Vec2 ? 2 : kind == TypeKind::Vec3 ? 3 : 4;
        t->name = "vec" + std::to_string(n);
        t->toText = [n](const void* v) { return VecText(static_cast<const float*>(v), n); };
        t->fromText = [n](void* v, std::string_view s, const ParseContext&) {
            // Parsed into a temporary so that a bad component leaves the old vector whole.
            float tmp[4];
            if (!ParseFloats(s, tmp, n)) return false;
            std::memcpy(v, tmp, sizeof(float) * n);
            return true;
        };
        t->copy = [n](void* d, const void* s) { std::memcpy(d, s, sizeof(float) * n); };
        break;
    }
    case TypeKind::Quat:
        t->name = "quat";  // as Euler degrees
        t->toText = [](const void* v) {
            glm::vec3 e = Transform::ToEuler(*static_cast<const glm::quat*>(v));
            return VecText(&e.x, 3);
        };
        // Takes three angles, the form toText writes, and not the four quaternion components.
        t->fromText = [](void* v, std::string_view s, const ParseContext&) {
            glm::vec3 e;
            if (!ParseFloats(s, &e.x, 3)) return false;
            *static_cast<glm::quat*>(v) = Transform::Euler(e);
            return true;
        };
        t->copy = [](void* d, const void* s) { *static_cast<glm::quat*>(d) = *static_cast<const glm::quat*>(s); };
        break;
    case TypeKind::Color:
        t->name = "Color";
        t->toText = [](const void* v) { return VecText(&static_cast<const Color*>(v)->r, 4); };
        t->fromText = [](void* v, std::string_view s, const ParseContext&) {
            s = Trim(s);
            Color c;
            if (!s.empty() && s.front() == '#') {
                s.remove_prefix(1);
                // Six digits are red, green and blue, eight add alpha. This also guarantees an
                // even length, so reading s[i + 1] below stays in range.
                if (s.size() != 6 && s.size() != 8) return false;
                float ch[4] = {1, 1, 1, 1};
                for (size_t i = 0; i < s.size(); i += 2) {
                    int hi = HexDigit(s[i]), lo = HexDigit(s[i + 1]);
                    if (hi < 0 || lo < 0) return false;
                    // Two hex digits make one channel. For "#FF8000", FF is 15 * 16 + 15 = 255,
                    // giving 1; 80 is 128, giving about 0.502; 00 gives 0, and alpha keeps its
                    // default of 1.
                    ch[i / 2] = static_cast<float>(hi * 16 + lo) / 255.0f;
                }
                c = {ch[0], ch[1], ch[2], ch[3]};
            } else {
                float ch[4] = {1, 1, 1, 1};
                // Four numbers are tried first, then three. With three, the failed first try has
                // written ch[0] to ch[2] and left ch[3] at 1, so the color is opaque.
                if (!ParseFloats(s, ch, 4) && !ParseFloats(s, ch, 3)) return false;
                c = {ch[0], ch[1], ch[2], ch[3]};
            }
            *static_cast<Color*>(v) = c;
            return true;
        };
        t->copy = [](void* d, const void* s) { *static_cast<Color*>(d) = *static_cast<const Color*>(s); };
        break;
    case TypeKind::Duration:
        t->name = "TimeSpan";
        t->toText = [](const void* v) { return static_cast<const TimeSpan*>(v)->ToString(); };
        t->fromText = [](void* v, std::string_view s, const ParseContext&) {
            return TimeSpan::Parse(Trim(s), *static_cast<TimeSpan*>(v));
        };
        t->copy = [](void* d, const void* s) { *static_cast<TimeSpan*>(d) = *static_cast<const TimeSpan*>(s); };
        break;
    default:
        break;
    }
    return t;
}

}  // namespace

// Reads the body of an enum declaration by the C++ counting rule: an entry without a value is one
// more than the entry before it, starting at 0. "A, B = 5, C" gives 0, 5 and 6.
EnumInfo EnumInfo::Parse(std::string_view typeName, std::string_view declaration) {
    EnumInfo info;
    info.typeName = std::string(typeName);
    int64_t next = 0;
    while (!declaration.empty()) {
        size_t comma = declaration.find(',');
        std::string_view item = Trim(declaration.substr(0, comma));
        declaration = comma == std::string_view::npos ? std::string_view() : declaration.substr(comma + 1);
        // Lets a trailing comma pass without creating a nameless entry.
        if (item.empty()) continue;
        size_t eq = item.find('=');
        EnumEntry e;
        if (eq == std::string_view::npos) {
            e.name = std::string(item);
            e.value = next;
        } else {
            e.name = std::string(Trim(item.substr(0, eq)));
            std::string_view v = Trim(item.substr(eq + 1));
            int64_t parsed = 0;
            // The sign is taken off first, so the hexadecimal, decimal and name branches all see a
            // bare value: "-0x10" is read as 16 and then negated to -16.
            bool negative = !v.empty() && v.front() == '-';
            if (negative) v.remove_prefix(1);
            if (v.size() > 2 && v[0] == '0' && (v[1] == 'x' || v[1] == 'X'))
                std::from_chars(v.data() + 2, v.data() + v.size(), parsed, 16);
            else if (!ParseNumber(v, parsed)) {
                // a reference to an earlier name
                for (const EnumEntry& earlier : info.entries)
                    if (earlier.name == v) parsed = earlier.value;
            }
            e.value = negative ? -parsed : parsed;
        }
        next = e.value + 1;
        info.entries.push_back(std::move(e));
    }
    return info;
}

// When several entries share a value, the first declared name is returned. A value with no entry
// becomes its decimal text, which ValueOf reads back.
std::string EnumInfo::NameOf(int64_t value) const {
    for (const EnumEntry& e : entries)
        if (e.value == value) return e.name;
    return std::to_string(value);
}

bool EnumInfo::ValueOf(std::string_view name, int64_t& value) const {
    name = Trim(name);
    size_t dot = name.rfind('.');
    if (dot != std::string_view::npos) name = name.substr(dot + 1);  // "GAME_EVENT.BTN_PLAY"
    for (const EnumEntry& e : entries)
        if (e.name == name) { value = e.value; return true; }
    // Text that matches no name may still be an integer, and it is accepted without checking that
    // an entry has that value.
    return ParseNumber(name, value);
}

// Interns the name: the same text gives the same id, so ids can be compared instead of strings.
// Ids count up from 0 in order of first use and index `names`.
MessageId::MessageId(std::string_view name) {
    NameTable& t = Names();
    auto it = t.ids.find(name);
    if (it != t.ids.end()) { id_ = it->second; return; }
    id_ = static_cast<int>(t.names.size());
    auto inserted = t.ids.emplace(std::string(name), id_);
    // Stores the address of the map's own key rather than of the argument. This push must stay
    // paired with the emplace above, since the id is the position in `names`.
    t.names.push_back(&inserted.first->first);
}

// A negative id means no name was set and yields a shared empty string. The reference stays usable
// because interned names are not removed.
const std::string& MessageId::Name() const {
    static const std::string none;
    if (id_ < 0) return none;
    return *Names().names[id_];
}

// Looks through this class's own `members` and does not follow `base`. The result points into that
// list, so it is good just as long as the list is not changed.
const MemberInfo* ClassInfo::FindMember(std::string_view memberName) const {
    for (const MemberInfo& m : members)
        if (m.name == memberName) return &m;
    return nullptr;
}

// A class counts as a subclass of itself. Passing null gives false, because the loop ends before
// comparing a null base.
bool ClassInfo::IsSubclassOf(const ClassInfo* other) const {
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == other) return true;
    return false;
}

// Built on first call, so classes can register during static initialization whatever order the
// source files are initialized in.
ClassRegistry& ClassRegistry::Get() {
    static ClassRegistry registry;
    return registry;
}

// Adding the same ClassInfo again does nothing. The check is by pointer: two infos with one name
// are both kept, and Find returns the earlier one.
void ClassRegistry::Add(ClassInfo* info) {
    for (ClassInfo* c : classes_)
        if (c == info) return;
    classes_.push_back(info);
}

const ClassInfo* ClassRegistry::Find(std::string_view name) const {
    for (const ClassInfo* c : classes_)
        if (c->name == name) return c;
    return nullptr;
}

Color Color::Lerp(const Color& a, const Color& b, float t) {
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

namespace reflection_detail {

// Each kind is built on first request and then shared, so callers must not modify the result. The
// table ends at Opaque, and the kind's value must not exceed it.
const TypeInfo* BuiltinType(TypeKind kind) {
    static TypeInfo* types[static_cast<int>(TypeKind::Opaque) + 1] = {};
    TypeInfo*& t = types[static_cast<int>(kind)];
    if (!t) t = MakeBuiltin(kind);
    return t;
}

// The getter and setter carry the value as int64, which keeps this code independent of the enum's
// real type. `info` is held by reference and must outlive the type; each call allocates a new one.
const TypeInfo* EnumType(const EnumInfo& info, std::function<int64_t(const void*)> get,
                         std::function<void(void*, int64_t)> set) {
    auto* t = new TypeInfo();
    t->kind = TypeKind::Enum;
    t->name = info.typeName;
    t->enumInfo = &info;
    t->toText = [&info, get](const void* v) { return info.NameOf(get(v)); };
    t->fromText = [&info, set](void* v, std::string_view s, const ParseContext&) {
        int64_t value = 0;
        // An unknown name returns before the setter runs, so the field keeps its value.
        if (!info.ValueOf(s, value)) return false;
        set(v, value);
        return true;
    };
    t->copy = [get, set](void* d, const void* s) { set(d, get(s)); };
    return t;
}

namespace {
// Walks up the parents and puts each name in front, giving "Root/Arm/Hand" for Hand. A null object
// gives "null", which the reference parsers read as an empty reference.
std::string ObjectPathText(const GameObject* go) {
    if (!go) return "null";
    std::string path = go->name();
    for (const Transform* t = go->transform()->parent(); t; t = t->parent()) path = t->gameObject()->name() + "/" + path;
    return path;
}
}  // namespace

const TypeInfo* ObjectRefType() {
    // One instance is shared by all GameObject references and lives until the program ends.
    static TypeInfo* t = [] {
        auto* type = new TypeInfo();
        type->kind = TypeKind::ObjectRef;
        type->name = "GameObject";
        type->toText = [](const void* v) { return ObjectPathText(static_cast<const Ref<GameObject>*>(v)->Get()); };
        type->fromText = [](void* v, std::string_view s, const ParseContext& ctx) {
            s = Trim(s);
            auto* ref = static_cast<Ref<GameObject>*>(v);
            // Clearing a reference needs no resolver, so this comes before the check for one.
            if (s.empty() || s == "null" || s == "none") { ref->Reset(); return true; }
            if (!ctx.resolve) return false;
            GameObject* go = ctx.resolve(s);
            // A path that finds nothing is an error and keeps the old reference; it does not clear
            // it.
            if (!go) return false;
            ref->Reset(go);
            return true;
        };
        type->copy = [](void* d, const void* s) { *static_cast<Ref<GameObject>*>(d) = *static_cast<const Ref<GameObject>*>(s); };
        return type;
    }();
    return t;
}

// Sets up the text form of an array type. The caller must still fill in `size`, `at` and `resize`
// before a value is converted, as they depend on the container.
TypeInfo* NewArrayType(const TypeInfo* element) {
    auto* t = new TypeInfo();
    t->kind = TypeKind::Array;
    t->name = element->name + "[]";
    t->element = element;
    // The functions reach the type through this pointer, so they see accessors that are assigned
    // after this function returns.
    TypeInfo* self = t;
    t->toText = [self](const void* v) {
        void* a = const_cast<void*>(v);
        std::string s = "[";
        size_t n = self->size(a);
        for (size_t i = 0; i < n; ++i) {
            // Elements are split by semicolons because vectors and colors already use spaces and
            // commas inside one element.
            if (i) s += "; ";
            s += self->element->toText(self->at(a, i));
        }
        return s + "]";
    };
    t->fromText = [self](void* v, std::string_view s, const ParseContext& ctx) {
        s = Trim(s);
        // The brackets are optional: "[1; 2; 3]" and "1; 2; 3" both give three parts, and "[]"
        // gives an empty array.
        if (!s.empty() && s.front() == '[' && s.back() == ']') s = Trim(s.substr(1, s.size() - 2));
        std::vector<std::string_view> parts;
        while (!s.empty()) {
            size_t semi = s.find(';');
            parts.push_back(Trim(s.substr(0, semi)));
            if (semi == std::string_view::npos) break;
            s = s.substr(semi + 1);
        }
        // Resized before parsing, as each element is read straight into its place. If one fails,
        // the new size and the elements before it remain.
        self->resize(v, parts.size());
        for (size_t i = 0; i < parts.size(); ++i)
            if (!self->element->fromText(self->at(v, i), parts[i], ctx)) return false;
        return true;
    };
    return t;
}

// Shows the text of the pointed-to value, or "null". The caller must set `deref` on the result
// before it is used. Reading from text is refused, since there may be no target to write to.
TypeInfo* NewPointerType(const TypeInfo* element) {
    auto* t = new TypeInfo();
    t->kind = TypeKind::Pointer;
    t->name = element->name + "*";
    t->element = element;
    TypeInfo* self = t;
    t->toText = [self](const void* v) {
        void* target = self->deref(const_cast<void*>(v));
        return target ? self->element->toText(target) : std::string("null");
    };
    t->fromText = [](void*, std::string_view, const ParseContext&) { return false; };
    return t;
}

// Prints members in list order, as in "{hp=3, speed=1.5}", and cannot be read back from text. It
// keeps pointers to `cls` and its member list, so `cls` must outlive the type.
TypeInfo* NewStructType(ClassInfo* cls) {
    auto* t = new TypeInfo();
    t->kind = TypeKind::Struct;
    t->name = cls->name;
    t->classInfo = cls;
    t->members = &cls->members;
    t->toText = [cls](const void* v) {
        std::string s = "{";
        bool first = true;
        for (const MemberInfo& m : cls->members) {
            if (!first) s += ", ";
            first = false;
            s += m.name + "=";
            // A member with an address is printed through its type; one without has no storage to
            // point at and supplies its text through getText.
            s += m.address ? m.type->toText(m.address(const_cast<void*>(v))) : m.getText(v);
        }
        return s + "}";
    };
    t->fromText = [](void*, std::string_view, const ParseContext&) { return false; };
    return t;
}

namespace {
// A component reference type whose target class comes from `target()` when a value is read.
TypeInfo* ComponentRefType(std::string name, std::function<const ClassInfo*()> target) {
    auto* t = new TypeInfo();
    t->kind = TypeKind::ComponentRef;
    t->name = std::move(name);
    t->toText = [](const void* v) {
        // The field may be a Ref to some derived component, but a Ref holds just a slot and a
        // generation whatever its target type, so it is read here as Ref<Component>.
        const Component* c = static_cast<const Ref<Component>*>(v)->Get();
        return c ? ObjectPathText(c->gameObject()) : std::string("null");
    };
    t->fromText = [target](void* v, std::string_view s, const ParseContext& ctx) {
        s = Trim(s);
        auto* ref = static_cast<Ref<Component>*>(v);
        if (s.empty() || s == "null" || s == "none") { ref->Reset(); return true; }
        if (!ctx.resolve) return false;
        // Asked for on each read rather than when the type is built, so a class known just by name
        // may be registered in between.
        const ClassInfo* cls = target();
        if (!cls) return false;
        GameObject* go = ctx.resolve(s);
        if (!go) return false;
        // The text names a game object, and the reference goes to its component of the target
        // class. An object without one is refused and the old reference stays.
        Component* c = go->GetComponent(cls);
        if (!c) return false;
        ref->Reset(c);
        return true;
    };
    t->copy = [](void* d, const void* s) { *static_cast<Ref<Component>*>(d) = *static_cast<const Ref<Component>*>(s); };
    return t;
}
}  // namespace

// For a class that is already known, which is also recorded in `refTarget`; the variant that goes
// by name does not set that field.
TypeInfo* NewComponentRefType(const ClassInfo* target) {
    TypeInfo* t = ComponentRefType(target->name, [target] { return target; });
    t->refTarget = target;
    return t;
}

// Makes a type that accepts numbers within min and max, both included. Kinds without numbers
// return the base type itself, so the range has no effect on them.
const TypeInfo* RangedType(const TypeInfo* base, FieldRange range) {
    int count = 0;  // numbers in one value
    switch (base->kind) {
    case TypeKind::Int32: case TypeKind::Int64: case TypeKind::Float: case TypeKind::Double: count = 1; break;
    case TypeKind::Vec2: count = 2; break;
    case TypeKind::Vec3: count = 3; break;
    case TypeKind::Vec4: count = 4; break;
    default: return base;  // only numbers have ranges
    }
    // Works on a copy because the base may be shared by many fields, and changing it would put the
    // limits on all of them.
    auto* t = new TypeInfo(*base);
    t->name = base->name + " from " + DoubleText(range.min) + " to " + DoubleText(range.max);
    const TypeKind kind = base->kind;
    t->accepts = [kind, count, range](const void* v) {
        for (int i = 0; i < count; ++i) {
            double x = 0;
            switch (kind) {
            case TypeKind::Int32: x = static_cast<double>(*static_cast<const int32_t*>(v)); break;
            case TypeKind::Int64: x = static_cast<double>(*static_cast<const int64_t*>(v)); break;
            case TypeKind::Double: x = *static_cast<const double*>(v); break;
            // Float and the vector kinds come here; each component is checked, so one value out of
            // range refuses the whole vector.
            default: x = static_cast<const float*>(v)[i]; break;
            }
            // Written as a negated test so that NaN, which fails both comparisons, is refused as
            // well.
            if (!(x >= range.min && x <= range.max)) return false;
        }
        return true;
    };
    auto parse = base->fromText;
    auto accepts = t->accepts;
    // Size of the stored value: 8 for long and double, otherwise 4 for each number, so a vec3
    // takes 12.
    size_t bytes = kind == TypeKind::Int64 || kind == TypeKind::Double ? 8 : sizeof(float) * static_cast<size_t>(count);
    t->fromText = [parse, accepts, bytes](void* v, std::string_view s, const ParseContext& ctx) {
        alignas(16) unsigned char tmp[32];
        // Parsing and the range check both work on the temporary, so a refused value never reaches
        // the field. 32 bytes hold the largest case, a vec4 of 16.
        if (!parse(tmp, s, ctx) || !accepts(tmp)) return false;
        std::memcpy(v, tmp, bytes);
        return true;
    };
    return t;
}

// For a component class given just by name, which may not be registered yet. The registry is
// searched when text is read; until the class is there, anything but a null reference fails. Types
// are cached, so one name gives the same pointer each time.
const TypeInfo* NamedComponentRefType(std::string_view className) {
    static std::map<std::string, const TypeInfo*, std::less<>> types;
    auto it = types.find(className);
    if (it != types.end()) return it->second;
    std::string name(className);
    const TypeInfo* t = ComponentRefType(name, [name] { return ClassRegistry::Get().Find(name); });
    // Moving the name is fine at this point because the type and its lookup function hold their
    // own copies.
    types.emplace(std::move(name), t);
    return t;
}

}  // namespace reflection_detail
