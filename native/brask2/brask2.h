#pragma once

// The C interface of the Brask2 haptic renderer library (libBrask2.so). Loaded at run time by
// name; nothing needs to be started first. Every entry point is safe with any argument: an
// unknown id gives 0 (or -1 where an id is returned), a null text is rejected, and no exception
// leaves the library. Materials are JSON texts in UTF-8 (docs/haptic-materials.md).
//
// Not locked: call it from one thread (the engine's main thread).

#ifdef __cplusplus
extern "C" {
#endif

#if defined(BRASK2_BUILDING)
#define BRASK2_API __attribute__((visibility("default")))
#else
#define BRASK2_API
#endif

// --- Materials -------------------------------------------------------------------------------

// Reads a material; its id (0, 1, 2, ... in order of adding), or -1 when the text is not a valid
// material (malformed, truncated, unknown keys, numbers out of range, null).
BRASK2_API int AddHM(const char* material);
// Replaces the material behind an id with a new text; the id, or -1 (the old material then stays)
// when the id is unknown or the text invalid.
BRASK2_API int UpdateHM(int id, const char* material);
// Why the latest AddHM or UpdateHM gave -1, as "line L, column C: ..." where the text has a
// place; empty after one that succeeded. The text stays valid until the next AddHM or UpdateHM.
BRASK2_API const char* GetLastError(void);
// Material codes printed as QR codes are not read by this renderer: always -1.
BRASK2_API int AddQrCode(const char* code);

// Lengths: seconds for the vibration, distance units for the texture; 0 for a section the
// material does not name and for an unknown id.
BRASK2_API float GetVibrationLength(int id);
BRASK2_API float GetTextureLength(int id);

// Amplitudes in 0..1 at a position on the curve (`_step` is a position, not a step count).
// Vibration and texture: 0 before the start and past the length. Stiffness: clamped to the
// values at 0 and at the length. NaN positions and unknown ids give 0.
BRASK2_API float GetVibrationAmp(int id, float _step);
BRASK2_API float GetTextureAmp(int id, float _step);
BRASK2_API float GetStiffnessAmp(int id, float _step);

// --- Session ---------------------------------------------------------------------------------

// Nothing needs starting; returns 0 (success). Materials may be added before or without it.
BRASK2_API int Init(void);
// Stops every playing vibration. Materials and their ids stay.
BRASK2_API void Quit(void);
// Forgets every material and playback: ids start again at 0 and old ids become unknown.
BRASK2_API void Reset(void);

// --- Renderer-side playback ------------------------------------------------------------------
// The renderer can play a material's vibration on its own clock: ComputeHaptics advances it and
// the perception grid (one cell: the hand holding the phone) reads the strongest playing
// amplitude. It drives no device; the playback layer does that from sampled curves.

// Start (from 0), stop (keeping the position) or rewind one material's vibration; 0, or -1 for an
// unknown id.
BRASK2_API int PlayVibration(int id);
BRASK2_API int StopVibration(int id);
BRASK2_API int ResetVibration(int id);
// Advances every playing vibration by `seconds` (ignored unless finite and positive); a vibration
// that passes its length stops.
BRASK2_API void ComputeHaptics(float seconds);
// Size of the perception grid: 1 x 1.
BRASK2_API int GetPerceptionRow(void);
BRASK2_API int GetPerceptionCol(void);
// The feedback (0..1) of one grid cell; 0 outside the grid.
BRASK2_API float GetBPHapticsFeedback(int row, int col);
// Copies the grid, row by row, into `buffer`; the number of values written (at most
// `capacity`; 0 for a null buffer).
BRASK2_API int GetBufferBP(float* buffer, int capacity);

#ifdef __cplusplus
}
#endif
