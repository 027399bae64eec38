#pragma once
#include <string>

#include <nlohmann/json.hpp>

class Component;

// Sets one registered field of a component from a JSON value, as a template would, for the
// fields that need no other resources or nodes. Throws TemplateError when the type has no such
// field or the value does not fit it.
void SetField(Component& component, const std::string& field, const nlohmann::json& value);
