/*
 * Turns the manifest's pictures of kind "building" into templates in the asset registry. Register
 * stores recipes and builds no objects itself; a recipe runs when its template is built, and then
 * makes the object with its body, box, picture and Building component. A name clash ends up among
 * the warnings of the returned result, so a caller that looks at errors alone goes on.
 */
#include "game/scene/BuildingTemplates.h"

#include <string>

#include "engine/core/AssetRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/RigidBody2D.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Template.h"
#include "game/gameplay/Building.h"
#include "game/gameplay/GameplayPhysics.h"
#include "game/levels/SpriteManifest.h"
#include "game/scene/ArtLoader.h"

namespace game {

protocol::DataLoadResult BuildingTemplates::Register(engine::AssetRegistry& assets,
                                                     ArtLoader& art) {
  protocol::DataLoadResult result;
  const SpriteManifest& manifest = art.manifest();
  const int sortingOrder = manifest.SortingOrder("building");
  for (const ManifestSprite& entry : manifest.sprites()) {
    if (entry.kind != "building") {
      continue;
    }
    if (assets.Find<engine::Template>(entry.name) != nullptr) {
      result.warnings.push_back("sprites.json: sprites." + entry.name +
                                ": a template of that name exists already; kept the first");
      continue;
    }
    // The recipe runs after this loop has ended, so it holds its own copies of entry and
    // sortingOrder. The art loader is held by reference and asked for the picture on each run.
    assets.Create<engine::Template>(
        entry.name, engine::Template::Recipe([&art, entry, sortingOrder](
                                                 engine::Scene& scene,
                                                 engine::Transform* parent) -> engine::GameObject& {
          engine::GameObject& object = scene.CreateObject(entry.name, parent);
          object.SetTag(std::string(Building::BUILDING_TAG));
          auto& body = object.AddComponent<engine::RigidBody2D>();
          auto& box = object.AddComponent<engine::BoxCollider2D>();
          // ApplyToBuilding comes before the size and offset are set, so the manifest's box is
          // what stays on the collider.
          GameplayPhysics::ApplyToBuilding(body, box, entry.colliderSize.x);
          box.SetSize(entry.colliderSize);
          box.SetOffset(entry.colliderOffset);
          auto& picture = object.AddComponent<engine::SpriteRenderer>();
          picture.SetSprite(art.WorldSprite(entry));
          picture.SetSortingOrder(sortingOrder);
          object.AddComponent<Building>().buildingBoxCollider2D = &box;
          return object;
        }));
  }
  return result;
}

}  // namespace game
