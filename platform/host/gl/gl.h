#pragma once

// The one way this module includes OpenGL: GLEW's declarations, loaded by the Window.

#include <GL/glew.h>
