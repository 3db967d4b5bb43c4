/*
 * Builds the GLSL source text of the mesh, sky and UI programs; nothing is compiled here. Variants
 * come from preprocessor lines put between #version, which must stay first, and a shared body.
 * Attribute locations and uniform names are a contract with the code that fills the buffers and
 * sets the uniforms, and a vertex shader's outputs must match the inputs of its fragment shader.
 */
#include "render/Shaders.h"

namespace ks::render::shaders {
namespace {

std::string header(const std::string& defines) { return "#version 330 core\n" + defines; }

}  // namespace

// The instanced normal uses cross products of the matrix columns, which stay right under uneven
// scale: x stretched by 2 turns (1, 1, 0) towards (1, 2, 0). A mirroring matrix makes dot(c0, r0)
// negative, and the normal is flipped back. World UVs drop the axis the normal leans to most, so a
// floor takes xz. The sun's share is 1 facing it, 0.25 side on and 0 well turned away; emissive 1
// replaces all light with full brightness.
std::string meshVertex(bool instanced) {
  return header(instanced ? "#define INSTANCED 1\n" : "") + R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aLayerEmissive;
#ifdef INSTANCED
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iUvTransform;
layout(location = 11) in vec4 iParams;
#endif
uniform mat4 uViewProj;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform vec3 uEye;
uniform vec3 uEyeForward;
out vec4 vColor;    // lit colour
out vec3 vUvLayer;
out float vDepth;   // distance along the view direction, for fog
void main() {
#ifdef INSTANCED
  mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
  vec4 wp = model * vec4(aPos, 1.0);
  vec3 c0 = iModel0.xyz, c1 = iModel1.xyz, c2 = iModel2.xyz;
  vec3 r0 = cross(c1, c2), r1 = cross(c2, c0), r2 = cross(c0, c1);
  vec3 n = normalize(r0 * aNormal.x + r1 * aNormal.y + r2 * aNormal.z);
  if (dot(c0, r0) < 0.0) n = -n;
  vec2 uv = aUv;
  if (iParams.z > 0.5) {
    vec3 an = abs(n);
    uv = (an.y >= an.x && an.y >= an.z) ? wp.xz : (an.x >= an.z ? wp.zy : wp.xy);
  }
  uv = uv * iUvTransform.zw + iUvTransform.xy;
  float emissive = max(aLayerEmissive.y, iParams.y);
  vec4 colour = aColor * iColor;
  float layer = aLayerEmissive.x + iParams.x;
#else
  // Static batches arrive in world space with their material baked in.
  vec4 wp = vec4(aPos, 1.0);
  vec3 n = aNormal;
  vec2 uv = aUv;
  float emissive = aLayerEmissive.y;
  vec4 colour = aColor;
  float layer = aLayerEmissive.x;
#endif
  // Wrapped diffuse: faces turned from the sun still read as their colour.
  float ndl = max(dot(n, uToLight) * 0.75 + 0.25, 0.0);
  vec3 light = mix(uAmbient * (0.85 + 0.15 * n.y) + uLightColor * ndl, vec3(1.0), emissive);
  vColor = vec4(colour.rgb * light, colour.a);
  vUvLayer = vec3(uv, layer);
  vDepth = dot(wp.xyz - uEye, uEyeForward);
  gl_Position = uViewProj * wp;
}
)";
}

// fogMode is 0, 1 or 2 as picked in SceneRenderer::setFrame(); 0 matches no branch and leaves the
// colour alone. Linear fog from 50 to 250 has uFog.z = 0.005, so depth 150 gives (150 - 50) *
// 0.005 = 0.5, an even mix.
std::string meshFragment(int fogMode) {
  std::string d = "#define FOG_MODE " + std::to_string(fogMode) + "\n";
  return header(d) + R"(
uniform sampler2DArray uTextures;
uniform vec3 uFogColor;
uniform vec4 uFog;  // unused, start, 1 / (end - start), density
in vec4 vColor;
in vec3 vUvLayer;
in float vDepth;
out vec4 oColor;
void main() {
  vec4 c = vColor * texture(uTextures, vUvLayer);
#if FOG_MODE == 1
  c.rgb = mix(c.rgb, uFogColor, clamp((vDepth - uFog.y) * uFog.z, 0.0, 1.0));
#elif FOG_MODE == 2
  float x = vDepth * uFog.w;
  c.rgb = mix(c.rgb, uFogColor, 1.0 - exp(-x * x));
#endif
  oColor = c;
}
)";
}

