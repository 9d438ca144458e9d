#pragma once
// GLSL 3.30 core sources of the renderer's programs.
namespace engine::gl::shaders {

// Meshes: lit (or unlit) surfaces with texture, vertex colours, emission and fog.
extern const char* const kMeshVertex;
extern const char* const kMeshFragment;
// The water: the vertex shader moves the surface with travelling waves; the fragment shader shades it from
// the same waves' slopes per pixel, with sky reflection, the sun's glint and crest foam.
extern const char* const kWaterVertex;
extern const char* const kWaterFragment;
// The sky gradient behind everything, from the camera's view ray, with drifting clouds.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// The boats' shadows and wakes, laid onto the water's waves.
extern const char* const kWaterMarkVertex;
extern const char* const kWaterMarkFragment;
// Camera-facing particle quads, expanded in the vertex shader.
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
// A triangle over the whole target, the edge smoothing of a picture drawn without multisampling, and the
// stretch of such a picture over the whole target.
extern const char* const kFullScreenVertex;
extern const char* const kEdgeSmoothFragment;
extern const char* const kStretchFragment;
// Screen-space UI: sprites (premultiplied), glyph coverage and render textures.
extern const char* const kUiVertex;
extern const char* const kUiFragment;

}  // namespace engine::gl::shaders
