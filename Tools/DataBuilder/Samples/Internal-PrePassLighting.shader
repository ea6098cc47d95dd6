Shader "Hidden/Internal-PrePassLighting" {
// One light into the light buffer (the first pass; the second for HDR cameras): the light reaching each pixel, from the position and normal the base pass left
// in the normals buffer (view-space normal in red and green, linear depth in blue and alpha), written as
// exp2(-light) and multiplied into the buffer, which starts at white (no light). A shadowed spot light reads its
// depth map, a shadowed point light its distance cube, a shadowed directional light the shadows collected on the
// screen. A directional light's cookie is read through the light's matrix, a point light's cube cookie along the
// direction from the light.
SubShader {
	Pass {
		ZWrite Off
		Blend DstColor Zero
		Fog { Mode Off }
		Program "vp" {
SubProgram "gles " { Keywords { "POINT" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 d = _LightPos.xyz - worldPos;
  float d2 = dot(d, d) * _LightPos.w;
  vec3 toLight = normalize(d);
  float atten = texture2D(_LightTextureB0, vec2(d2, d2)).a;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
" }
SubProgram "gles " { Keywords { "SPOT" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform sampler2D _LightTexture0;
uniform mat4 _LightMatrix0;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 d = _LightPos.xyz - worldPos;
  float d2 = dot(d, d) * _LightPos.w;
  vec3 toLight = normalize(d);
  vec4 c = _LightMatrix0 * vec4(worldPos, 1.0);
  float cone = c.z > 0.0 ? texture2D(_LightTexture0, c.xy / c.w + 0.5).a : 0.0;
  float atten = cone * texture2D(_LightTextureB0, vec2(d2, d2)).a;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
" }
SubProgram "gles " { Keywords { "DIRECTIONAL" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
" }
SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 d = _LightPos.xyz - worldPos;
  float d2 = dot(d, d) * _LightPos.w;
  vec3 toLight = normalize(d);
  float atten = texture2D(_LightTextureB0, vec2(d2, d2)).a;
  // The distance to the light over its range from the light's cube, less a margin against self-shadowing.
  vec3 fromLight = worldPos - _LightPositionRange.xyz;
  float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
" }
SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform sampler2D _LightTexture0;
uniform mat4 _LightMatrix0;
uniform sampler2D _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 d = _LightPos.xyz - worldPos;
  float d2 = dot(d, d) * _LightPos.w;
  vec3 toLight = normalize(d);
  vec4 c = _LightMatrix0 * vec4(worldPos, 1.0);
  float cone = c.z > 0.0 ? texture2D(_LightTexture0, c.xy / c.w + 0.5).a : 0.0;
  float atten = cone * texture2D(_LightTextureB0, vec2(d2, d2)).a;
  vec4 sc = _World2Shadow * vec4(worldPos, 1.0);
  vec3 s = sc.xyz / sc.w;
  atten *= texture2D(_ShadowMapTexture, s.xy).r < s.z ? _LightShadowData.x : 1.0;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
" }
SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform sampler2D _ShadowMapTexture;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 toLight = -_LightDir.xyz;
  // The shadows collected on the screen before this light.
  float atten = texture2D(_ShadowMapTexture, uv).r;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
" }
SubProgram "gles " { Keywords { "POINT_COOKIE" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform samplerCube _LightTexture0;
uniform mat4 _LightMatrix0;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 d = _LightPos.xyz - worldPos;
  float d2 = dot(d, d) * _LightPos.w;
  vec3 toLight = normalize(d);
  float atten = texture2D(_LightTextureB0, vec2(d2, d2)).a;
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(worldPos, 1.0)).xyz).a;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
" }
SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform sampler2D _LightTexture0;
uniform mat4 _LightMatrix0;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(worldPos, 1.0)).xy).a;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
" }
SubProgram "gles " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform samplerCube _LightTexture0;
uniform mat4 _LightMatrix0;
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 d = _LightPos.xyz - worldPos;
  float d2 = dot(d, d) * _LightPos.w;
  vec3 toLight = normalize(d);
  float atten = texture2D(_LightTextureB0, vec2(d2, d2)).a;
  // The distance to the light over its range from the light's cube, less a margin against self-shadowing.
  vec3 fromLight = worldPos - _LightPositionRange.xyz;
  float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(worldPos, 1.0)).xyz).a;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
" }
SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform sampler2D _LightTexture0;
uniform mat4 _LightMatrix0;
uniform sampler2D _ShadowMapTexture;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 toLight = -_LightDir.xyz;
  // The shadows collected on the screen before this light.
  float atten = texture2D(_ShadowMapTexture, uv).r;
  atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(worldPos, 1.0)).xy).a;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = exp2(-vec4(light, 0.0));
}
#endif
" }
		}
	}
	// HDR light buffers: the light itself, added up from black.
	Pass {
		ZWrite Off
		Blend One One
		Fog { Mode Off }
		Program "vp" {
SubProgram "gles " { Keywords { "POINT" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 d = _LightPos.xyz - worldPos;
  float d2 = dot(d, d) * _LightPos.w;
  vec3 toLight = normalize(d);
  float atten = texture2D(_LightTextureB0, vec2(d2, d2)).a;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = vec4(light, 0.0);
}
#endif
" }
SubProgram "gles " { Keywords { "SPOT" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform sampler2D _LightTexture0;
uniform mat4 _LightMatrix0;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 d = _LightPos.xyz - worldPos;
  float d2 = dot(d, d) * _LightPos.w;
  vec3 toLight = normalize(d);
  vec4 c = _LightMatrix0 * vec4(worldPos, 1.0);
  float cone = c.z > 0.0 ? texture2D(_LightTexture0, c.xy / c.w + 0.5).a : 0.0;
  float atten = cone * texture2D(_LightTextureB0, vec2(d2, d2)).a;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = vec4(light, 0.0);
}
#endif
" }
SubProgram "gles " { Keywords { "DIRECTIONAL" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = vec4(light, 0.0);
}
#endif
" }
SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 d = _LightPos.xyz - worldPos;
  float d2 = dot(d, d) * _LightPos.w;
  vec3 toLight = normalize(d);
  float atten = texture2D(_LightTextureB0, vec2(d2, d2)).a;
  // The distance to the light over its range from the light's cube, less a margin against self-shadowing.
  vec3 fromLight = worldPos - _LightPositionRange.xyz;
  float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = vec4(light, 0.0);
}
#endif
" }
SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform sampler2D _LightTexture0;
uniform mat4 _LightMatrix0;
uniform sampler2D _ShadowMapTexture;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 d = _LightPos.xyz - worldPos;
  float d2 = dot(d, d) * _LightPos.w;
  vec3 toLight = normalize(d);
  vec4 c = _LightMatrix0 * vec4(worldPos, 1.0);
  float cone = c.z > 0.0 ? texture2D(_LightTexture0, c.xy / c.w + 0.5).a : 0.0;
  float atten = cone * texture2D(_LightTextureB0, vec2(d2, d2)).a;
  vec4 sc = _World2Shadow * vec4(worldPos, 1.0);
  vec3 s = sc.xyz / sc.w;
  atten *= texture2D(_ShadowMapTexture, s.xy).r < s.z ? _LightShadowData.x : 1.0;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = vec4(light, 0.0);
}
#endif
" }
SubProgram "gles " { Keywords { "DIRECTIONAL" "SHADOWS_SCREEN" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform sampler2D _ShadowMapTexture;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 toLight = -_LightDir.xyz;
  // The shadows collected on the screen before this light.
  float atten = texture2D(_ShadowMapTexture, uv).r;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = vec4(light, 0.0);
}
#endif
" }
SubProgram "gles " { Keywords { "POINT_COOKIE" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform samplerCube _LightTexture0;
uniform mat4 _LightMatrix0;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 d = _LightPos.xyz - worldPos;
  float d2 = dot(d, d) * _LightPos.w;
  vec3 toLight = normalize(d);
  float atten = texture2D(_LightTextureB0, vec2(d2, d2)).a;
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(worldPos, 1.0)).xyz).a;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = vec4(light, 0.0);
}
#endif
" }
SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform sampler2D _LightTexture0;
uniform mat4 _LightMatrix0;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 toLight = -_LightDir.xyz;
  float atten = 1.0;
  atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(worldPos, 1.0)).xy).a;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = vec4(light, 0.0);
}
#endif
" }
SubProgram "gles " { Keywords { "POINT_COOKIE" "SHADOWS_CUBE" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform samplerCube _LightTexture0;
uniform mat4 _LightMatrix0;
uniform samplerCube _ShadowMapTexture;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 d = _LightPos.xyz - worldPos;
  float d2 = dot(d, d) * _LightPos.w;
  vec3 toLight = normalize(d);
  float atten = texture2D(_LightTextureB0, vec2(d2, d2)).a;
  // The distance to the light over its range from the light's cube, less a margin against self-shadowing.
  vec3 fromLight = worldPos - _LightPositionRange.xyz;
  float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  atten *= stored < length(fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
  atten *= textureCube(_LightTexture0, (_LightMatrix0 * vec4(worldPos, 1.0)).xyz).a;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = vec4(light, 0.0);
}
#endif
" }
SubProgram "gles " { Keywords { "DIRECTIONAL_COOKIE" "SHADOWS_SCREEN" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform vec4 _LightAsQuad;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_SCREEN = gl_Position;
  xlv_RAY = _LightAsQuad.x > 0.5 ? _glesNormal : (glstate_matrix_modelview0 * _glesVertex).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _LightTextureB0;
uniform vec4 _ProjectionParams;
uniform mat4 _CameraToWorld;
uniform vec4 _LightPos;
uniform vec4 _LightDir;
uniform vec4 _LightColor;
uniform sampler2D _LightTexture0;
uniform mat4 _LightMatrix0;
uniform sampler2D _ShadowMapTexture;
varying vec4 xlv_SCREEN;
varying vec3 xlv_RAY;
void main() {
  vec2 uv = xlv_SCREEN.xy / xlv_SCREEN.w * 0.5 + 0.5;
  vec4 nd = texture2D(_CameraNormalsTexture, uv);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 viewPos = xlv_RAY * (_ProjectionParams.z / -xlv_RAY.z) * depth;
  vec3 worldPos = (_CameraToWorld * vec4(viewPos.xy, -viewPos.z, 1.0)).xyz;
  vec3 worldN = normalize((_CameraToWorld * vec4(n.xy, -n.z, 0.0)).xyz);
  vec3 toLight = -_LightDir.xyz;
  // The shadows collected on the screen before this light.
  float atten = texture2D(_ShadowMapTexture, uv).r;
  atten *= texture2D(_LightTexture0, (_LightMatrix0 * vec4(worldPos, 1.0)).xy).a;
  vec3 light = _LightColor.rgb * (max(0.0, dot(worldN, toLight)) * atten);
  gl_FragColor = vec4(light, 0.0);
}
#endif
" }
		}
	}
}
}
