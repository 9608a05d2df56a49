#pragma once

// Where a program has the renderer linked into it (a WebAssembly build: there is no library for
// dlopen to open), the wrapper finds the entry points in the program itself, by the same names
// the library exports.

namespace vornik::haptic_renderer {

// How the error and the log name the renderer when it is part of the program.
inline constexpr const char* kLinkedInPlace = "linked into the program";

// The entry point of that name, or null for a name the renderer does not export.
void* LinkedInEntryPoint(const char* name);

}  // namespace vornik::haptic_renderer
