/*
 * Holds the GLSL text of the renderer's programs as string constants, vertex and fragment stages
 * linked in pairs. The two macros are string literals the compiler joins on after the version
 * line, which GLSL requires to come first; meshes and water share one fog, and the water and the
 * marks on it share one set of waves. A pair meets by name: a fragment input needs a vertex output
 * of the same name and type. Meshes and water write plain alpha, while marks, particles and UI
 * write colour already multiplied by alpha, so they need different blend functions.
 */
#include "engine/render/gl/shader_sources.h"

namespace engine::gl::shaders {

// Shared lighting: up to four lights (w = 0: directional, xyz toward the light; w = 1: point at xyz),
// a hemisphere ambient and exponential-squared fog.
#define TRAWLER_LIGHTING                                                                                     \
  "uniform vec4 uLightPos[4];\n"                                                                             \
  "uniform vec4 uLightColor[4];\n" /* rgb × intensity, w = range */                                         \
  "uniform int uLightCount;\n"                                                                               \
  "uniform vec3 uAmbient;\n"                                                                                 \
  "uniform vec3 uCameraPos;\n"                                                                               \
  "uniform int uFog;\n"                                                                                      \
  "uniform vec3 uFogColor;\n"                                                                                \
  "uniform float uFogDensity;\n"                                                                             \
  "vec3 lightSurface(vec3 albedo, vec3 n, vec3 world, float shininess, float specular) {\n"                  \
  "  vec3 v = normalize(uCameraPos - world);\n"                                                              \
  "  vec3 ambient = uAmbient * mix(0.7, 1.15, n.y * 0.5 + 0.5);\n"                                           \
  "  vec3 diffuse = vec3(0.0);\n"                                                                            \
  "  vec3 shine = vec3(0.0);\n"                                                                              \
  "  for (int i = 0; i < uLightCount; ++i) {\n"                                                              \
  "    vec3 l; float att = 1.0;\n"                                                                           \
  "    if (uLightPos[i].w == 0.0) { l = uLightPos[i].xyz; }\n"                                               \
  "    else { vec3 d = uLightPos[i].xyz - world; float dist = length(d); l = d / max(dist, 1e-4);\n"         \
  "      float k = clamp(1.0 - (dist * dist) / (uLightColor[i].w * uLightColor[i].w), 0.0, 1.0); att = k * " \
  "k; }\n"                                                                                                   \
  "    float ndl = dot(n, l);\n"                                                                             \
  "    float wrapped = clamp(ndl * 0.8 + 0.2, 0.0, 1.0);\n" /* a soft terminator, friendlier on small        \
                                                               screens */                                    \
  "    diffuse += uLightColor[i].rgb * wrapped * att;\n"                                                     \
  "    if (ndl > 0.0) shine += uLightColor[i].rgb * pow(max(dot(n, normalize(l + v)), 0.0), shininess) * "   \
  "specular * att;\n"                                                                                        \
  "  }\n"                                                                                                    \
  "  float rim = pow(1.0 - max(dot(n, v), 0.0), 3.0) * 0.12;\n"                                              \
  "  return albedo * (ambient + diffuse) + shine + rim * uAmbient;\n"                                        \
  "}\n"                                                                                                      \
  "vec3 applyFog(vec3 c, vec3 world) {\n"                                                                    \
  "  if (uFog == 0) return c;\n"                                                                             \
  "  float d = length(uCameraPos - world) * uFogDensity;\n"                                                  \
  "  return mix(uFogColor, c, exp(-d * d));\n"                                                               \
  "}\n"

// vWorld carries the world position to the fragment stage for light distance, view direction and
// fog. Normals go through their own matrix because a model matrix with uneven scale would tilt
// them off the surface; their length is left alone, as the fragment stage normalizes after
// interpolation. A uUvScale of 4 runs coordinates of 0 to 1 over 0 to 4, which repeats the picture
// only if the texture's wrap mode repeats.
const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
uniform mat4 uModel;
uniform mat3 uNormalMatrix;
uniform mat4 uViewProjection;
uniform vec2 uUvScale;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColor;
void main() {
  vec4 w = uModel * vec4(aPosition, 1.0);
  vWorld = w.xyz;
  vNormal = uNormalMatrix * aNormal;
  vUv = aUv * uUvScale;
  vColor = aColor;
  gl_Position = uViewProjection * w;
}
)";

