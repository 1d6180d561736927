/*
 * Converts records to XML and back by walking their TypeInfo, so no record type needs code of its
 * own here. For writing, SerializeValue sets up the document and WriteValue and WriteMembers call
 * each other down through nested structs and arrays. For reading, DeserializeValue checks the
 * syntax and the root name, then Reader descends the same way and stops at the first value it
 * cannot take. Both directions share ItemName, VectorComponents and Serializable, so a change to
 * one of these changes what is written and what is understood together.
 */
#include "data/XMLSerializer.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include <pugixml.hpp>

#include "core/Durations.h"
#include "platform/engine/NumberText.h"

namespace {

// Both namespaces are only declared on the root element; no element or attribute written here uses
// their prefixes.
const char* kXsdNamespace = "http://www.w3.org/2001/XMLSchema";
const char* kXsiNamespace = "http://www.w3.org/2001/XMLSchema-instance";

// The result is a view into the caller's text, so it must not outlive that text. Input of nothing
// but white space gives an empty view.
std::string_view Trim(std::string_view s) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!s.empty() && space(s.front())) s.remove_prefix(1);
    while (!s.empty() && space(s.back())) s.remove_suffix(1);
    return s;
}

/// Element name of one array item, as the usual XML object mapping names it.
std::string ItemName(const TypeInfo* element) {
    switch (element->kind) {
    case TypeKind::Bool: return "boolean";
    case TypeKind::Int32: return "int";
    case TypeKind::Int64: return "long";
    case TypeKind::Float: return "float";
    case TypeKind::Double: return "double";
    case TypeKind::String: return "string";
    case TypeKind::Duration: return "TimeSpan";
    case TypeKind::Vec2: return "Vector2";
    case TypeKind::Vec3: return "Vector3";
    case TypeKind::Vec4: return "Vector4";
    case TypeKind::Quat: return "Quaternion";
    case TypeKind::Color: return "Color";
    // The inner name keeps its own case: in a list of int lists, each item is called "ArrayOfint".
    case TypeKind::Array: return "ArrayOf" + ItemName(element->element);
    default: return element->name;
    }
}

