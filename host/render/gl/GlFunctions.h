/*
 * Keeps one list of OpenGL functions and unfolds it into a table of typed pointers. The list is a
 * macro that takes another macro: the struct expands it once to declare its members, and Load
 * expands it again to fill them, so the two can't drift apart. A table starts out with null
 * pointers and can be called through after Load has returned true. Pointers are looked up in the
 * context that is current at that moment, so the context must be made current first.
 */
#pragma once
// The OpenGL 3.3 core functions the backend calls, loaded through the loader it is given
// (SDL_GL_GetProcAddress in the window), so nothing links against a GL library or depends on
// which context is current when the program starts.

#include <string>

#include <GL/glcorearb.h>

namespace host::gl {

// Looks a GL function up by name in the current context; null when it has none.
using ProcLoader = void* (*)(const char* name);

// Each entry pairs a pointer type from glcorearb.h with the function's name without its gl prefix.
// The name serves twice: as the member's name and, with "gl" put in front, as the string handed to
// the loader. X(PFNGLCLEARPROC, Clear) thus becomes the member Clear and the lookup "glClear". To
// call a further GL function, add one line here; a misspelt name still compiles as long as its
// type exists, and shows up as missing when Load runs. Each line but the last needs its trailing
// backslash, or the list ends early.
#define LANCER_GL_FUNCTIONS(X)                                                        \
    X(PFNGLGETSTRINGPROC, GetString)                                                  \
    X(PFNGLGETERRORPROC, GetError)                                                    \
    X(PFNGLGETINTEGERVPROC, GetIntegerv)                                              \
    X(PFNGLVIEWPORTPROC, Viewport)                                                    \
    X(PFNGLCLEARCOLORPROC, ClearColor)                                                \
    X(PFNGLCLEARPROC, Clear)                                                          \
    X(PFNGLENABLEPROC, Enable)                                                        \
    X(PFNGLDISABLEPROC, Disable)                                                      \
    X(PFNGLBLENDFUNCSEPARATEPROC, BlendFuncSeparate)                                  \
    X(PFNGLDEPTHMASKPROC, DepthMask)                                                  \
    X(PFNGLDEPTHFUNCPROC, DepthFunc)                                                  \
    X(PFNGLCULLFACEPROC, CullFace)                                                    \
    X(PFNGLFRONTFACEPROC, FrontFace)                                                  \
    X(PFNGLPOLYGONOFFSETPROC, PolygonOffset)                                          \
    X(PFNGLPIXELSTOREIPROC, PixelStorei)                                              \
    X(PFNGLREADBUFFERPROC, ReadBuffer)                                                \
    X(PFNGLREADPIXELSPROC, ReadPixels)                                                \
    X(PFNGLFINISHPROC, Finish)                                                        \
    X(PFNGLBINDFRAMEBUFFERPROC, BindFramebuffer)                                      \
    X(PFNGLGENTEXTURESPROC, GenTextures)                                              \
    X(PFNGLDELETETEXTURESPROC, DeleteTextures)                                        \
    X(PFNGLBINDTEXTUREPROC, BindTexture)                                              \
    X(PFNGLACTIVETEXTUREPROC, ActiveTexture)                                          \
    X(PFNGLTEXIMAGE2DPROC, TexImage2D)                                                \
    X(PFNGLTEXSUBIMAGE2DPROC, TexSubImage2D)                                          \
    X(PFNGLTEXPARAMETERIPROC, TexParameteri)                                          \
    X(PFNGLCREATESHADERPROC, CreateShader)                                            \
    X(PFNGLSHADERSOURCEPROC, ShaderSource)                                            \
    X(PFNGLCOMPILESHADERPROC, CompileShader)                                          \
    X(PFNGLGETSHADERIVPROC, GetShaderiv)                                              \
    X(PFNGLGETSHADERINFOLOGPROC, GetShaderInfoLog)                                    \
    X(PFNGLDELETESHADERPROC, DeleteShader)                                            \
    X(PFNGLCREATEPROGRAMPROC, CreateProgram)                                          \
    X(PFNGLATTACHSHADERPROC, AttachShader)                                            \
    X(PFNGLBINDATTRIBLOCATIONPROC, BindAttribLocation)                                \
    X(PFNGLLINKPROGRAMPROC, LinkProgram)                                              \
    X(PFNGLGETPROGRAMIVPROC, GetProgramiv)                                            \
    X(PFNGLGETPROGRAMINFOLOGPROC, GetProgramInfoLog)                                  \
    X(PFNGLDELETEPROGRAMPROC, DeleteProgram)                                          \
    X(PFNGLUSEPROGRAMPROC, UseProgram)                                                \
    X(PFNGLGETUNIFORMLOCATIONPROC, GetUniformLocation)                                \
    X(PFNGLUNIFORMMATRIX4FVPROC, UniformMatrix4fv)                                    \
    X(PFNGLUNIFORM1IPROC, Uniform1i)                                                  \
    X(PFNGLUNIFORM1FPROC, Uniform1f)                                                  \
    X(PFNGLUNIFORM2FPROC, Uniform2f)                                                  \
    X(PFNGLUNIFORM3FPROC, Uniform3f)                                                  \
    X(PFNGLUNIFORM4FPROC, Uniform4f)                                                  \
    X(PFNGLGENBUFFERSPROC, GenBuffers)                                                \
    X(PFNGLDELETEBUFFERSPROC, DeleteBuffers)                                          \
    X(PFNGLBINDBUFFERPROC, BindBuffer)                                                \
    X(PFNGLBUFFERDATAPROC, BufferData)                                                \
    X(PFNGLBUFFERSUBDATAPROC, BufferSubData)                                          \
    X(PFNGLGENVERTEXARRAYSPROC, GenVertexArrays)                                      \
    X(PFNGLDELETEVERTEXARRAYSPROC, DeleteVertexArrays)                                \
    X(PFNGLBINDVERTEXARRAYPROC, BindVertexArray)                                      \
    X(PFNGLENABLEVERTEXATTRIBARRAYPROC, EnableVertexAttribArray)                      \
    X(PFNGLVERTEXATTRIBPOINTERPROC, VertexAttribPointer)                              \
    X(PFNGLVERTEXATTRIBDIVISORPROC, VertexAttribDivisor)                              \
    X(PFNGLDRAWARRAYSPROC, DrawArrays)                                                \
    X(PFNGLDRAWARRAYSINSTANCEDPROC, DrawArraysInstanced)

// One table belongs to one owner, which calls GL through it as gl.Clear(...) instead of through
// global symbols. Load writes to each slot whether or not the lookup succeeded, so after a false
// result some members are usable and others are null, and the table as a whole must not be used.
struct Functions {
// Turns an entry into a member that starts as null: X(PFNGLCLEARPROC, Clear) gives PFNGLCLEARPROC
// Clear = nullptr. It is undefined again straight after use, so the helper's name doesn't leak
// into files that include this one.
#define LANCER_GL_MEMBER(type, name) type name = nullptr;
    LANCER_GL_FUNCTIONS(LANCER_GL_MEMBER)
#undef LANCER_GL_MEMBER

    // Loads every function; false, with the names that were missing, when any is.
    bool Load(ProcLoader loader, std::string* missing);
};

}  // namespace host::gl
