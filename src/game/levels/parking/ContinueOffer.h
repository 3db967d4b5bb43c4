#pragma once
// What the continue offers of modes 1 and 3 share: the coins kept since the offer first
// showed, the payment for a continue from the checkpoint entered last, and the refusal.
#include "engine/ClassBuilder.h"
#include "engine/Script.h"

namespace ks {

class ParkingFlow;

class ContinueOffer : public Script {
 public:
  Ref<Entity> UnSufficent_Coins;            ///< message: the coins do not suffice
  Ref<Entity> CheckPoint_Coins_Info_Panel;  ///< the offer panel
  int prefabScorer = 0;                     ///< coin balance, read on start, lowered by payments

  void onCreate() override;
  void onStart() override;
  /// Accept: pay and continue, or show the message and fail when the coins do not suffice.
  void Spent_Coins();
  /// Decline: the level fails.
  void Ok();

 protected:
  /// The level controller the offer belongs to.
  virtual ParkingFlow& controller() = 0;

  template <class T>
  static void describeShared(ClassBuilder<T>& c) {
    using R = Ref<Entity> T::*;
    c.field("UnSufficent_Coins", static_cast<R>(&ContinueOffer::UnSufficent_Coins))
        .field("CheckPoint_Coins_Info_Panel",
               static_cast<R>(&ContinueOffer::CheckPoint_Coins_Info_Panel))
        .field("prefabScorer", static_cast<int T::*>(&ContinueOffer::prefabScorer));
    c.operation("Spent_Coins", static_cast<void (T::*)()>(&ContinueOffer::Spent_Coins))
        .operation("Ok", static_cast<void (T::*)()>(&ContinueOffer::Ok));
  }
};

}  // namespace ks