// Back faces get their normal flipped, which lights both sides of a thin sheet. In lightSurface
// the wrapped term carries light past the terminator: a surface edge-on to the light still gets
// 0.2, and the term reaches zero at a dot product of -0.25. A point light at half its range has k
// = 0.75, so 0.5625 of its strength; that range must not be zero, and uLightCount must not exceed
// the four array entries. Unlit surfaces skip the lights but keep emission and fog.
const char* const kMeshFragment = "#version 330 core\n" TRAWLER_LIGHTING R"(
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColor;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform sampler2D uTexture;
uniform int uHasTexture;
uniform int uUnlit;
out vec4 fragColor;
void main() {
  vec4 base = uBaseColor * vColor;
  if (uHasTexture == 1) base *= texture(uTexture, vUv);
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec3 c = uUnlit == 1 ? base.rgb : lightSurface(base.rgb, n, vWorld, 24.0, 0.18);
  c += uEmission;
  fragColor = vec4(applyFog(c, vWorld), base.a);
}
)";

#define TRAWLER_WAVES \
  "uniform float uTime;\n"                                                                         \
  "uniform float uCell;\n" /* the water mesh's grid spacing in world units */                      \
  "const int kWaves = 5;\n"                                                                        \
  "const vec2 kDir[5] = vec2[5](vec2(0.8, 0.6), vec2(-0.55, 0.83), vec2(0.2, -0.98), vec2(-0.9, -0.44), vec2(0.6, -0.8));\n" \
  "const float kLength[5] = float[5](24.0, 13.0, 7.5, 4.6, 2.7);\n"                               \
  "const float kAmp[5] = float[5](0.12, 0.09, 0.055, 0.035, 0.02);\n"                              \
  /* height, d/dx, d/dz. The vertices take only waves long enough for the grid (shorter ones would alias */ \
  /* into stripes); the shading takes them all, fading the short ones with distance for the same reason. */ \
  /* Waves first … last - 1 of the five. */                                                       \
  "vec3 waves(vec2 xz, bool vertices, float distance, int first, int last) {\n"                   \
  "  vec3 h = vec3(0.0);\n"                                                                        \
  "  for (int i = first; i < last; ++i) {\n"                                                       \
  "    float keep = vertices ? smoothstep(1.5 * uCell, 3.0 * uCell, kLength[i])\n"                \
  "                          : clamp(1.0 - distance / (kLength[i] * 25.0), 0.0, 1.0);\n"           \
  "    if (keep <= 0.0) continue;\n"                                                               \
  "    float k = 6.2831853 / kLength[i];\n"                                                        \
  "    float w = sqrt(9.81 * k);\n" /* deep-water dispersion: long waves travel faster */          \
  "    float phase = k * dot(kDir[i], xz) - w * uTime;\n"                                          \
  "    h.x += keep * kAmp[i] * sin(phase);\n"                                                      \
  "    h.yz += keep * kAmp[i] * k * cos(phase) * kDir[i];\n"                                       \
  "  }\n"                                                                                          \
  "  return h;\n"                                                                                  \
  "}\n"

// The two long waves' height and slope are smooth over a grid cell: the vertices work them out for the
// shading too (vLong), and each pixel adds only the three short ones. A software rasteriser runs every
// pixel's shader in full, so what the pixels need not compute matters most.
const char* const kWaterVertex = "#version 330 core\n" TRAWLER_WAVES R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec2 aUv;
uniform mat4 uModel;
uniform mat4 uViewProjection;
uniform vec3 uCameraPos;
out vec3 vWorld;
out vec3 vBase;
out vec3 vLong;
void main() {
  vec4 w = uModel * vec4(aPosition, 1.0);
  vBase = w.xyz;
  w.y += waves(w.xz, true, 0.0, 0, kWaves).x;
  vWorld = w.xyz;
  vLong = waves(vBase.xz, false, length(uCameraPos - w.xyz), 0, 2);
  gl_Position = uViewProjection * w;
}
)";

