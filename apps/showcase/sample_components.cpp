#include "apps/showcase/sample_components.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/engine/engine.h"
#include "platform/log/log.h"

namespace vornik::showcase {

void Spinner::Update() {
    const float length = glm::length(axis);
    if (!(length > 0)) {
        return;
    }
    const float radians = glm::radians(degreesPerSecond * engine().time().deltaTime());
    transform().localRotation =
        glm::normalize(glm::angleAxis(radians, axis / length) * transform().localRotation);
}

void TimedLogger::Start() {
    StartRoutine(Run());
}

engine::Routine TimedLogger::Run() {
    while (true) {
        co_await engine::WaitSeconds{interval > 0 ? interval : 1.0f};
        ++count;
        log::Info(message + " " + std::to_string(count), Context());
    }
}

void PressReactor::Update() {
    if (engine().input().primary().pressed) {
        ++presses;
        log::Info("pressed", Context());
        onPressed.Raise();
    }
}

void SampleVibrationPlayer::Awake() {
    SetMaterials(_materials);
    MobileHapticsVibration::Awake();
}

void RegisterShowcaseComponents(scene_data::ComponentRegistry& registry) {
    registry.Add<Spinner>();
    registry.Add<TimedLogger>();
    registry.Add<PressReactor>();
    registry.Add<SampleVibrationPlayer>();
}

}  // namespace vornik::showcase
