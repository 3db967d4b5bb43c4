/*
 * Looks up component types, their members and class-level fields by name. Lookups return pointers
 * into the stored tables, or nullptr when the name is unknown. Types are owned by an ordered map
 * and found through a hash index beside it, while a type's fields get an index only once there are
 * eight or more.
 */
#include "engine/TypeRegistry.h"

namespace ks {

template <class V>
static auto* findByName(const V& v, const std::string& n) {
  for (auto& e : v)
    if (e.name == n) return &e;
  return static_cast<decltype(&v[0])>(nullptr);
}

const FieldInfo* ComponentType::field(const std::string& n) const {
  // A scene asks for every field of every component it loads; most types have a few fields,
  // a script may have dozens.
  constexpr std::size_t kIndexFrom = 8;
  if (fields.size() < kIndexFrom) return findByName(fields, n);
  if (indexedFields_ != fields.size()) {  // fields are only ever added, at registration
    fieldIndex_.clear();
    // emplace keeps the first of two equal names, as the linear search does. Positions are stored
    // rather than pointers, which would dangle when the vector grows.
    for (std::size_t i = 0; i < fields.size(); ++i) fieldIndex_.emplace(fields[i].name, i);
    indexedFields_ = fields.size();
  }
  auto it = fieldIndex_.find(n);
  return it == fieldIndex_.end() ? nullptr : &fields[it->second];
}
const OperationInfo* ComponentType::operation(const std::string& n) const {
  return findByName(operations, n);
}
const SequenceInfo* ComponentType::sequence(const std::string& n) const {
  return findByName(sequences, n);
}

const ComponentType* TypeRegistry::find(const std::string& name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second;
}

const GlobalInfo* TypeRegistry::global(const std::string& qualified) const {
  auto it = globals_.find(qualified);
  return it == globals_.end() ? nullptr : &it->second;
}

void TypeRegistry::addGlobal(GlobalInfo g) {
  std::string key = g.name;
  globals_[key] = std::move(g);
}

void TypeRegistry::resetGlobals(const std::string& cls) {
  // The dot keeps class "Car" from also matching "CarPark.count".
  const std::string prefix = cls.empty() ? "" : cls + ".";
  for (auto& [name, g] : globals_)
    if (name.rfind(prefix, 0) == 0 && g.reset) g.reset();
}

std::vector<std::string> TypeRegistry::globalNames() const {
  std::vector<std::string> out;
  for (auto& [n, g] : globals_) out.push_back(n);
  return out;
}

std::vector<std::string> TypeRegistry::typeNames() const {
  std::vector<std::string> out;
  for (auto& [n, t] : types_) out.push_back(n);
  return out;
}

}  // namespace ks
