// Reading and writing scene values by text path, for the automation runner.
#pragma once

#include <string>

class GameObject;
class Component;

namespace query {

/// "#Tag" (first object with the tag, in scene order) or a '/'-separated path of names from a root.
GameObject* FindObject(const std::string& name);
/// The first component of that class (or a subclass) on the object.
Component* FindComponent(GameObject* go, const std::string& className);
/// Evaluates a query ("Obj:Comp.field[2].x", "Obj.active", "scene", "log", ...); false with
/// `error` set when it cannot be read.
bool Read(const std::string& query, std::string& value, std::string& error);
/// Sets "Obj:Comp.field[.member...]" or "Obj.active" from text.
bool Write(const std::string& target, const std::string& value, std::string& error);
/// Calls a bound method "Obj:Comp.Method" with an optional text argument.
bool Call(const std::string& target, const std::string* arg, std::string& error);
/// Compares two printed values with ==, !=, <, <=, >, >=, contains (numbers compare as numbers).
bool Compare(const std::string& actual, const std::string& op, const std::string& expected, bool& result,
             std::string& error);

}  // namespace query
