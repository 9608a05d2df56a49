// A renderer that is not ours, built twice: once with the six entry points the playback layer
// relies on (it must be able to stand in), once without GetStiffnessAmp (it must be refused).

#define STAND_IN_API extern "C" __attribute__((visibility("default")))

STAND_IN_API int AddHM(const char* material) {
    return material && *material ? 41 : -1;
}
STAND_IN_API float GetVibrationLength(int id) {
    return id == 41 ? 0.5f : 0.0f;
}
STAND_IN_API float GetTextureLength(int id) {
    return id == 41 ? 2.0f : 0.0f;
}
STAND_IN_API float GetVibrationAmp(int id, float _step) {
    return id == 41 ? _step : 0.0f;
}
STAND_IN_API float GetTextureAmp(int, float) {
    return 0.25f;
}
#ifndef STAND_IN_WITHOUT_STIFFNESS
STAND_IN_API float GetStiffnessAmp(int, float _step) {
    return _step / 2;
}
#endif
