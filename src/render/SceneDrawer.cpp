/*
 * Walks the active entities of a running scene once and copies what their components describe into
 * a DrawList. Meshes and flares are appended as they are met, while cameras compete and the winner
 * is added after the walk. The static hash is taken once the mesh list is complete, and the UI is
 * laid out last, kept in ui_ for hit testing and copied to the list.
 */
#include "render/SceneDrawer.h"

#include "engine/Runtime.h"
#include "engine/components/World.h"
#include "render/MaterialNames.h"
#include "render/ModelLibrary.h"
#include "render/SkyPalette.h"

namespace ks::render {

// insert() reports whether the text was new, so a message that recurs in each frame is logged
// once. The whole text is the key, so the same mistake on another entity still shows.
void SceneDrawer::warnOnce(Runtime& rt, const std::string& what) {
  if (warned_.insert(what).second) rt.log().error(what);
}

void SceneDrawer::build(Runtime& rt, int w, int h, DrawList& out) {
  out.cameras.clear();
  out.meshes.clear();
  out.flares.clear();
  out.ui.clear();

  // Scene look: sky, sun and fog. A scene that leaves the fog colour at its default gets the
  // haze that suits its sky (a pale blue fog would glow in a night scene).
  SkyKind sky = SkyKind::Noon;
  if (Scene* scene = rt.scene()) {
    const SceneLook& look = scene->look;
    if (!skyKindFromName(look.sky, sky)) warnOnce(rt, "render: unknown sky '" + look.sky + "'");
    SkyLook suited = skyLook(sky);
    out.sky.kind = sky;
    out.light = suited.light;
    out.light.direction = look.sunDirection;
    out.fog.mode = fog_ ? FogMode::Linear : FogMode::Off;
    out.fog.color = look.fogColor == SceneLook{}.fogColor ? suited.fog.color : look.fogColor;
    out.fog.start = look.fogStart;
    out.fog.end = look.fogEnd;
  }

  ::ks::Camera* best = nullptr;
  rt.forEachEntity([&](Entity& e) {
    if (!e.activeInScene()) return;
    for (const auto& c : e.components()) {
      if (!c->enabled()) continue;
      if (auto* m = dynamic_cast<MeshRenderer*>(c.get())) {
        MeshItem item;
        if (ModelLibrary::isPartName(m->mesh)) {
          std::string why = "no model library";
          item.part = models_ ? models_->partId(m->mesh, why) : 0;
          // Id 0 means no such part, but in MeshItem::part it also selects a generated mesh, so
          // the item has to be skipped, not queued.
          if (!item.part) {
            warnOnce(rt, "render: cannot draw '" + m->mesh + "' on " + e.path() + ": " + why);
            continue;
          }
        } else if (!meshKindFromName(m->mesh, item.mesh)) {
          warnOnce(rt, "render: unknown mesh '" + m->mesh + "' on " + e.path());
          continue;
        }
        // Unlike an unknown mesh, an unknown texture only warns; the item is still drawn.
        if (!textureKindFromName(m->textureName(), item.texture))
          warnOnce(rt, "render: unknown texture '" + m->textureName() + "' on " + e.path());
        item.model = e.worldMatrix();
        item.color = m->color;
        item.uvOffset = m->textureOffset;
        item.uvScale = m->textureScale;
        item.emissive = m->emissive;
        item.isStatic = m->isStatic;
        out.meshes.push_back(item);
      } else if (auto* cam = dynamic_cast<::ks::Camera*>(c.get())) {
        if (!best || cam->priority >= best->priority) best = cam;  // ties: the last one
      } else if (auto* f = dynamic_cast<::ks::LensFlare*>(c.get())) {
        out.flares.push_back({e.position(), f->color, f->brightness});
      }
    }
  });
  // Any change to the static set (an object shown, hidden, moved or recoloured) changes this.
  out.staticVersion = staticContentHash(out.meshes);

  // Without an enabled camera on an active entity the list stays empty, and the renderer draws the
  // UI alone.
  if (best) {
    Camera cam;
    cam.eye = best->entity().position();
    cam.rotation = best->entity().rotation();
    cam.fovY = best->fov;
    cam.zNear = best->nearPlane;
    cam.zFar = best->farPlane;
    out.cameras.push_back(cam);
  }

  layout_.build(rt, w, h, ui_);
  out.ui = ui_.items;
}

}  // namespace ks::render