// Without a precision, to_chars gives the shortest text that reads back as the same value,
// whatever the locale: 0.1f becomes "0.1". That always fits in 64 characters, so the error code is
// not looked at. The special values are spelled out first, in the forms ParseReal matches.
template <class F> std::string RealText(F v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "INF" : "-INF";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// The number must use up the whole trimmed text: "1.5m" is refused because parsing stops at the
// "m". A lone "+" is empty once the sign is removed and is refused too.
template <class F> bool ParseReal(std::string_view s, F& out) {
    s = Trim(s);
    if (s == "NaN") { out = std::numeric_limits<F>::quiet_NaN(); return true; }
    if (s == "INF") { out = std::numeric_limits<F>::infinity(); return true; }
    if (s == "-INF") { out = -std::numeric_limits<F>::infinity(); return true; }
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = numbertext::FromChars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

template <class I> bool ParseInteger(std::string_view s, I& out) {
    s = Trim(s);
    // std::from_chars does not accept a leading plus sign, so it is taken off first.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty()) return false;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    // Text that overflows the type is refused, not wrapped or clamped: "2147483648" fails for a
    // 32-bit integer. So does "12.0", where parsing stops at the point.
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}

/// Component names and count of the small vector-like types; all are plain float arrays in memory.
int VectorComponents(TypeKind k, const char* const*& names) {
    static const char* const xyzw[] = {"x", "y", "z", "w"};
    static const char* const rgba[] = {"r", "g", "b", "a"};
    // The name table has four entries whatever the type; the returned count says how many apply,
    // so a Vec2 uses just x and y.
    names = k == TypeKind::Color ? rgba : xyzw;
    switch (k) {
    case TypeKind::Vec2: return 2;
    case TypeKind::Vec3: return 3;
    default: return 4;
    }
}

bool Serializable(const TypeInfo* type) {
    // References and owning pointers are links between objects, not values of the record.
    return type->kind != TypeKind::ObjectRef && type->kind != TypeKind::ComponentRef &&
           type->kind != TypeKind::Pointer && type->kind != TypeKind::Opaque;
}

// Declared ahead because WriteMembers and WriteValue call each other.
void WriteValue(pugi::xml_node node, const TypeInfo* type, const void* value);

void WriteMembers(pugi::xml_node node, const TypeInfo* type, const void* value) {
    for (const MemberInfo& m : *type->members) {
        if (!Serializable(m.type)) continue;
        if (m.IsProperty()) {
            // Read-only properties are derived values, not part of the record.
            if (!m.setText) continue;
            node.append_child(m.name.c_str()).text().set(m.getText(value).c_str());
            continue;
        }
        // The cast is there because address() takes a mutable pointer; the record is only read
        // through it.
        WriteValue(node.append_child(m.name.c_str()), m.type, m.address(const_cast<void*>(value)));
    }
}

void WriteValue(pugi::xml_node node, const TypeInfo* type, const void* value) {
    switch (type->kind) {
    case TypeKind::Bool: node.text().set(*static_cast<const bool*>(value) ? "true" : "false"); break;
    case TypeKind::Int32: node.text().set(std::to_string(*static_cast<const int32_t*>(value)).c_str()); break;
    case TypeKind::Int64: node.text().set(std::to_string(*static_cast<const int64_t*>(value)).c_str()); break;
    case TypeKind::Float: node.text().set(RealText(*static_cast<const float*>(value)).c_str()); break;
    case TypeKind::Double: node.text().set(RealText(*static_cast<const double*>(value)).c_str()); break;
    case TypeKind::String: node.text().set(static_cast<const std::string*>(value)->c_str()); break;
    case TypeKind::Duration:
        node.text().set(durations::ToText(*static_cast<const TimeSpan*>(value)).c_str());
        break;
    case TypeKind::Vec2: case TypeKind::Vec3: case TypeKind::Vec4: case TypeKind::Quat: case TypeKind::Color: {
        const char* const* names = nullptr;
        int n = VectorComponents(type->kind, names);
        const float* f = static_cast<const float*>(value);
        // A Vec3 of (1, 0.5, 2) becomes the children x, y and z with the texts 1, 0.5 and 2.
        for (int i = 0; i < n; ++i) node.append_child(names[i]).text().set(RealText(f[i]).c_str());
        break;
    }
    case TypeKind::Array: {
        void* array = const_cast<void*>(value);
        std::string item = ItemName(type->element);
        size_t count = type->size(array);
        // Items go out in index order, which is the only thing that carries their position. An
        // empty array leaves its element without children, which reads back as a count of zero.
        for (size_t i = 0; i < count; ++i) WriteValue(node.append_child(item.c_str()), type->element, type->at(array, i));
        break;
    }
    case TypeKind::Struct: WriteMembers(node, type, value); break;
    default: node.text().set(type->toText(value).c_str()); break;  // enums: the value's name
    }
}

// Carries the message of the failure that ended the read. Values are stored straight into the
// record as they are read, so after a failure the record is partly filled; the typed Deserialize
// throws it away in that case.
struct Reader {
    std::string error;

    // Returns false in every case, so callers can write "parse || Fail(...)". A bad price in a
    // SweeperData document gives "SweeperData/Price: 'abc': not a 32-bit integer".
    bool Fail(const std::string& path, std::string_view text, const char* problem) {
        error = path + ": '" + std::string(text) + "': " + problem;
        return false;
    }

    bool ReadValue(pugi::xml_node node, const TypeInfo* type, void* value, const std::string& path) {
        // An element without text gives an empty view here: a string takes that as its value,
        // while numbers and booleans refuse it.
        std::string_view text = node.text().get();
        switch (type->kind) {
        case TypeKind::Bool: {
            std::string_view t = Trim(text);
            if (t == "true" || t == "1") *static_cast<bool*>(value) = true;
            else if (t == "false" || t == "0") *static_cast<bool*>(value) = false;
            else return Fail(path, text, "not a boolean (true or false)");
            return true;
        }
        case TypeKind::Int32:
            return ParseInteger(text, *static_cast<int32_t*>(value)) || Fail(path, text, "not a 32-bit integer");
        case TypeKind::Int64:
            return ParseInteger(text, *static_cast<int64_t*>(value)) || Fail(path, text, "not a 64-bit integer");
        case TypeKind::Float:
            return ParseReal(text, *static_cast<float*>(value)) || Fail(path, text, "not a number");
        case TypeKind::Double:
            return ParseReal(text, *static_cast<double*>(value)) || Fail(path, text, "not a number");
        // Strings are not trimmed, unlike the other kinds, because spaces at the ends may belong
        // to the value.
        case TypeKind::String: *static_cast<std::string*>(value) = std::string(text); return true;
        case TypeKind::Duration:
            return durations::FromText(text, *static_cast<TimeSpan*>(value)) || Fail(path, text, "not a duration");
        case TypeKind::Vec2: case TypeKind::Vec3: case TypeKind::Vec4: case TypeKind::Quat: case TypeKind::Color: {
            const char* const* names = nullptr;
            int n = VectorComponents(type->kind, names);
            float* f = static_cast<float*>(value);
            for (int i = 0; i < n; ++i) {
                pugi::xml_node c = node.child(names[i]);
                // A missing component keeps the value already in the record; only one that is
                // present and unreadable is an error.
                if (c && !ParseReal(c.text().get(), f[i]))
                    return Fail(path + "/" + names[i], c.text().get(), "not a number");
            }
            return true;
        }
        case TypeKind::Array: {
            std::string item = ItemName(type->element);
            size_t count = 0;
            for (pugi::xml_node c = node.child(item.c_str()); c; c = c.next_sibling(item.c_str())) ++count;
            // Items are counted first so that the array is sized once, before at() hands out
            // addresses into it. A fixed type such as SweeperSettings keeps its length here and
            // takes surplus items in its scratch record.
            type->resize(value, count);
            size_t i = 0;
            for (pugi::xml_node c = node.child(item.c_str()); c; c = c.next_sibling(item.c_str()), ++i) {
                // The index in the path counts from zero, so "int[2]" names the third item.
                if (!ReadValue(c, type->element, type->at(value, i), path + "/" + item + "[" + std::to_string(i) + "]"))
                    return false;
            }
            return true;
        }
        case TypeKind::Struct: return ReadMembers(node, type, value, path);
        default: {
            ParseContext ctx;
            if (!type->fromText || !type->fromText(value, Trim(text), ctx))
                return Fail(path, text, type->kind == TypeKind::Enum ? "not a value of the enumeration" : "unreadable value");
            return true;
        }
        }
    }

    bool ReadMembers(pugi::xml_node node, const TypeInfo* type, void* value, const std::string& path) {
        // The record's members lead, not the document, so the order of the elements does not
        // matter. When a name occurs twice, child() finds the first and the second is not read.
        for (const MemberInfo& m : *type->members) {
            if (!Serializable(m.type)) continue;
            pugi::xml_node c = node.child(m.name.c_str());
            if (!c) continue;
            std::string childPath = path + "/" + m.name;
            if (m.IsProperty()) {
                if (!m.setText) continue;
                ParseContext ctx;
                if (!m.setText(value, c.text().get(), ctx)) return Fail(childPath, c.text().get(), "unreadable value");
                continue;
            }
            if (!ReadValue(c, m.type, m.address(value), childPath)) return false;
            // The range check works on the stored value, so it has to come after ReadValue.
            if (m.type->accepts && !m.type->accepts(m.address(value)))
                return Fail(childPath, c.text().get(), ("out of range (" + m.type->name + ")").c_str());
        }
        return true;
    }
};

// pugixml hands over the document in pieces, so each call appends. The target is not owned and
// must be set before saving.
struct VectorWriter : pugi::xml_writer {
    XMLSerializer::Bytes* out;
    void write(const void* data, size_t size) override {
        const auto* p = static_cast<const uint8_t*>(data);
        out->insert(out->end(), p, p + size);
    }
};

}  // namespace

XMLSerializer::Bytes XMLSerializer::SerializeValue(const TypeInfo* type, const void* record) {
    pugi::xml_document doc;
    // pugixml would write a default declaration if the document had none; this one also names the
    // encoding.
    pugi::xml_node decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "utf-8";
    pugi::xml_node root = doc.append_child(type->name.c_str());
    root.append_attribute("xmlns:xsi") = kXsiNamespace;
    root.append_attribute("xmlns:xsd") = kXsdNamespace;
    WriteValue(root, type, record);

    Bytes bytes;
    VectorWriter writer;
    writer.out = &bytes;
    doc.save(writer, "  ", pugi::format_indent | pugi::format_write_bom, pugi::encoding_utf8);
    return bytes;
}

bool XMLSerializer::DeserializeValue(const TypeInfo* type, void* record, std::string_view bytes, std::string* error) {
    pugi::xml_document doc;
    // load_buffer works on its own copy and detects the encoding, so the byte-order mark written
    // by SerializeValue needs no handling here. Empty input is reported as malformed.
    pugi::xml_parse_result parsed = doc.load_buffer(bytes.data(), bytes.size());
    if (!parsed) {
        if (error) *error = std::string("malformed XML at byte ") + std::to_string(parsed.offset) + ": " + parsed.description();
        return false;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        if (error) *error = "the document has no element";
        return false;
    }
    // The comparison is exact, including case, and comes before any value is stored, so a document
    // of another type leaves the record untouched.
    if (type->name != root.name()) {
        if (error) *error = "the document describes '" + std::string(root.name()) + "', not '" + type->name + "'";
        return false;
    }
    Reader reader;
    if (!reader.ReadValue(root, type, record, type->name)) {
        if (error) *error = reader.error;
        return false;
    }
    return true;
}
