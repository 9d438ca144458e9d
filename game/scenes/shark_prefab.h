#pragma once
// The shark as the levels and the bench scenes have it: a trigger sphere, the attack component steering
// toward `target`, a body with a fin and a tail that sweeps while "isSwim1" is on. Built inactive: it is the
// template the spawner copies. With a radar panel every copy shows on the radar.
namespace engine {
class SceneObject;
class Transform;
class World;
}  // namespace engine

namespace trawler {

engine::SceneObject& buildSharkTemplate(engine::World& w, engine::Transform& target,
                                        const engine::SceneObject* radarPanel = nullptr);

}  // namespace trawler
