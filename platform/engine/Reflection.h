// Type descriptions shared by the scene loader, prefab copies, message dispatch and the automation
// runner: one binding table per class (fields, properties, messages), enum names, value text.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "platform/engine/TimeSpan.h"

class Component;
class GameObject;
struct TypeInfo;
struct ClassInfo;
template <class T> class Ref;

/// What a value of a described type is.
enum class TypeKind : uint8_t {
    Bool, Int32, Int64, Float, Double, String, Enum, Vec2, Vec3, Vec4, Quat, Color, Duration,
    Struct, Array, ObjectRef, ComponentRef, Pointer, Opaque
};

/// One name of an enumeration and its value.
struct EnumEntry {
    std::string name;
    int64_t value = 0;
};

/// Names of an enumeration type, parsed once from its declaration.
struct EnumInfo {
    std::string typeName;
    std::vector<EnumEntry> entries;

    /// Builds the table from "A = 1, B, C = 5" (values count up from the last given one).
    static EnumInfo Parse(std::string_view typeName, std::string_view declaration);
    /// Name of a value, or the number as text when it has none.
    std::string NameOf(int64_t value) const;
    /// Value of a name; false when the name is unknown.
    bool ValueOf(std::string_view name, int64_t& value) const;
};

/// Declares an enum class with its name table, at namespace scope.
#define ENGINE_ENUM(Name, ...)                                                              \
    enum class Name : int32_t { __VA_ARGS__ };                                              \
    inline const EnumInfo& DescribeEnum(Name) {                                             \
        static const EnumInfo info = EnumInfo::Parse(#Name, #__VA_ARGS__);                  \
        return info;                                                                        \
    }

/// Declares an enum class with its name table inside a class.
#define ENGINE_NESTED_ENUM(Name, ...)                                                       \
    enum class Name : int32_t { __VA_ARGS__ };                                              \
    friend const EnumInfo& DescribeEnum(Name) {                                             \
        static const EnumInfo info = EnumInfo::Parse(#Name, #__VA_ARGS__);                  \
        return info;                                                                        \
    }

/// Context for turning text into references: the object that holds the field.
struct ParseContext {
    GameObject* holder = nullptr;
    /// Finds an object by a path relative to the holder (or absolute with a leading '/').
    std::function<GameObject*(std::string_view path)> resolve;
};

/// A member of a described type: a field with storage, or a property with getter and setter.
struct MemberInfo {
    std::string name;
    const TypeInfo* type = nullptr;
    /// Address of the field inside the object; null for properties.
    std::function<void*(void* object)> address;
    /// Property access through text, used when address is null.
    std::function<std::string(const void* object)> getText;
    std::function<bool(void* object, std::string_view text, const ParseContext& ctx)> setText;
    /// Property value as a copy (for reading members of a property that returns a record).
    std::function<std::shared_ptr<void>(const void* object)> getCopy;
    bool IsProperty() const { return !address; }
};

/// Argument kinds a message handler may take.
enum class ArgKind : uint8_t { None, Bool, Int32, Float, Double, String, Enum };

/// The argument of one message send; the text is borrowed for the duration of the send.
struct MsgArg {
    ArgKind kind = ArgKind::None;
    const EnumInfo* enumType = nullptr;
    bool b = false;
    int32_t i = 0;
    float f = 0.0f;
    double d = 0.0;
    const std::string* s = nullptr;
};

/// An interned message or method name; comparing two is comparing two integers.
class MessageId {
public:
    MessageId() = default;
    explicit MessageId(std::string_view name);
    int Value() const { return id_; }
    const std::string& Name() const;
    bool operator==(const MessageId&) const = default;

private:
    int id_ = -1;
};

/// A bound handler: a method of no or one argument reachable by name.
struct MessageBinding {
    MessageId id;
    ArgKind kind = ArgKind::None;
    const EnumInfo* enumType = nullptr;
    std::function<void(void* object, const MsgArg& arg)> invoke;
};

/// A described type: scalar, enum, struct with members, array, reference, or component class.
struct TypeInfo {
    TypeKind kind = TypeKind::Opaque;
    std::string name;
    const EnumInfo* enumInfo = nullptr;            // Enum
    const TypeInfo* element = nullptr;             // Array
    const ClassInfo* classInfo = nullptr;          // Struct and component classes
    const ClassInfo* refTarget = nullptr;          // ComponentRef: the referenced class
    std::vector<MemberInfo>* members = nullptr;    // Struct (same list as classInfo->members)

    std::function<std::string(const void* value)> toText;
    std::function<bool(void* value, std::string_view text, const ParseContext& ctx)> fromText;
    std::function<void(void* dst, const void* src)> copy;
    // Arrays:
    std::function<size_t(const void* array)> size;
    std::function<void*(void* array, size_t index)> at;
    std::function<void(void* array, size_t size)> resize;
    // Pointers (std::unique_ptr / std::shared_ptr to a record): the record, or null.
    std::function<void*(void* pointer)> deref;
    // Numbers of a bounded field: true when a value (every component of a vector) is in range.
    // Null for unbounded types; fromText of a bounded type refuses what this refuses.
    std::function<bool(const void* value)> accepts;
};

/// Bounds, both included, of the numbers a file or a script may give a field: a bad value is
/// reported with the file and line (or the script line) and not applied.
struct FieldRange {
    double min;
    double max;
};

/// A component or record class with its binding table.
struct ClassInfo {
    std::string name;
    const ClassInfo* base = nullptr;
    std::vector<MemberInfo> members;          // own and inherited, base first
    std::vector<MessageBinding> messages;     // own and inherited, base first
    std::function<Component*()> create;       // null for abstract classes and records
    std::function<bool(const Component*)> isInstance;
    bool hasUpdate = false, hasLateUpdate = false, hasFixedUpdate = false, hasOnGUI = false;

    const MemberInfo* FindMember(std::string_view memberName) const;
    bool IsSubclassOf(const ClassInfo* other) const;
};

/// Registry of component classes by name.
class ClassRegistry {
public:
    static ClassRegistry& Get();
    void Add(ClassInfo* info);
    const ClassInfo* Find(std::string_view name) const;
    const std::vector<ClassInfo*>& All() const { return classes_; }

private:
    std::vector<ClassInfo*> classes_;
};

template <class T> const TypeInfo* TypeOf();
template <class T> class ClassBinder;

namespace reflection_detail {
const TypeInfo* BuiltinType(TypeKind kind);
const TypeInfo* EnumType(const EnumInfo& info, std::function<int64_t(const void*)> get,
                         std::function<void(void*, int64_t)> set);
const TypeInfo* ObjectRefType();
TypeInfo* NewArrayType(const TypeInfo* element);
TypeInfo* NewStructType(ClassInfo* cls);
TypeInfo* NewComponentRefType(const ClassInfo* target);
const TypeInfo* NamedComponentRefType(std::string_view className);
/// The number type `base` (int, long, float, double, vec2-4) limited to `range`.
const TypeInfo* RangedType(const TypeInfo* base, FieldRange range);

template <class T> struct IsVector : std::false_type {};
template <class E, class A> struct IsVector<std::vector<E, A>> : std::true_type { using Element = E; };
template <class T> struct IsRef : std::false_type {};
template <class U> struct IsRef<Ref<U>> : std::true_type { using Target = U; };

TypeInfo* NewPointerType(const TypeInfo* element);
template <class T> struct IsPtr : std::false_type {};
template <class E> struct IsPtr<std::unique_ptr<E>> : std::true_type { using Element = E; };
template <class E> struct IsPtr<std::shared_ptr<E>> : std::true_type { using Element = E; };

template <class T> concept HasBind = requires(ClassBinder<T>& b) { T::Bind(b); };

template <class T> ClassInfo* ClassInfoOf();
}  // namespace reflection_detail

/// Colour with components 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
    static Color Lerp(const Color& a, const Color& b, float t);
};

/// Binding table builder passed to a class's static Bind().
template <class T>
class ClassBinder {
public:
    explicit ClassBinder(ClassInfo* info) : info_(info) {}

    /// Takes the members and handlers of a base class first.
    template <class Base> void Inherit() {
        static_assert(std::is_base_of_v<Base, T>);
        const ClassInfo* base = reflection_detail::ClassInfoOf<Base>();
        info_->base = base;
        for (const MemberInfo& m : base->members) info_->members.push_back(m);
        for (const MessageBinding& m : base->messages) info_->messages.push_back(m);
    }

    /// A public field with storage.
    template <class F> void Field(std::string_view name, F T::*member) {
        MemberInfo m;
        m.name = std::string(name);
        m.type = TypeOf<F>();
        m.address = [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); };
        Replace(std::move(m));
    }

    /// A numeric field that takes values within `range` only.
    template <class F> void Field(std::string_view name, F T::*member, FieldRange range) {
        Field(name, member);
        FindOwn(name).type = reflection_detail::RangedType(TypeOf<F>(), range);
    }

    /// A reference to a component whose class is known here by its name only: a holder in a
    /// lower folder refers to a class declared above it. The class is looked up in the registry
    /// when a reference is read.
    template <class U> void RefField(std::string_view name, Ref<U> T::*member, std::string_view className) {
        MemberInfo m;
        m.name = std::string(name);
        m.type = reflection_detail::NamedComponentRefType(className);
        m.address = [member](void* object) -> void* { return &(static_cast<T*>(object)->*member); };
        Replace(std::move(m));
    }

    /// A property read and written through accessors.
    template <class G, class S> void Property(std::string_view name, G getter, S setter) {
        using V = std::decay_t<decltype((std::declval<T&>().*getter)())>;
        MemberInfo m;
        m.name = std::string(name);
        m.type = TypeOf<V>();
        const TypeInfo* type = m.type;
        m.getText = [getter, type](const void* object) {
            V v = (static_cast<const T*>(object)->*getter)();
            return type->toText(&v);
        };
        m.getCopy = [getter](const void* object) -> std::shared_ptr<void> {
            return std::make_shared<V>((static_cast<const T*>(object)->*getter)());
        };
        if constexpr (!std::is_same_v<S, std::nullptr_t>) {
            m.setText = [getter, setter, type](void* object, std::string_view text, const ParseContext& ctx) {
                V v = (static_cast<T*>(object)->*getter)();
                if (!type->fromText(&v, text, ctx)) return false;
                (static_cast<T*>(object)->*setter)(v);
                return true;
            };
        }
        Replace(std::move(m));
    }
    /// A numeric property whose setter is given values within `range` only.
    template <class G, class S> void Property(std::string_view name, G getter, S setter, FieldRange range) {
        using V = std::decay_t<decltype((std::declval<T&>().*getter)())>;
        Property(name, getter, setter);
        MemberInfo& m = FindOwn(name);
        m.type = reflection_detail::RangedType(TypeOf<V>(), range);
        const TypeInfo* type = m.type;
        m.setText = [getter, setter, type](void* object, std::string_view text, const ParseContext& ctx) {
            V v = (static_cast<T*>(object)->*getter)();
            if (!type->fromText(&v, text, ctx)) return false;
            (static_cast<T*>(object)->*setter)(v);
            return true;
        };
    }
    /// A read-only property.
    template <class G> void Property(std::string_view name, G getter) { Property(name, getter, nullptr); }

    /// A handler reachable by name: messages, invoke-by-name and automation calls.
    template <class R> void Message(std::string_view name, R (T::*method)()) {
        AddMessage(name, ArgKind::None, nullptr,
                   [method](void* o, const MsgArg&) { (static_cast<T*>(o)->*method)(); });
    }
    template <class R, class A> void Message(std::string_view name, R (T::*method)(A)) {
        using D = std::decay_t<A>;
        if constexpr (std::is_same_v<D, bool>) {
            AddMessage(name, ArgKind::Bool, nullptr,
                       [method](void* o, const MsgArg& a) { (static_cast<T*>(o)->*method)(a.b); });
        } else if constexpr (std::is_same_v<D, int32_t>) {
            AddMessage(name, ArgKind::Int32, nullptr,
                       [method](void* o, const MsgArg& a) { (static_cast<T*>(o)->*method)(a.i); });
        } else if constexpr (std::is_same_v<D, float>) {
            AddMessage(name, ArgKind::Float, nullptr,
                       [method](void* o, const MsgArg& a) { (static_cast<T*>(o)->*method)(a.f); });
        } else if constexpr (std::is_same_v<D, double>) {
            AddMessage(name, ArgKind::Double, nullptr,
                       [method](void* o, const MsgArg& a) { (static_cast<T*>(o)->*method)(a.d); });
        } else if constexpr (std::is_same_v<D, std::string>) {
            AddMessage(name, ArgKind::String, nullptr,
                       [method](void* o, const MsgArg& a) { (static_cast<T*>(o)->*method)(*a.s); });
        } else if constexpr (std::is_enum_v<D>) {
            AddMessage(name, ArgKind::Enum, &DescribeEnum(D{}), [method](void* o, const MsgArg& a) {
                (static_cast<T*>(o)->*method)(static_cast<D>(a.i));
            });
        } else {
            static_assert(sizeof(D) == 0, "message argument must be bool, int32, float, double, string or enum");
        }
    }
    template <class R> void Message(std::string_view name, R (T::*method)() const) {
        AddMessage(name, ArgKind::None, nullptr,
                   [method](void* o, const MsgArg&) { (static_cast<const T*>(o)->*method)(); });
    }

private:
    MemberInfo& FindOwn(std::string_view name) {
        for (MemberInfo& m : info_->members)
            if (m.name == name) return m;
        return info_->members.back();  // not reached: called right after the member was added
    }
    void Replace(MemberInfo m) {
        for (MemberInfo& existing : info_->members) {
            if (existing.name == m.name) { existing = std::move(m); return; }
        }
        info_->members.push_back(std::move(m));
    }
    void AddMessage(std::string_view name, ArgKind kind, const EnumInfo* enumType,
                    std::function<void(void*, const MsgArg&)> invoke) {
        MessageBinding b;
        b.id = MessageId(name);
        b.kind = kind;
        b.enumType = enumType;
        b.invoke = std::move(invoke);
        for (MessageBinding& existing : info_->messages) {
            if (existing.id == b.id && existing.kind == kind && existing.enumType == enumType) {
                existing = std::move(b);  // an override replaces the base handler
                return;
            }
        }
        info_->messages.push_back(std::move(b));
    }
    ClassInfo* info_;
};

