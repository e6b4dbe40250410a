// State shared by the OpenGL engine and every resource it made: whether the context still
// exists and is current (resources that outlive the engine or the window must not call into
// a dead or foreign context), and the bindings that resources change and must put back.
#pragma once

#include <SDL2/SDL_video.h>
#include <epoxy/gl.h>

#include "graphics/Types.h"

namespace QvGraphics::Gl {

// Texture unit used for uploads and readbacks, so they never disturb a program's samplers.
inline constexpr GLenum kScratchUnit = GL_TEXTURE0 + 15;

struct GlDevice {
    bool alive = true;
    SDL_GLContext context = nullptr;
    GLuint program = 0;     // the program in use
    GLuint framebuffer = 0;      // the current target's colour alone
    GLuint depthFramebuffer = 0; // the current target's colour with its depth buffer
    bool depthBound = false;     // which of the two is bound
    int cullMode = 0;       // the engine's cull mode, restored after a program's pass
    int blendMode = 0;      // the engine's blend mode, restored after a program's pass
    bool passBlends = false; // a program's pass has put a blend state of its own in place

    // Whether GL may be called now: the engine lives and its context is current. It is not once
    // the window has gone (a script's quit closes it before the frame ends): every operation
    // then fails quietly, and objects die with the context anyway.
    bool usable() const { return alive && SDL_GL_GetCurrentContext() == context; }

    void useProgram(GLuint p) {
        if (program != p) {
            glUseProgram(p);
            program = p;
        }
    }

    // Binds the current target, with its depth buffer while the last program tested or wrote
    // depth. Only such programs need it: a software rasteriser fills screen-aligned rectangles
    // on its fast path only in a target without one, which is most 2D drawing.
    void bindTarget() const { glBindFramebuffer(GL_FRAMEBUFFER, depthBound ? depthFramebuffer : framebuffer); }
    void useDepth(bool depth) {
        if (depth == depthBound) return;
        depthBound = depth;
        bindTarget();
    }

    void applyCull() const { applyCull(cullMode); }

    // Whether a draw now leaves a destination alpha of 1 at 1: the engine's blends that weigh
    // the destination's alpha by one minus the source's, or keep it.
    bool keepsOpaque() const {
        return !passBlends && (blendMode == NORMAL || blendMode == ADD || blendMode == SUB || blendMode == COLORCOPY);
    }

    void applyCull(int mode) const {
        if (mode == CULL_NONE) {
            glDisable(GL_CULL_FACE);
            return;
        }
        // Targets are stored top row first, which mirrors y: a triangle clockwise on the target
        // is counter-clockwise (GL's front) in window coordinates.
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CCW);
        glCullFace(mode == CULL_CW ? GL_FRONT : GL_BACK);
    }

    // The blend states of the engine's blend modes; anything else is NONE.
    void applyBlend() const {
        switch (blendMode) {
        case NORMAL:
            glEnable(GL_BLEND);
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case ADD:
            glEnable(GL_BLEND);
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case SUB:
            glEnable(GL_BLEND);
            glBlendEquationSeparate(GL_FUNC_REVERSE_SUBTRACT, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            break;
        case COLORCOPY:
            glEnable(GL_BLEND);
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
            break;
        case ALPHACOPY:
            glEnable(GL_BLEND);
            glBlendEquationSeparate(GL_FUNC_ADD, GL_FUNC_ADD);
            glBlendFuncSeparate(GL_ZERO, GL_ONE, GL_ONE, GL_ZERO);
            break;
        default:
            glDisable(GL_BLEND);
            glBlendEquation(GL_FUNC_ADD);
            glBlendFunc(GL_ONE, GL_ZERO);
            break;
        }
    }
};

} // namespace QvGraphics::Gl
