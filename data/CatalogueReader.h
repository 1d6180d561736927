// Reads the catalogue resource "raw/GameSettings": the document, its sections, and the typed
// attributes of its elements. Every problem is a fatal data error, reported once through
// Application::Fail as "<file>: <element>: <attribute> '<value>': <problem>".
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <pugixml.hpp>

#include "data/GarbageType.h"

class CatalogueReader {
public:
    static constexpr const char* kResource = "raw/GameSettings";

    /// Loads and parses the resource; false (error reported) when it is missing, not text,
    /// malformed or has no "GameSettings" element.
    bool Open();
    /// The first child of "GameSettings" with this name; empty when the section is missing.
    pugi::xml_node Section(const char* name) const;

    // Attribute readers; each reports and returns false when the attribute is missing or its
    // value does not parse.
    bool ReadInt(pugi::xml_node element, const char* attribute, int32_t& out);
    bool ReadBool(pugi::xml_node element, const char* attribute, bool& out);
    bool ReadFloat(pugi::xml_node element, const char* attribute, float& out);
    bool ReadString(pugi::xml_node element, const char* attribute, std::string& out);
    bool ReadGarbageType(pugi::xml_node element, const char* attribute, GARBAGE_TYPE& out);

    /// Reports a problem with an element as a whole (a section that lacks what it must hold).
    /// An empty element (a missing section) is reported at "GameSettings".
    void FailElement(pugi::xml_node element, std::string_view problem);
    /// The 1-based line of an element in the file (0 when unknown).
    int LineOf(pugi::xml_node element) const;

    /// Reports a problem with an attribute value of an element.
    void Fail(pugi::xml_node element, const char* attribute, std::string_view value, std::string_view problem);

    // Value syntax of the catalogue, also used where a value must be tried without a report.
    static bool ParseInt(std::string_view text, int32_t& out);
    static bool ParseBool(std::string_view text, bool& out);
    static bool ParseFloat(std::string_view text, float& out);
    static bool ParseGarbageType(std::string_view text, GARBAGE_TYPE& out);

    /// File name used in reports.
    const std::string& file() const { return file_; }

private:
    std::string ElementLabel(pugi::xml_node element) const;
    void FailDocument(std::string_view problem);

    std::string file_;
    std::string text_;
    pugi::xml_document doc_;
    pugi::xml_node root_;
};
