Shader "Hidden/Internal-PrePassCollectShadows" {
Properties { _ShadowMapTexture ("", 2D) = "white" {} }
// A directional light's shadows collected on the screen before the light is drawn: each pixel's world position
// from the normals buffer's depth along the quad's ray (the far-plane point of its corner, in world axes), looked
// up in the light's shadow map. Shadowed pixels keep 1 - strength, lit ones 1.
SubShader {
	Pass {
		ZTest Always Cull Off ZWrite Off
		Fog { Mode Off }
		Program "vp" {
SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_RAY;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
  xlv_RAY = _glesNormal;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
uniform sampler2D _ShadowMapTexture;
uniform mat4 _CameraToWorld;
uniform mat4 _World2Shadow;
uniform vec4 _LightShadowData;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_RAY;
void main() {
  vec4 nd = texture2D(_CameraNormalsTexture, xlv_TEXCOORD0);
  float depth = dot(nd.zw, vec2(1.0, 1.0 / 255.0));
  vec3 worldPos = _CameraToWorld[3].xyz + xlv_RAY * depth;
  vec4 s = _World2Shadow * vec4(worldPos, 1.0);
  float shadow = texture2D(_ShadowMapTexture, s.xy / s.w).r < s.z / s.w ? _LightShadowData.x : 1.0;
  gl_FragColor = vec4(shadow);
}
#endif
" }
		}
	}
}
}
