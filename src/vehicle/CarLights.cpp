/*
 * Switches a car's brake and reverse lamps to follow its brakes and drive direction. On start it
 * gathers the lamp objects by name prefix, records how each looked and turns them all off. Each
 * frame it compares the car's state with the last one and touches the lamps only on a change.
 */
#include "vehicle/CarLights.h"

#include "engine/Entity.h"
#include "engine/components/World.h"
#include "vehicle/CarController.h"

namespace ks {

namespace {

void renderersUnder(Entity& e, std::vector<MeshRenderer*>& out) {
  for (auto& c : e.components())
    if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) out.push_back(m);
  for (size_t i = 0; i < e.childCount(); ++i) renderersUnder(e.child(i), out);
}

}  // namespace

void CarLights::describe(ClassBuilder<CarLights>& c) { c.field("dim", &CarLights::dim); }

void CarLights::gather(Entity& e) {
  std::vector<Lamp>* into = nullptr;
  if (e.name().starts_with("BrakeLight")) into = &brake_;
  if (e.name().starts_with("ReverseLight")) into = &reverse_;
  if (into) {
    std::vector<MeshRenderer*> found;
    renderersUnder(e, found);
    Lamp lamp{e.ref(), e.activeSelf(), {}, {}};
    for (MeshRenderer* m : found) {
      lamp.renderers.push_back(refTo(m));
      lamp.lit.push_back(m->color);
    }
    into->push_back(std::move(lamp));
    // The search stops at a lamp, since the renderers below already belong to it.
    return;
  }
  for (size_t i = 0; i < e.childCount(); ++i) gather(e.child(i));
}

void CarLights::light(std::vector<Lamp>& lamps, bool on) {
  for (Lamp& l : lamps) {
    if (Entity* e = l.object.get()) e->setActive(on || l.shownUnlit);
    for (size_t i = 0; i < l.renderers.size(); ++i) {
      MeshRenderer* m = l.renderers[i].get();
      if (!m) continue;
      const Color& c = l.lit[i];
      m->emissive = on;
      // Dimming starts from the recorded colour, so repeated switching does not darken the lamp: a
      // channel of 1.0 at dim 0.3 returns to 0.3 each time.
      m->color = on ? c : Color{c.r * dim, c.g * dim, c.b * dim, c.a};
    }
  }
}

void CarLights::onStart() {
  brake_.clear();
  reverse_.clear();
  for (size_t i = 0; i < entity().childCount(); ++i) gather(entity().child(i));
  light(brake_, false);
  light(reverse_, false);
}

void CarLights::onFrame() {
  CarController* car = car_.of(entity());
  if (!car) return;
  // Slight brake pressure, up to 0.05, leaves the lamps unlit.
  bool brake = car->brakeInput() > 0.05f || car->input().handbrake > 0.5f;
  bool reverse = car->driveDirection() < 0;
  if (brake != brakeLit_) light(brake_, brake);
  if (reverse != reverseLit_) light(reverse_, reverse);
  // Stored after the comparisons, or no change would ever be seen.
  brakeLit_ = brake;
  reverseLit_ = reverse;
}

}  // namespace ks
