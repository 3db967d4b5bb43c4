/*
 * Registers the built-in components with the type registry and defines the name lists some of
 * their scene fields are limited to. registerEngineComponents is the entry point, and the describe
 * methods map scene keys to members. AudioSource also has behaviour: its methods append to a
 * request list and do no playback themselves.
 */
#include "engine/components/World.h"

#include "engine/Runtime.h"
#include "engine/components/Ui.h"

namespace ks {

void Camera::describe(ClassBuilder<Camera>& c) {
  // The keys "near" and "far" stand for nearPlane and farPlane; scene data depends on the key, not
  // on the member's name.
  c.field("fov", &Camera::fov)
      .field("near", &Camera::nearPlane)
      .field("far", &Camera::farPlane)
      .field("priority", &Camera::priority);
}

const std::vector<std::string>& meshNames() {
  // Built on the first call and kept until the program ends, so callers may hold on to the
  // reference.
  static const std::vector<std::string> names = {"box",  "cylinder", "cone",  "plane", "sphere",
                                                 "disc", "ramp",     "wedge", "quad"};
  return names;
}

const std::vector<std::string>& textureNames() {
  static const std::vector<std::string> names = {
      "none",  "asphalt", "stripes", "grass", "checker", "lines",  "arrow", "concrete",
      "brick", "target",  "glow",    "ring",  "windows", "dashes", "shadow"};
  return names;
}

const std::vector<std::string>& colliderShapes() {
  static const std::vector<std::string> names = {"box", "sphere", "capsule", "cylinder"};
  return names;
}

// Accepts FILE#NODE with a relative path. In "car.gltf#Body" the hash is at 8, so the file is
// "car.gltf" and its ending matches. "car.gltf#" fails because nothing follows the hash, and
// ".gltf#Body" because the file needs a name before its ending.
bool isModelPartName(const std::string& mesh) {
  size_t hash = mesh.find('#');
  if (hash == std::string::npos || hash + 1 >= mesh.size()) return false;
  std::string file = mesh.substr(0, hash);
  auto endsWith = [&](const char* tail) {
    std::string t(tail);
    return file.size() > t.size() && file.compare(file.size() - t.size(), t.size(), t) == 0;
  };
  // file may be empty here, as in "#Body"; file[0] is then the null character and endsWith refuses
  // it. Two dots in a row are refused anywhere, even in "a..b.gltf".
  if (file[0] == '/' || file.find("..") != std::string::npos) return false;
  return endsWith(".gltf") || endsWith(".glb");
}

void MeshRenderer::describe(ClassBuilder<MeshRenderer>& c) {
  c.field("mesh", &MeshRenderer::mesh)
      .oneOf(meshNames(), isModelPartName, "a model's part (FILE.gltf#NODE)")
      .field("color", &MeshRenderer::color)
      .field("texture", &MeshRenderer::texture)
      .oneOf(textureNames())
      .field("textureOffset", &MeshRenderer::textureOffset)
      .field("textureScale", &MeshRenderer::textureScale)
      .field("emissive", &MeshRenderer::emissive)
      .field("static", &MeshRenderer::isStatic)
      .field("material", &MeshRenderer::material, Need::Optional);
}

void Material::describe(ClassBuilder<Material>& c) {
  c.field("texture", &Material::texture).oneOf(textureNames());
}

void LensFlare::describe(ClassBuilder<LensFlare>& c) {
  c.field("brightness", &LensFlare::brightness).field("color", &LensFlare::color);
}

void AudioSource::play() {
  requests.push_back({Request::Play, clip});
  // Means started and not yet stopped: a clip that plays to its end does not clear it here, so
  // onUnlive still queues a Stop.
  playing_ = true;
}
void AudioSource::playOneShot() { playOneShot(clip); }
void AudioSource::playOneShot(const std::string& otherClip) {
  requests.push_back({Request::OneShot, otherClip});
  // playing_ is left alone, so a one-shot by itself makes onUnlive queue no Stop.
  ++oneShotCount;
}
void AudioSource::stop() {
  requests.push_back({Request::Stop, clip});
  playing_ = false;
}
void AudioSource::onLive() {
  if (playOnStart) play();
}
void AudioSource::onUnlive() {
  if (playing_) stop();
}

void AudioSource::describe(ClassBuilder<AudioSource>& c) {
  c.field("clip", &AudioSource::clip)
      .field("loop", &AudioSource::loop)
      .field("playOnStart", &AudioSource::playOnStart)
      .field("volume", &AudioSource::volume);
  c.operation("Play", &AudioSource::play).operation("Stop", &AudioSource::stop);
  // The cast picks the overload without arguments; the bare name would be ambiguous.
  c.operation("PlayOneShot", static_cast<void (AudioSource::*)()>(&AudioSource::playOneShot));
}

void Collider::describe(ClassBuilder<Collider>& c) {
  c.field("shape", &Collider::shape)
      .oneOf(colliderShapes())
      .field("size", &Collider::size)
      .field("center", &Collider::center)
      .field("radius", &Collider::radius)
      .field("height", &Collider::height)
      .field("trigger", &Collider::trigger);
}

void RigidBody::describe(ClassBuilder<RigidBody>& c) {
  c.field("mass", &RigidBody::mass)
      .field("kinematic", &RigidBody::kinematic)
      .field("freezeRotationX", &RigidBody::freezeRotationX)
      .field("freezeRotationY", &RigidBody::freezeRotationY)
      .field("freezeRotationZ", &RigidBody::freezeRotationZ);
}

// These names are what the registry finds types by and what the type part of a button's "call" is
// compared with, so they must match the scene data. The false marks each as not being a game
// script.
void registerEngineComponents(TypeRegistry& r) {
  registerType<Canvas>(r, "Canvas", false);
  registerType<UiRect>(r, "UiRect", false);
  registerType<Text>(r, "Text", false);
  registerType<Image>(r, "Image", false);
  registerType<Button>(r, "Button", false);
  registerType<Animator>(r, "Animator", false);
  registerType<ActiveSwitch>(r, "ActiveSwitch", false);
  registerType<Camera>(r, "Camera", false);
  registerType<Material>(r, "Material", false);
  registerType<MeshRenderer>(r, "MeshRenderer", false);
  registerType<LensFlare>(r, "LensFlare", false);
  registerType<AudioSource>(r, "AudioSource", false);
  registerType<Collider>(r, "Collider", false);
  registerType<RigidBody>(r, "RigidBody", false);
}

}  // namespace ks
