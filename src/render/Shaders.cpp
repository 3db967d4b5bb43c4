#include "render/Shaders.h"

namespace ks::render::shaders {

const char* const kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec2 aLayerEmissive;
layout(location = 5) in vec4 iModel0;
layout(location = 6) in vec4 iModel1;
layout(location = 7) in vec4 iModel2;
layout(location = 8) in vec4 iModel3;
layout(location = 9) in vec4 iColor;
layout(location = 10) in vec4 iUvTransform;
layout(location = 11) in vec4 iParams;
uniform mat4 uViewProj;
uniform vec3 uToLight;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
out vec4 vColor;
out vec3 vUvLayer;
out vec3 vLight;
out vec3 vWorld;
void main() {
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
  // Wrapped diffuse: faces turned from the sun still read as their colour.
  float ndl = max(dot(n, uToLight) * 0.75 + 0.25, 0.0);
  vec3 light = uAmbient * (0.85 + 0.15 * n.y) + uLightColor * ndl;
  vLight = mix(light, vec3(1.0), emissive);
  vColor = aColor * iColor;
  vUvLayer = vec3(uv, aLayerEmissive.x + iParams.x);
  vWorld = wp.xyz;
  gl_Position = uViewProj * wp;
}
)";

const char* const kMeshFragment = R"(#version 330 core
uniform sampler2DArray uTextures;
uniform vec3 uEye;
uniform vec3 uFogColor;
uniform vec4 uFog;  // mode (0 off, 1 linear, 2 exponential), start, 1 / (end - start), density
in vec4 vColor;
in vec3 vUvLayer;
in vec3 vLight;
in vec3 vWorld;
out vec4 oColor;
void main() {
  vec4 c = vColor * texture(uTextures, vUvLayer);
  c.rgb *= vLight;
  if (uFog.x > 0.5) {
    float d = length(vWorld - uEye);
    float f;
    if (uFog.x < 1.5) {
      f = clamp((d - uFog.y) * uFog.z, 0.0, 1.0);
    } else {
      float x = d * uFog.w;
      f = 1.0 - exp(-x * x);
    }
    c.rgb = mix(c.rgb, uFogColor, f);
  }
  oColor = c;
}
)";

const char* const kSkyVertex = R"(#version 330 core
uniform vec3 uCorners[4];  // view rays at the corners: bottom left, bottom right, top left, top right
out vec3 vDir;
void main() {
  vec2 p = vec2(float(gl_VertexID & 1), float(gl_VertexID >> 1));
  vDir = uCorners[gl_VertexID];
  gl_Position = vec4(p * 2.0 - 1.0, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(#version 330 core
uniform vec3 uZenith;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunColor;
uniform vec3 uToSun;
uniform vec2 uSunStars;  // sun size as 1 - cos(angle), amount of stars
in vec3 vDir;
out vec4 oColor;
void main() {
  vec3 d = normalize(vDir);
  vec3 c = d.y > 0.0 ? mix(uHorizon, uZenith, sqrt(d.y)) : mix(uHorizon, uGround, min(-d.y * 5.0, 1.0));
  if (uSunStars.x > 0.0) {
    float s = dot(d, uToSun);
    float disc = smoothstep(1.0 - uSunStars.x, 1.0 - uSunStars.x * 0.6, s);
    float halo = max(s, 0.0);
    halo *= halo; halo *= halo; halo *= halo; halo *= halo;  // ^16
    c += uSunColor * (disc + 0.25 * halo);
  }
  if (uSunStars.y > 0.0 && d.y > 0.0) {
    vec3 q = floor(d * 400.0);
    float h = fract(sin(dot(q, vec3(12.9898, 78.233, 37.719))) * 43758.5453);
    c += vec3(step(1.0 - 0.003 * uSunStars.y, h) * min(d.y * 4.0, 1.0));
  }
  oColor = vec4(c, 1.0);
}
)";

const char* const kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec2 aLocal;
layout(location = 3) in vec4 aColor;
layout(location = 4) in vec4 aP0;  // mode (0 texture array, 1 text atlas), layer, radial fill, reversed
layout(location = 5) in vec4 aP1;  // corner radius, width, height, unused
uniform vec2 uScreen;
out vec2 vUv;
out vec2 vLocal;
out vec4 vColor;
flat out vec4 vP0;
flat out vec4 vP1;
void main() {
  vUv = aUv;
  vLocal = aLocal;
  vColor = aColor;
  vP0 = aP0;
  vP1 = aP1;
  vec2 ndc = aPos / uScreen * 2.0 - 1.0;
  gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

const char* const kUiFragment = R"(#version 330 core
uniform sampler2DArray uTextures;
uniform sampler2D uAtlas;
in vec2 vUv;
in vec2 vLocal;
in vec4 vColor;
flat in vec4 vP0;
flat in vec4 vP1;
out vec4 oColor;
void main() {
  vec4 c = vColor;
  if (vP0.x < 0.5) c *= texture(uTextures, vec3(vUv, vP0.y));
  else c.a *= texture(uAtlas, vUv).r;
  if (vP0.z < 1.0) {
    vec2 d = vLocal - 0.5;
    float t = atan(d.x, -d.y) * 0.15915494 + 1.0;
    t = fract(t);
    if (vP0.w > 0.5) t = 1.0 - t;
    if (t > vP0.z) c.a = 0.0;
  }
  if (vP1.x > 0.0) {
    vec2 half_ = vP1.yz * 0.5;
    vec2 q = abs((vLocal - 0.5) * vP1.yz) - (half_ - vP1.x);
    float dist = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vP1.x;
    c.a *= clamp(0.5 - dist, 0.0, 1.0);
  }
  oColor = c;
}
)";

}  // namespace ks::render::shaders