namespace reflection_detail {
template <class T> ClassInfo* ClassInfoOf() {
    // Published before binding, so a class may hold references to its own kind.
    static ClassInfo* info = nullptr;
    if (info) return info;
    info = new ClassInfo();
    info->name = T::ClassName();
    info->isInstance = [](const Component* c) {
        if constexpr (std::is_base_of_v<Component, T>) return dynamic_cast<const T*>(c) != nullptr;
        else { (void)c; return false; }
    };
    ClassBinder<T> binder(info);
    T::Bind(binder);
    return info;
}
}  // namespace reflection_detail

/// The description of a C++ type usable in bound fields and properties.
template <class T> const TypeInfo* TypeOf() {
    using namespace reflection_detail;
    if constexpr (std::is_same_v<T, bool>) return BuiltinType(TypeKind::Bool);
    else if constexpr (std::is_same_v<T, int32_t>) return BuiltinType(TypeKind::Int32);
    else if constexpr (std::is_same_v<T, int64_t>) return BuiltinType(TypeKind::Int64);
    else if constexpr (std::is_same_v<T, float>) return BuiltinType(TypeKind::Float);
    else if constexpr (std::is_same_v<T, double>) return BuiltinType(TypeKind::Double);
    else if constexpr (std::is_same_v<T, std::string>) return BuiltinType(TypeKind::String);
    else if constexpr (std::is_same_v<T, glm::vec2>) return BuiltinType(TypeKind::Vec2);
    else if constexpr (std::is_same_v<T, glm::vec3>) return BuiltinType(TypeKind::Vec3);
    else if constexpr (std::is_same_v<T, glm::vec4>) return BuiltinType(TypeKind::Vec4);
    else if constexpr (std::is_same_v<T, glm::quat>) return BuiltinType(TypeKind::Quat);
    else if constexpr (std::is_same_v<T, Color>) return BuiltinType(TypeKind::Color);
    else if constexpr (std::is_same_v<T, TimeSpan>) return BuiltinType(TypeKind::Duration);
    else if constexpr (std::is_enum_v<T>) {
        static const TypeInfo* type = EnumType(
            DescribeEnum(T{}), [](const void* v) { return static_cast<int64_t>(*static_cast<const T*>(v)); },
            [](void* v, int64_t x) { *static_cast<T*>(v) = static_cast<T>(x); });
        return type;
    } else if constexpr (IsVector<T>::value) {
        using E = typename IsVector<T>::Element;
        static const TypeInfo* type = [] {
            TypeInfo* t = NewArrayType(TypeOf<E>());
            t->size = [](const void* a) { return static_cast<const T*>(a)->size(); };
            t->at = [](void* a, size_t i) -> void* { return &(*static_cast<T*>(a))[i]; };
            t->resize = [](void* a, size_t n) { static_cast<T*>(a)->resize(n); };
            t->copy = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
            return t;
        }();
        return type;
    } else if constexpr (IsPtr<T>::value) {
        using E = typename IsPtr<T>::Element;
        static const TypeInfo* type = [] {
            TypeInfo* t = NewPointerType(TypeOf<E>());
            t->deref = [](void* p) -> void* { return static_cast<T*>(p)->get(); };
            return t;
        }();
        return type;
    } else if constexpr (IsRef<T>::value) {
        using U = typename IsRef<T>::Target;
        if constexpr (std::is_same_v<U, GameObject>) return ObjectRefType();
        else {
            static const TypeInfo* type = NewComponentRefType(ClassInfoOf<U>());
            return type;
        }
    } else if constexpr (HasBind<T>) {
        static const TypeInfo* type = [] {
            TypeInfo* t = NewStructType(ClassInfoOf<T>());
            t->copy = [](void* d, const void* s) { *static_cast<T*>(d) = *static_cast<const T*>(s); };
            return t;
        }();
        return type;
    } else {
        static_assert(sizeof(T) == 0, "type cannot be bound: give it a static Bind()");
    }
}

