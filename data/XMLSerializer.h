// Turns a bound record into an XML document and back: one element per public field, in the
// record's field order, values in culture-independent text ("true"/"false", "." as decimal point).
// Used for the per-model vehicle tuning records.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Reflection.h"

class XMLSerializer {
public:
    using Bytes = std::vector<uint8_t>;

    /// The record as a UTF-8 XML document (with byte-order mark), element named after the record type.
    template <class T> static Bytes Serialize(const T& record) { return SerializeValue(TypeOf<T>(), &record); }

    /// The record described by the document; none when no bytes are given or the document is not
    /// a readable T (then `error` says what is wrong and where). Elements the document leaves out
    /// keep the record's defaults; elements the record does not have are ignored.
    template <class T> static std::optional<T> Deserialize(const Bytes* bytes, std::string* error = nullptr) {
        if (!bytes) return std::nullopt;
        return Deserialize<T>(std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), error);
    }
    template <class T> static std::optional<T> Deserialize(const Bytes& bytes, std::string* error = nullptr) {
        return Deserialize<T>(&bytes, error);
    }
    template <class T> static std::optional<T> Deserialize(std::string_view bytes, std::string* error = nullptr) {
        T record{};
        if (!DeserializeValue(TypeOf<T>(), &record, bytes, error)) return std::nullopt;
        return record;
    }

    /// Untyped forms of the two operations, over a described record type.
    static Bytes SerializeValue(const TypeInfo* type, const void* record);
    static bool DeserializeValue(const TypeInfo* type, void* record, std::string_view bytes, std::string* error);
};
