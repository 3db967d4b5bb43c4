/*
 * Converts component fields by their C++ type, with the codec picked at compile time. Each codec
 * has the same static functions, so code written against FieldCodec<T> works for any type that has
 * one, and the vector codec builds on the codec of its element. Plain values are stored as soon as
 * read() runs. References only queue a callback in the LoadContext, which fills the field when
 * resolveAll() runs, so a field must stay at the same address until then. A failed read() explains
 * itself in `err`, while a failed parse() only returns false.
 */
#pragma once
// How each field type is read from scene data, shown as text and parsed from text.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/Entity.h"
#include "engine/LoadContext.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/TypeRegistry.h"

namespace ks {

// Declared without a body, so using a field type that has no specialization is a compile error
// rather than a failure at load time.
template <class T>
struct FieldCodec;

bool parseIntText(const std::string& s, int& out);
bool parseFloatText(const std::string& s, float& out);
// Keeps six significant digits, so the text is for showing and not for exact storage: 1234567
// becomes 1.23457e+06.
std::string formatFloat(double v);
std::string showJsonKind(const Json& j);
/// Reads [x,y,z] into v; false when `j` is not an array of `n` numbers.
bool readNumbers(const Json& j, float* v, size_t n);

template <>
struct FieldCodec<int> {
  static std::string kind() { return "int"; }
  static bool read(int& out, const Json& j, LoadContext&, const std::string&, std::string& err) {
    // True for signed and unsigned integers alike, but not for 3.0, which JSON holds as a
    // floating-point number.
    if (!j.is_number_integer()) {
      err = "expected an integer, found " + showJsonKind(j);
      return false;
    }
    // Large unsigned values must be caught before the conversion to long long:
    // 18446744073709551615 would turn into -1 there and pass the range test below.
    if (j.is_number_unsigned() && j.get<unsigned long long>() > INT32_MAX) {
      err = "integer out of 32-bit range";
      return false;
    }
    auto v = j.get<long long>();
    if (v < INT32_MIN || v > INT32_MAX) {
      err = "integer out of 32-bit range";
      return false;
    }
    out = int(v);
    return true;
  }
  static std::string show(const int& v) { return std::to_string(v); }
  static bool parse(int& out, const std::string& s) { return parseIntText(s, out); }
};

template <>
struct FieldCodec<float> {
  static std::string kind() { return "float"; }
  static bool read(float& out, const Json& j, LoadContext&, const std::string&, std::string& err) {
    if (!j.is_number()) {
      err = "expected a number, found " + showJsonKind(j);
      return false;
    }
    const double d = j.get<double>();
    // The range is checked while the value is still a double, since converting one beyond the
    // float range is undefined. Writing it as a negated <= refuses NaN as well.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) {
      err = "number out of range";
      return false;
    }
    out = float(d);
    return true;
  }
  static std::string show(const float& v) { return formatFloat(v); }
  static bool parse(float& out, const std::string& s) { return parseFloatText(s, out); }
};

template <>
struct FieldCodec<bool> {
  static std::string kind() { return "bool"; }
  static bool read(bool& out, const Json& j, LoadContext&, const std::string&, std::string& err) {
    if (!j.is_boolean()) {
      err = "expected true or false, found " + showJsonKind(j);
      return false;
    }
    out = j.get<bool>();
    return true;
  }
  static std::string show(const bool& v) { return v ? "true" : "false"; }
  // Exact, case-sensitive match: "True" or "yes" returns false and leaves `out` as it was.
  static bool parse(bool& out, const std::string& s) {
    if (s == "true" || s == "1") {
      out = true;
      return true;
    }
    if (s == "false" || s == "0") {
      out = false;
      return true;
    }
    return false;
  }
};

template <>
struct FieldCodec<std::string> {
  static std::string kind() { return "text"; }
  static bool read(std::string& out, const Json& j, LoadContext&, const std::string&,
                   std::string& err) {
    if (!j.is_string()) {
      err = "expected a text, found " + showJsonKind(j);
      return false;
    }
    out = j.get<std::string>();
    return true;
  }
  static std::string show(const std::string& v) { return v; }
  // Takes any text unchanged, the empty one included, so what show() returns parses back to the
  // same value.
  static bool parse(std::string& out, const std::string& s) {
    out = s;
    return true;
  }
};

template <>
struct FieldCodec<Vec3> {
  static std::string kind() { return "vector"; }
  static bool read(Vec3& out, const Json& j, LoadContext&, const std::string&, std::string& err) {
    // Left uninitialised on purpose of no use before success: readNumbers may fill only some
    // entries when it fails, and `out` is assigned only after it returns true.
    float v[3];
    if (!readNumbers(j, v, 3)) {
      err = "expected [x, y, z], found " + showJsonKind(j);
      return false;
    }
    out = {v[0], v[1], v[2]};
    return true;
  }
  static std::string show(const Vec3& v) {
    return formatFloat(v.x) + "," + formatFloat(v.y) + "," + formatFloat(v.z);
  }
  // Vectors cannot be set from text: this refuses every input and leaves the field alone, although
  // show() prints one.
  static bool parse(Vec3&, const std::string&) { return false; }
};

template <>
struct FieldCodec<Vec2> {
  static std::string kind() { return "vector2"; }
  static bool read(Vec2& out, const Json& j, LoadContext&, const std::string&, std::string& err) {
    float v[2];
    if (!readNumbers(j, v, 2)) {
      err = "expected [x, y], found " + showJsonKind(j);
      return false;
    }
    out = {v[0], v[1]};
    return true;
  }
  static std::string show(const Vec2& v) { return formatFloat(v.x) + "," + formatFloat(v.y); }
  static bool parse(Vec2&, const std::string&) { return false; }
};