/// Registers a component class with its factory; place once in the class's .cpp file.
#define REGISTER_COMPONENT(T)                                                               \
    static const bool T##_registered = [] {                                                 \
        ClassInfo* info = reflection_detail::ClassInfoOf<T>();                              \
        if constexpr (!std::is_abstract_v<T>) info->create = []() -> Component* { return new T(); }; \
        info->hasUpdate = !std::is_same_v<decltype(&T::Update), void (Component::*)()>;    \
        info->hasLateUpdate = !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>; \
        info->hasFixedUpdate = !std::is_same_v<decltype(&T::FixedUpdate), void (Component::*)()>; \
        info->hasOnGUI = !std::is_same_v<decltype(&T::OnGUI), void (Component::*)()>;      \
        ClassRegistry::Get().Add(info);                                                     \
        return true;                                                                        \
    }()

/// Declares the class name used by the registry and in scene files.
#define COMPONENT_CLASS(T)                                                                  \
public:                                                                                     \
    static const char* ClassName() { return #T; }                                           \
    const ClassInfo* GetClassInfo() const override { return reflection_detail::ClassInfoOf<T>(); } \
    static void Bind(ClassBinder<T>& b)

/// Declares a plain record type's name; follow with its Bind definition.
#define RECORD_CLASS(T)                                                                     \
public:                                                                                     \
    static const char* ClassName() { return #T; }                                           \
    static void Bind(ClassBinder<T>& b)
