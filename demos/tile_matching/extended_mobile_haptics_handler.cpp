#include "demos/tile_matching/extended_mobile_haptics_handler.h"

namespace vornik::tile_matching {

void ExtendedMobileHapticsHandler::PlayVibration(std::int32_t index) {
    StopWaiting();
    MobileHapticsVibration::PlayVibration(index);
    MaterialInfos infos;
    if (GetMaterialInfos(index, infos)) {
        // The routine always suspends at its first wait, so it cannot clear the handle before
        // the handle is stored here.
        _vibrationCoroutine = StartRoutine(WaitVibration(infos.vibrationLength));
    }
}

void ExtendedMobileHapticsHandler::RequestPlayVibration(std::int32_t index) {
    if (!_vibrationCoroutine) {
        PlayVibration(index);
    }
}

engine::Routine ExtendedMobileHapticsHandler::WaitVibration(float time) {
    co_await engine::WaitSeconds{time};
    _vibrationCoroutine = {};
}

void ExtendedMobileHapticsHandler::OnDisable() {
    StopWaiting();
}

void ExtendedMobileHapticsHandler::StopWaiting() {
    if (_vibrationCoroutine) {
        StopRoutine(_vibrationCoroutine);
        _vibrationCoroutine = {};
    }
}

}  // namespace vornik::tile_matching
