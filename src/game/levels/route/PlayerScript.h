#pragma once
// On the mission car: what happens when it drives into a marked zone or hits an obstacle. The
// finish completes the level, obstacles, failure zones and fire fail it (or offer a paid
// continue once a gate was passed), coins count 5 each, the half-way marker shows the hint.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class AudioSource;
class Button;
class CheckPointsG4;
class RigidBody;
class Text;

class PlayerScript : public Script {
 public:
  static inline int coinsNo = 0;  ///< coins picked up in this mission level, 5 each

  static constexpr int kCoinValue = 5;

  // Wired in the scene unless noted.
  Ref<Button> BreakBtn;             ///< the on-screen brake, held down by the finish
  Ref<Entity> myParticals;          ///< shown 1 s after an explosion
  Ref<Entity> myExplosion;          ///< explosion effect
  Ref<Entity> FireSound;            ///< object with the finish's sound
  Ref<Text> Coins;                  ///< coins picked up in this level
  Ref<Text> next;                   ///< the blinking "Go Next" hint
  Ref<Entity> Cam;                  ///< finish camera
  Ref<Entity> mainCam;              ///< normal follow camera
  Ref<AudioSource> coinSound;       ///< played when a coin is picked up
  Ref<AudioSource> explosionSound;  ///< played when the car enters a fire zone
  Ref<Entity> arrow1, arrow2;       ///< direction arrows of the first and second half
  Ref<CheckPointsG4> checkpoint;    ///< the continue panel
  Ref<RigidBody> m_Rigidbody;       ///< set on start: the car's own body

  void onStart() override;
  void onFrame() override;
  void onCollided(Entity& other) override;
  void onZoneEntered(Entity& zone) override;

  /// The finish: brake, slow motion, fireworks, finish camera, then the level completes.
  Sequence Complete();
  /// Fire: explosion, smoke, then the failure or the continue offer, 3 s after entry.
  Sequence Fire();
  /// The "Go Next" hint blinks three times.
  Sequence Go();

  static void describe(ClassBuilder<PlayerScript>& c);

 private:
  /// The continue offer once a gate was passed, else the level fails.
  void failOrOffer();
  /// How centred and straight the car crossed the finish zone `finish`, 0..100.
  float finishAccuracy(const Entity& finish) const;
};

}  // namespace ks