// vLong brings waves 0 and 1 from the vertices and this stage adds 2 to 4; the two ranges must
// stay side by side, or a wave is lost or counted twice. The phase is taken at vBase, the position
// before displacement, as in the vertex stage. Reflection runs from 0.04 seen head-on to 1 at a
// grazing view, and the cap of 0.55 keeps some of the water's own colour. Foam is full at a height
// of about 0.3, near the waves' greatest sum of 0.32.
const char* const kWaterFragment = "#version 330 core\n" TRAWLER_WAVES TRAWLER_LIGHTING R"(
in vec3 vWorld;
in vec3 vBase;
in vec3 vLong;
uniform vec4 uBaseColor;
uniform vec3 uEmission;
uniform vec3 uSkyColor;
uniform vec3 uSunDir;     // toward the sun
uniform vec3 uSunColor;
uniform vec3 uGlintDir;   // where the glint's light comes from (see ScenePass::glintDirection)
out vec4 fragColor;
// The slope of the small ripples, sin(a) sin(b) + sin(c) / 2 with a = 2.1 x + 1.7 t, b = 1.7 z - 1.3 t and
// c = 3.3 (x + z) - 2.3 t, worked out exactly instead of by differences.
vec2 rippleSlope(vec2 p) {
  float a = p.x * 2.1 + uTime * 1.7;
  float b = p.y * 1.7 - uTime * 1.3;
  float c = 1.65 * cos((p.x + p.y) * 3.3 - uTime * 2.3);
  return vec2(2.1 * cos(a) * sin(b), 1.7 * sin(a) * cos(b)) + c;
}
void main() {
  float distance = length(uCameraPos - vWorld);
  vec3 h = vLong + waves(vBase.xz, false, distance, 2, kWaves);
  // Small ripples on top, only in the shading, so the surface glitters without more vertices.
  vec2 r = rippleSlope(vBase.xz);
  vec3 n = normalize(vec3(-h.y - r.x * 0.02, 1.0, -h.z - r.y * 0.02));
  vec3 v = normalize(uCameraPos - vWorld);
  float facing = 1.0 - max(dot(n, v), 0.0);
  float facing2 = facing * facing;
  float fresnel = 0.04 + 0.96 * facing2 * facing2 * facing;
  vec3 deep = uBaseColor.rgb;
  vec3 shallow = min(deep * 1.3 + vec3(0.0, 0.05, 0.05), vec3(1.0));
  vec3 body = mix(deep, shallow, clamp(h.x * 2.5 + 0.4, 0.0, 1.0));
  // Lit by the sun and the sky, as lightSurface lights a mesh without highlights (the glitter is the water's
  // own): a loop over lights costs a software rasteriser a quarter of the frame.
  vec3 ambient = uAmbient * mix(0.7, 1.15, n.y * 0.5 + 0.5);
  vec3 diffuse = uSunColor * clamp(dot(n, uSunDir) * 0.8 + 0.2, 0.0, 1.0);
  vec3 lit = body * (ambient + diffuse) + facing * facing * facing * 0.12 * uAmbient;
  vec3 c = mix(lit, uSkyColor, clamp(fresnel, 0.0, 0.55));
  // The glint: sparkles on the ripples in a broad sheen, by way of one shared logarithm. A ripple close to the
  // eye covers many pixels and would flash as a blotch, so the sparkles begin where the ripples are small on
  // screen and the sheen a little nearer; both gather toward the horizon under the sun.
  float glintLog = log2(max(dot(reflect(-uGlintDir, n), v), 1e-6));
  float far = smoothstep(18.0, 90.0, distance);
  c += uSunColor * (exp2(220.0 * glintLog) * 1.5 * far * far + exp2(28.0 * glintLog) * 0.16 * far);
  float foam = smoothstep(0.2, 0.3, h.x + r.x * 0.01);
  c = mix(c, vec3(0.95), foam * 0.3);
  c += uEmission;
  fragColor = vec4(applyFog(c, vWorld), uBaseColor.a);
}
)";

