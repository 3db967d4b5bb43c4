#pragma once
// OpenGL 3.3 core entry points; Mesa's libGL exports them directly (GL_GLEXT_PROTOTYPES).
#include <GL/gl.h>
#include <GL/glext.h>
