#pragma once
// Data of things in the 3D world: cameras, meshes with materials, lens flares, sound sources,
// colliders and rigid bodies. Physics, drawing and sound read these.
#include <string>
#include <vector>

#include "engine/ClassBuilder.h"
#include "engine/Math.h"

namespace ks {

class Camera : public Component {
 public:
  float fov = 60;
  float nearPlane = 0.1f, farPlane = 600;
  int priority = 0;  ///< the live camera of the highest priority draws the scene
  static void describe(ClassBuilder<Camera>& c);
};

/// A material several renderers share: changing its texture changes every object drawn with it.
class Material : public Component {
 public:
  std::string texture = "none";  ///< as MeshRenderer::texture
  static void describe(ClassBuilder<Material>& c);
};

/// Names a MeshRenderer or Image may use; the renderer draws each of them.
const std::vector<std::string>& meshNames();
/// True for a mesh named as a part of a model file: "vehicles/car1.gltf#Body" (the file
/// inside the assets, .gltf or .glb; the renderer finds the node).
bool isModelPartName(const std::string& mesh);
const std::vector<std::string>& textureNames();
/// Collider shapes physics builds.
const std::vector<std::string>& colliderShapes();

/// A generated mesh with its material.
class MeshRenderer : public Component {
 public:
  std::string mesh = "box";  ///< box, cylinder, cone, plane, sphere, disc, ramp
  Color color{1, 1, 1, 1};
  std::string texture = "none";  ///< none, asphalt, stripes, grass, checker, lines, arrow, ...
  Vec2 textureOffset{0, 0};
  Vec2 textureScale{1, 1};
  bool emissive = false;
  bool isStatic = false;   ///< never moves: may be batched
  Ref<Material> material;  ///< optional shared material; its texture overrides `texture`
  /// The texture drawn: the shared material's when there is one.
  const std::string& textureName() const { return material ? material->texture : texture; }
  static void describe(ClassBuilder<MeshRenderer>& c);
};

class LensFlare : public Component {
 public:
  float brightness = 1;
  Color color{1, 0.95f, 0.8f, 1};
  static void describe(ClassBuilder<LensFlare>& c);
};

/// A sound source; play requests are handed to the sound system at the end of the frame.
class AudioSource : public Component {
 public:
  std::string clip;
  bool loop = false;
  bool playOnStart = false;
  float volume = 1;
  float rev = 0;  ///< 0..1, for engine-tone clips: pitch and loudness follow it

  void play();
  void playOneShot();
  void playOneShot(const std::string& otherClip);
  void stop();
  bool playing() const { return playing_; }

  // What happened since the sound system last looked.
  struct Request {
    enum Kind { Play, OneShot, Stop } kind;
    std::string clip;
  };
  std::vector<Request> requests;
  int oneShotCount = 0;  ///< one-shots played in its life (tests read it)
  void setPlayingState(bool p) { playing_ = p; }

  void onLive() override;
  void onUnlive() override;
  static void describe(ClassBuilder<AudioSource>& c);

 private:
  bool playing_ = false;
};

/// Collision shape; a trigger has no contact response and reports zone entered/left.
class Collider final : public Component {
 public:
  std::string shape = "box";  ///< box, sphere, capsule, cylinder
  Vec3 size{1, 1, 1};         ///< box and cylinder extents (full size, metres)
  Vec3 center{0, 0, 0};
  float radius = 0.5f;
  float height = 2;
  bool trigger = false;
  static void describe(ClassBuilder<Collider>& c);
};

/// Makes the object (with its colliders and those of its children) a moving body.
class RigidBody final : public Component {
 public:
  float mass = 1;
  bool kinematic = false;  ///< frozen in place; released with no stored velocity
  bool freezeRotationX = false, freezeRotationY = false, freezeRotationZ = false;
  void setKinematic(bool on) { kinematic = on; }
  void clearConstraints() { freezeRotationX = freezeRotationY = freezeRotationZ = false; }
  static void describe(ClassBuilder<RigidBody>& c);
};

/// Registers every built-in component type of the engine.
void registerEngineComponents(TypeRegistry& registry);

}  // namespace ks