// Writing w into z makes the depth 1 after the divide, equal to a depth buffer cleared to 1, so
// the sky needs a test that passes on equal; GL_LESS would reject it.
std::string skyVertex() {
  return header("") + R"(
layout(location = 0) in vec3 aDir;
layout(location = 1) in vec3 aColor;
uniform mat4 uViewRotProj;  // projection times the camera's rotation only
out vec3 vColor;
void main() {
  vColor = aColor;
  vec4 p = uViewRotProj * vec4(aDir, 1.0);
  gl_Position = p.xyww;  // on the far plane
}
)";
}

std::string skyFragment() {
  return header("") + R"(
in vec3 vColor;
out vec4 oColor;
void main() { oColor = vec4(vColor, 1.0); }
)";
}

// Multiplying the corner offset by p.w cancels the perspective divide, so the size on screen does
// not vary with direction. Dividing x by the aspect keeps sprites square: size 0.1 at aspect 2
// becomes 0.05 in x.
std::string skySpriteVertex() {
  return header("") + R"(
layout(location = 0) in vec3 aDir;
layout(location = 1) in vec2 aCorner;  // -1..1 across the sprite
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec2 aSizeLayer;  // half size in clip units of the height, texture layer
uniform mat4 uViewRotProj;
uniform float uAspect;
out vec4 vColor;
out vec3 vUv;
void main() {
  vec4 p = uViewRotProj * vec4(aDir, 1.0);
  p.xy += aCorner * vec2(aSizeLayer.x / uAspect, aSizeLayer.x) * p.w;
  gl_Position = p.xyww;
  vColor = aColor;
  vUv = vec3(aCorner * 0.5 + 0.5, aSizeLayer.y);
}
)";
}

std::string skySpriteFragment() {
  return header("") + R"(
uniform sampler2DArray uTextures;
in vec4 vColor;
in vec3 vUv;
out vec4 oColor;
void main() { oColor = vColor * texture(uTextures, vUv); }
)";
}

// Positions are pixels from the top left, and y is negated for clip space: on 800 x 600, (0, 0)
// becomes (-1, 1) and (800, 600) becomes (1, -1).
std::string uiVertex() {
  return header("") + R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aP0;  // unused, layer, unused, unused
layout(location = 5) in vec4 aP1;  // corner radius, width, height, unused
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out float vLayer;
flat out vec3 vCorner;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vColor = aColor;
  vLayer = aP0.y;
  vCorner = aP1.xyz;
  vec2 ndc = aPos / uScreen * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";
}

namespace {

// The UI's fragment shader after its #version line and the definitions of FILL and ROUNDED:
// constants in a specialised program, so the branches fold away, or a general program's
// uniforms, set per draw.
std::string uiFragmentBody(const std::string& defines) {
  // Rounding fades alpha over one pixel by the signed distance to the rounded outline. For a 100 x
  // 40 quad of radius 8, the middle of the left edge has q = (8, -12), distance 0 and half
  // coverage; the very corner has q = (8, 8), distance about 3.3 and none.
  return header(defines) + R"(
uniform sampler2DArray uTextures;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in float vLayer;
flat in vec3 vCorner;
out vec4 oColor;
void main() {
  vec4 c = vColor;
  if (FILL == 1) {
    c *= texture(uTextures, vec3(vUv, vLayer));
  } else if (FILL == 2) {
    c.a *= texture(uAtlas, vUv).r;
  }
  if (ROUNDED) {
    vec2 half_ = vCorner.yz * 0.5;
    vec2 q = abs((vLocal - 0.5) * vCorner.yz) - (half_ - vCorner.x);
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vCorner.x;
    c.a *= clamp(0.5 - dist, 0.0, 1.0);
  }
  oColor = c;
}
)";
}

}  // namespace

// UiFill's numeric values go into the source, so they must agree with the 1 (texture) and 2
// (atlas) the body tests.
std::string uiFragment(UiFill fill, bool rounded) {
  return uiFragmentBody("#define FILL " + std::to_string(static_cast<int>(fill)) +
                        "\n#define ROUNDED " + (rounded ? "true" : "false") + "\n");
}

std::string uiFragmentGeneral() {
  return uiFragmentBody(
      "uniform int uFill;\nuniform bool uRounded;\n#define FILL uFill\n#define ROUNDED uRounded\n");
}

}  // namespace ks::render::shaders