// The view ray's ends, in homogeneous world coordinates, are linear in the screen position: the vertices work
// them out and each pixel divides.
const char* const kSkyVertex = R"(#version 330 core
uniform mat4 uInverseViewProjection;
out vec4 vFar;
out vec4 vNear;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vFar = uInverseViewProjection * vec4(p, 1.0, 1.0);
  vNear = uInverseViewProjection * vec4(p, -1.0, 1.0);
  gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The view direction is the far point minus the near one, each divided by its own w first. At y =
// 0.25 the gradient is already about 0.47 of the way to uTop, as 0.25 to the power 0.55. The added
// 0.12 keeps the cloud division finite at the horizon, where the clouds fade out. kSkyVertex puts
// the triangle at depth 1, so a strict less-than test against a buffer cleared to 1 rejects it.
const char* const kSkyFragment = R"(#version 330 core
in vec4 vFar;
in vec4 vNear;
uniform vec3 uCameraPos;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uFog;
uniform vec3 uFogColor;
uniform sampler2D uClouds;  // tileable cover, 0 … 1
uniform vec2 uCloudDrift;
out vec4 fragColor;
void main() {
  vec3 dir = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
  float y = dir.y;
  // The powers by way of shared logarithms: a software rasteriser would work out both sides of a choice.
  float up = exp2((y >= 0.0 ? 0.55 : 0.4) * log2(max(abs(y), 1e-6)));
  vec3 c = mix(uHorizon, y >= 0.0 ? uTop : uGround, up);
  float sunLog = log2(max(dot(dir, uSunDir), 1e-6));
  c += uSunColor * (exp2(900.0 * sunLog) * 2.0 + exp2(12.0 * sunLog) * 0.12);
  // Clouds on a layer high above: the view ray's point on it, two octaves of the cover, thinning toward the
  // horizon; lit white on top, a little grey beneath, brighter toward the sun.
  vec2 p = dir.xz / (max(y, 0.0) + 0.12) * 0.09 + uCloudDrift;
  float cover = texture(uClouds, p).r * 0.7 + texture(uClouds, p * 2.7 + vec2(0.31, 0.57)).r * 0.3;
  float cloud = smoothstep(0.45, 0.6, cover) * smoothstep(0.02, 0.2, y);
  vec3 cloudColour = mix(vec3(0.84, 0.88, 0.94), vec3(1.0), smoothstep(0.48, 0.7, cover)) +
                     uSunColor * exp2(6.0 * sunLog) * 0.12;
  c = mix(c, cloudColour, cloud * 0.95);
  if (uFog == 1) c = mix(c, uFogColor, exp(-abs(y) * 9.0) * 0.85);
  fragColor = vec4(c, 1.0);
}
)";

// Shadows and wakes on the water: laid onto the same waves as the water's vertices, a hair above them.
const char* const kWaterMarkVertex = "#version 330 core\n" TRAWLER_WAVES R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aMark;
layout(location = 2) in vec2 aKindStrength;
uniform mat4 uViewProjection;
out vec2 vMark;
out vec2 vKindStrength;
out vec3 vWorld;
void main() {
  vec3 w = aPosition;
  w.y += waves(w.xz, true, 0.0, 0, kWaves).x + 0.04;
  vMark = aMark;
  vKindStrength = aKindStrength;
  vWorld = w;
  gl_Position = uViewProjection * vec4(w, 1.0);
}
)";

