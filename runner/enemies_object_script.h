#pragma once

// An enemy group on the track: its object carries the tag "Enemy" and the collider the runner
// touches. Die, 0.14 s after the contact, shows the group's lightning and smashes every enemy in
// the order they were found at creation (active ones only).

#include <string>
#include <vector>

#include "platform/engine/ref.h"
#include "platform/engine/scene_object.h"
#include "platform/scene_data/described.h"
#include "runner/enemy_script.h"

namespace vornik::runner {

class EnemiesObjectScript : public scene_data::Described<EnemiesObjectScript> {
  public:
    std::vector<engine::Ref<EnemyScript>> Enemies;  // found at creation
    engine::Ref<engine::SceneObject> LightningEffect;

    void Die() {
        if (engine::SceneObject* lightning = LightningEffect.Get()) {
            lightning->SetActive(true);
        }
        for (const engine::Ref<EnemyScript>& ref : Enemies) {
            if (EnemyScript* enemy = ref.Get()) {
                enemy->Die();
            }
        }
    }

    template <class D>
    static void Describe(D& d) {
        d.Field("LightningEffect", &EnemiesObjectScript::LightningEffect)
            .Operation("Die", &EnemiesObjectScript::Die);
    }

    std::string TypeName() const override { return "EnemiesObjectScript"; }

  protected:
    void Awake() override {
        Enemies.clear();
        for (EnemyScript* enemy : GetComponentsInChildren<EnemyScript>()) {
            Enemies.emplace_back(enemy);
        }
    }
};

}  // namespace vornik::runner
