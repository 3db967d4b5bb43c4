#pragma once
// Registration helper: each component class describes itself once.
//
//   static void describe(ClassBuilder<GamePlay1>& c) {
//     c.field("failPanel", &GamePlay1::failPanel);
//     c.operation("Pause", &GamePlay1::Pause);
//     c.sequence("Completed", &GamePlay1::Completed);
//     c.global("isFailed", &GamePlay1::isFailed);
//   }
#include <functional>

#include "engine/FieldCodec.h"

namespace ks {

enum class Need { Default, Required, Optional };

template <class T>
class ClassBuilder {
 public:
  ClassBuilder(ComponentType& type, TypeRegistry& registry) : type_(type), registry_(registry) {}

  /// A field scene data may set. References are required unless `need` says Optional.
  template <class F>
  ClassBuilder& field(const std::string& name, F T::*member, Need need = Need::Default) {
    FieldInfo f;
    f.name = name;
    f.kind = FieldCodec<F>::kind();
    f.required = need == Need::Required || (need == Need::Default && ReferenceCodec<F>);
    // The field's name as errors give it ("Type.field"), spelt out once, not at every load.
    f.load = [member, name, own = &type_, q = type_.name + "." + name](Component& c, const Json& j,
                                                                       LoadContext& ctx) {
      std::string err;
      const std::string& field = &c.type() == own ? q : c.type().name + "." + name;
      if (!FieldCodec<F>::read(static_cast<T&>(c).*member, j, ctx, field, err))
        ctx.fail(field, err);
    };
    f.show = [member](Component& c) { return FieldCodec<F>::show(static_cast<T&>(c).*member); };
    if constexpr (ReferenceCodec<F>) {
      f.refAt = [member](Component& c, size_t) -> Entity* {
        return FieldCodec<F>::target(static_cast<T&>(c).*member);
      };
    } else if constexpr (requires { typename F::value_type; } && !std::is_same_v<F, std::string>) {
      if constexpr (ReferenceCodec<typename F::value_type>) {
        f.refAt = [member](Component& c, size_t i) -> Entity* {
          auto& v = static_cast<T&>(c).*member;
          return i < v.size() ? FieldCodec<typename F::value_type>::target(v[i]) : nullptr;
        };
      }
    }
    type_.fields.push_back(std::move(f));
    return *this;
  }

  /// Restricts the text field added last to `names` (mesh kinds, shapes), or to texts `also`
  /// accepts (described by `alsoSays`): anything else is a load error naming the choices.
  ClassBuilder& oneOf(const std::vector<std::string>& names,
                      std::function<bool(const std::string&)> also = {},
                      std::string alsoSays = "") {
    FieldInfo& f = type_.fields.back();
    f.load = [names, also, alsoSays, load = std::move(f.load), name = f.name](
                 Component& c, const Json& j, LoadContext& ctx) {
      if (j.is_string()) {
        const std::string& given = j.get_ref<const std::string&>();
        bool known = false;
        for (auto& n : names)
          if (n == given) {
            known = true;
            break;
          }
        known = known || (also && also(given));
        if (!known) {
          std::string list;
          for (auto& n : names) list += (list.empty() ? "" : ", ") + n;
          if (!alsoSays.empty()) list += ", or " + alsoSays;
          ctx.fail(c.type().name + "." + name,
                   "unknown " + name + " '" + j.get<std::string>() + "' (one of: " + list + ")");
          return;
        }
      }
      load(c, j, ctx);
    };
    return *this;
  }

  ClassBuilder& operation(const std::string& name, void (T::*fn)()) {
    type_.operations.push_back({name, ArgKind::None, [fn](Component& c, const std::string&) {
                                  (static_cast<T&>(c).*fn)();
                                }});
    return *this;
  }
  ClassBuilder& operation(const std::string& name, void (T::*fn)(const std::string&)) {
    type_.operations.push_back({name, ArgKind::Text, [fn](Component& c, const std::string& a) {
                                  (static_cast<T&>(c).*fn)(a);
                                }});
    return *this;
  }
  ClassBuilder& operation(const std::string& name, void (T::*fn)(int)) {
    type_.operations.push_back({name, ArgKind::Int, [fn](Component& c, const std::string& a) {
                                  int v = 0;
                                  parseIntText(a, v);
                                  (static_cast<T&>(c).*fn)(v);
                                }});
    return *this;
  }

  /// A timed sequence that may be started by its name.
  ClassBuilder& sequence(const std::string& name, Sequence (T::*fn)()) {
    type_.sequences.push_back({name, [fn](Component& c) { return (static_cast<T&>(c).*fn)(); }});
    return *this;
  }

  /// A class-level field (shared global), reachable as "Class.name"; `start` is the value it
  /// starts the program with (a value-initialised G unless said), which a reset puts back.
  template <class G>
  ClassBuilder& global(const std::string& name, G* variable, G start = G{}) {
    GlobalInfo g;
    g.name = type_.name + "." + name;
    g.kind = FieldCodec<G>::kind();
    g.get = [variable] { return FieldCodec<G>::show(*variable); };
    g.set = [variable](const std::string& text) { return FieldCodec<G>::parse(*variable, text); };
    g.reset = [variable, start] { *variable = start; };
    registry_.addGlobal(std::move(g));
    return *this;
  }

  ComponentType& type() { return type_; }

 private:
  ComponentType& type_;
  TypeRegistry& registry_;
};

/// Registers `T` under `name`; `T::describe(ClassBuilder<T>&)` lists what it offers.
template <class T>
void registerType(TypeRegistry& registry, const std::string& name, bool script) {
  ClassBuilder<T> b(registry.add<T>(name, script), registry);
  T::describe(b);
}

template <class T>
void registerScript(TypeRegistry& registry, const std::string& name) {
  registerType<T>(registry, name, true);
}

}  // namespace ks