// Both kinds are worked out and vKindStrength.x picks: 0 gives the shadow, 1 the wake. For a
// shadow vMark is the offset from its centre, with the rim at length 1; for a wake x runs across
// from -1 to 1 and y is the age. Age must stay within 0 to 1: at 0.5 the fade is 0.25, but past 1
// the square would grow again. Fog thins the mark rather than tinting it, as the water below is
// fogged already.
const char* const kWaterMarkFragment = R"(#version 330 core
in vec2 vMark;
in vec2 vKindStrength;
in vec3 vWorld;
uniform float uTime;
uniform vec3 uCameraPos;
uniform int uFog;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  // Shadow: dark blue, soft to its rim.
  float shadow = (1.0 - smoothstep(0.25, 1.0, length(vMark))) * 0.7;
  // Wake: foam along the two arms and churned water behind the stern, broken up and fading with age.
  float across = abs(vMark.x);
  float age = vMark.y;
  float arms = smoothstep(0.45, 0.85, across) * (1.0 - smoothstep(0.9, 1.0, across));
  float wash = (1.0 - smoothstep(0.0, 0.5, across)) * (1.0 - smoothstep(0.0, 0.45, age));
  float breakup = 0.62 + 0.38 * sin(vWorld.x * 2.9 + sin(vWorld.z * 2.1 + uTime) * 2.0) * sin(vWorld.z * 3.3 - uTime * 1.3);
  float fade = (1.0 - age) * (1.0 - age);
  float foam = clamp((arms * 1.25 + wash) * breakup * fade, 0.0, 1.0);
  float wake = vKindStrength.x;
  float a = mix(shadow, foam, wake) * vKindStrength.y;
  vec3 c = mix(vec3(0.01, 0.05, 0.09), vec3(0.96, 0.98, 1.0), wake);
  if (uFog == 1) { float f = length(uCameraPos - vWorld) * uFogDensity; a *= exp(-f * f); }
  fragColor = vec4(c * a, a);
}
)";

// The corners of a quad share one centre and size and differ in aCorner, which spreads them along
// uRight and uUp. The half makes aSize the full width for corners at plus and minus 1: size 2 and
// corner (1, 1) move a vertex one unit along both. The offset is added in world space, so
// perspective shrinks distant particles, and both vectors need unit length to keep the size true.
const char* const kParticleVertex = R"(#version 330 core
layout(location = 0) in vec3 aCentre;
layout(location = 1) in vec2 aCorner;
layout(location = 2) in float aSize;
layout(location = 3) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColor;
out vec3 vWorld;
void main() {
  vec3 w = aCentre + (uRight * aCorner.x + uUp * aCorner.y) * (aSize * 0.5);
  vCorner = aCorner;
  vColor = aColor;
  vWorld = w;
  gl_Position = uViewProjection * vec4(w, 1.0);
}
)";

// The disc ends at length 1, so the quad's corners, about 1.41 out, stay transparent. The cubic
// gives 0.5 halfway and a flat slope at both ends, so no edge shows. Fog changes the colour and
// leaves alpha alone: a distant particle turns fog-coloured rather than thin. The multiplication
// by alpha comes after the fog because uFogColor is not premultiplied.
const char* const kParticleFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColor;
in vec3 vWorld;
uniform vec3 uCameraPos;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 fragColor;
void main() {
  float d = length(vCorner);
  float a = clamp(1.0 - d, 0.0, 1.0);
  a = a * a * (3.0 - 2.0 * a);
  // A brighter core reads as a bubble or a spark rather than a flat dot.
  vec3 c = vColor.rgb * (1.0 + 0.35 * smoothstep(0.5, 0.0, d));
  if (uFog == 1) { float f = length(uCameraPos - vWorld) * uFogDensity; c = mix(uFogColor, c, exp(-f * f)); }
  float alpha = vColor.a * a;
  fragColor = vec4(c * alpha, alpha);
}
)";

// Edge smoothing of a finished picture for when there is no multisampling: where the luminance steps from one
// side of a pixel to the other, the pixel is blended with its neighbours across the step (above and below for
// an edge along the rows, beside it for one along the columns), which softens the stair steps. Five
// unfiltered fetches a pixel, on the 3D view at its own resolution: a software renderer pays for every one.
const char* const kFullScreenVertex = R"(#version 330 core
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  gl_Position = vec4(p, 0.0, 1.0);
}
)";

