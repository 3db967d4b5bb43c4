#pragma once
// The one table of what scene data and buttons may reach: every component type (built-in or
// game script) registers its fields, public operations, named sequences and class-level fields
// once. The scene loader, button bindings and the scenario runner use only this table.
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "engine/Component.h"
#include "engine/Sequence.h"

namespace ks {

class Entity;
class LoadContext;
class Script;
using Json = nlohmann::json;

struct FieldInfo {
  std::string name;
  std::string kind;  ///< "int", "float", "text", "object", "Text", "array of object", ...
  bool required = false;
  std::function<void(Component&, const Json&, LoadContext&)> load;
  /// For reference fields: the object referred to (entry `index` of an array), or nullptr.
  std::function<Entity*(Component&, size_t index)> refAt;
  std::function<std::string(Component&)> show;
};

enum class ArgKind { None, Text, Int };

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(Component&, const std::string& arg)> call;
};

struct SequenceInfo {
  std::string name;
  std::function<Sequence(Component&)> make;
};

struct GlobalInfo {
  std::string name;  ///< "Class.field"
  std::string kind;
  std::function<std::string()> get;
  /// Parses and stores `text`; false when it is not a value of the field's kind.
  std::function<bool(const std::string& text)> set;
  /// Puts back the value the field starts the program with.
  std::function<void()> reset;
};

struct ComponentType {
  std::string name;
  bool script = false;
  /// Whether the class has a frame / physics-step call of its own (a script that keeps the
  /// empty ones of Script is never visited by those loops). True when not known.
  bool ownFrameCall = true;
  bool ownStepCall = true;
  std::function<std::unique_ptr<Component>()> create;
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;
  std::vector<SequenceInfo> sequences;

  /// The field named `n`, or nullptr (found through an index once the type has many).
  const FieldInfo* field(const std::string& n) const;
  const OperationInfo* operation(const std::string& n) const;
  const SequenceInfo* sequence(const std::string& n) const;

 private:
  mutable std::unordered_map<std::string, std::size_t> fieldIndex_;  ///< made on first use
  mutable std::size_t indexedFields_ = 0;                            ///< fields it covers
};

class TypeRegistry {
 public:
  template <class T>
  ComponentType& add(const std::string& name, bool script);
  const ComponentType* find(const std::string& name) const;
  const GlobalInfo* global(const std::string& qualified) const;
  void addGlobal(GlobalInfo g);
  /// Puts every registered class-level field back to its starting value, or only those of
  /// class `cls`: a test starts from a fresh program, a level from a fresh start.
  void resetGlobals(const std::string& cls = "");
  std::vector<std::string> typeNames() const;
  std::vector<std::string> globalNames() const;

 private:
  std::map<std::string, std::unique_ptr<ComponentType>> types_;
  std::unordered_map<std::string, const ComponentType*> byName_;  // find's index of types_
  std::map<std::string, GlobalInfo> globals_;
};

template <class T>
ComponentType& TypeRegistry::add(const std::string& name, bool script) {
  auto t = std::make_unique<ComponentType>();
  t->name = name;
  t->script = script;
  t->create = [] { return std::make_unique<T>(); };
  // &T::onFrame names Script's own member unless T or a class between overrides it.
  using Hook = void (Script::*)();
  if constexpr (requires { &T::onFrame; })
    t->ownFrameCall = !std::is_same_v<decltype(&T::onFrame), Hook>;
  if constexpr (requires { &T::onPhysicsStep; })
    t->ownStepCall = !std::is_same_v<decltype(&T::onPhysicsStep), Hook>;
  auto& ref = *t;
  types_[name] = std::move(t);
  byName_[name] = &ref;
  return ref;
}

}  // namespace ks