template <>
struct FieldCodec<Color> {
  static std::string kind() { return "colour"; }
  static bool read(Color& out, const Json& j, LoadContext&, const std::string&, std::string& err);
  static std::string show(const Color& c) {
    // Four floats of at most 12 characters each, three commas and the closing NUL come to 52
    // bytes, which fits.
    char b[64];
    std::snprintf(b, sizeof b, "%g,%g,%g,%g", c.r, c.g, c.b, c.a);
    return b;
  }
  static bool parse(Color&, const std::string&) { return false; }
};

template <>
struct FieldCodec<Quat> {
  static std::string kind() { return "rotation"; }
  static bool read(Quat& out, const Json& j, LoadContext&, const std::string&, std::string& err) {
    float v[4];
    // The entry count picks the meaning: three numbers are Euler angles in degrees, four are a
    // quaternion.
    if (readNumbers(j, v, 3)) {
      out = Quat::euler(v[0], v[1], v[2]);
      return true;
    }
    if (readNumbers(j, v, 4)) {
      // Scaled to unit length, so [0, 0, 0, 2] is stored as [0, 0, 0, 1]; a length of almost zero
      // gives the identity rotation.
      out = Quat{v[0], v[1], v[2], v[3]}.normalized();
      return true;
    }
    err = "expected [pitch, yaw, roll] degrees or [x, y, z, w], found " + showJsonKind(j);
    return false;
  }
  static std::string show(const Quat& q) {
    return formatFloat(q.x) + "," + formatFloat(q.y) + "," + formatFloat(q.z) + "," +
           formatFloat(q.w);
  }
  static bool parse(Quat&, const std::string&) { return false; }
};

/// Reference to an object: an object path in scene data.
template <>
struct FieldCodec<Ref<Entity>> {
  static std::string kind() { return "object"; }
  static bool read(Ref<Entity>& out, const Json& j, LoadContext& ctx, const std::string& field,
                   std::string& err) {
    if (!j.is_string()) {
      err = "expected an object path, found " + showJsonKind(j);
      return false;
    }
    // The target may not exist yet, so true here means only that the path was a text; a missing
    // object is recorded by resolveAll(). The callback holds `out` by reference, so the field must
    // neither move nor be destroyed before that. The empty string it returns means success.
    ctx.resolveLater(field, j.get<std::string>(), [&out](Entity& e) {
      out = e.ref();
      return std::string();
    });
    return true;
  }
  static std::string show(const Ref<Entity>& r) { return r ? r->path() : "none"; }
  static bool parse(Ref<Entity>&, const std::string&) { return false; }
  // Having this function is what makes a codec satisfy ReferenceCodec below.
  static Entity* target(const Ref<Entity>& r) { return r.get(); }
};

/// Reference to a component (a text, a script, ...) on the object at a path.
template <class T>
requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
  static std::string kind() { return "component"; }
  static bool read(Ref<T>& out, const Json& j, LoadContext& ctx, const std::string& field,
                   std::string& err) {
    if (!j.is_string()) {
      err = "expected an object path, found " + showJsonKind(j);
      return false;
    }
    // Works like the object reference, with one more step once the object is found: the component
    // is looked up by type. If there is none, the returned text is recorded as the problem and
    // `out` stays unchanged.
    ctx.resolveLater(field, j.get<std::string>(), [&out](Entity& e) {
      T* c = e.get<T>();
      if (!c) return "object '" + e.path() + "' has no component of the type this field needs";
      out = refTo(c);
      return std::string();
    });
    return true;
  }
  static std::string show(const Ref<T>& r) { return r ? r->entity().path() : "none"; }
  static bool parse(Ref<T>&, const std::string&) { return false; }
  // Gives the object that owns the component, so both kinds of reference yield an Entity pointer,
  // null when unset.
  static Entity* target(const Ref<T>& r) { return r ? &r->entity() : nullptr; }
};

template <class T>
struct FieldCodec<std::vector<T>> {
  // Nests with the element type: a vector of vectors of int is "array of array of int".
  static std::string kind() { return "array of " + FieldCodec<T>::kind(); }
  static bool read(std::vector<T>& out, const Json& j, LoadContext& ctx, const std::string& field,
                   std::string& err) {
    if (!j.is_array()) {
      err = "expected an array, found " + showJsonKind(j);
      return false;
    }
    // Reading replaces earlier contents. When an entry fails, the ones before it stay in `out`,
    // along with the failing one.
    out.clear();
    out.reserve(j.size());  // references point into the vector: it must not grow later
    for (size_t i = 0; i < j.size(); ++i) {
      out.emplace_back();
      std::string e;
      // The index goes into the field name because a reference may fail long after this loop, and
      // its report then names, say, "doors[2]". A failure right here is marked by the "entry 2: "
      // prefix instead.
      if (!FieldCodec<T>::read(out.back(), j[i], ctx, field + "[" + std::to_string(i) + "]", e)) {
        err = "entry " + std::to_string(i) + ": " + e;
        return false;
      }
    }
    return true;
  }
  static std::string show(const std::vector<T>& v) {
    std::string s = "[";
    for (size_t i = 0; i < v.size(); ++i) s += (i ? "," : "") + FieldCodec<T>::show(v[i]);
    return s + "]";
  }
  static bool parse(std::vector<T>&, const std::string&) { return false; }
};

// Holds for codecs that offer target(), the two Ref codecs here. The vector codec has none, so a
// vector of references does not satisfy it.
template <class T>
concept ReferenceCodec = requires(const T& v) {
  FieldCodec<T>::target(v);
};

}  // namespace ks