// gl_FragCoord lies at pixel centres such as 10.5, which ivec2 cuts to texel 10, so the picture
// must match the target in size. The min and max hold neighbours inside it, because a texelFetch
// out of range is undefined. For a white pixel with black above, white below and equal sides, the
// blend is about 0.5 and half of it is taken, leaving 0.75. The 1e-4 avoids dividing zero by zero
// where the neighbours are equal.
const char* const kEdgeSmoothFragment = R"(#version 330 core
uniform sampler2D uPicture;  // the 3D view, as large as the target
out vec4 fragColor;
const vec3 kLuma = vec3(0.299, 0.587, 0.114);
void main() {
  ivec2 p = ivec2(gl_FragCoord.xy);
  ivec2 last = textureSize(uPicture, 0) - 1;
  vec3 c = texelFetch(uPicture, p, 0).rgb;
  vec3 n = texelFetch(uPicture, min(p + ivec2(0, 1), last), 0).rgb;
  vec3 s = texelFetch(uPicture, max(p - ivec2(0, 1), ivec2(0)), 0).rgb;
  vec3 e = texelFetch(uPicture, min(p + ivec2(1, 0), last), 0).rgb;
  vec3 w = texelFetch(uPicture, max(p - ivec2(1, 0), ivec2(0)), 0).rgb;
  float ln = dot(n, kLuma), ls = dot(s, kLuma), le = dot(e, kLuma), lw = dot(w, kLuma);
  // A step between two regions differs from one side to the other; a thin line or a dot stands out from
  // both sides alike and is left as it is.
  float acrossRows = abs(ln - ls);
  float acrossColumns = abs(le - lw);
  vec3 blend = ((n + s) * acrossRows + (e + w) * acrossColumns) * 0.5 / (acrossRows + acrossColumns + 1e-4);
  fragColor = vec4(mix(c, blend, smoothstep(0.04, 0.25, max(acrossRows, acrossColumns)) * 0.5), 1.0);
}
)";

// The 3D view into the frame, read with its texture's bilinear filter at each pixel's centre (or texel for
// texel where the sizes are equal), as a linear blit reads it.
const char* const kStretchFragment = R"(#version 330 core
uniform sampler2D uPicture;
uniform vec2 uInverseSize;  // 1 / the target's size
uniform int uSameSize;
out vec4 fragColor;
void main() {
  fragColor = uSameSize == 1 ? texelFetch(uPicture, ivec2(gl_FragCoord.xy), 0)
                             : texture(uPicture, gl_FragCoord.xy * uInverseSize);
}
)";

// Positions are in the units of uScreen with the origin at the bottom left: on a 1920 by 1080
// screen (960, 540) lands at the centre and (0, 0) at the corner (-1, -1). Nothing here flips y,
// so top-down coordinates have to be turned beforehand. Depth is 0 throughout and cannot sort
// overlapping pieces; draw order has to.
const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

// All three modes write premultiplied colour, so one blend function serves them, while vColor
// itself has plain alpha. A sprite texel is already multiplied by its own alpha and takes on only
// the tint's: (0.5, 0.5, 0.5, 0.5) under red with alpha 0.5 gives (0.25, 0, 0, 0.25). Render
// textures ignore the texel's alpha, so what was left there cannot punch holes in the picture. A
// uMode other than 1 or 2 counts as a sprite.
const char* const kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform int uMode;  // 0 premultiplied sprite, 1 glyph coverage, 2 opaque render texture
out vec4 fragColor;
void main() {
  vec4 t = texture(uTexture, vUv);
  if (uMode == 1) {
    float a = t.r * vColor.a;
    fragColor = vec4(vColor.rgb * a, a);
  } else if (uMode == 2) {
    fragColor = vec4(t.rgb * vColor.rgb * vColor.a, vColor.a);
  } else {
    fragColor = vec4(t.rgb * vColor.rgb * vColor.a, t.a * vColor.a);
  }
}
)";

}  // namespace engine::gl::shaders
