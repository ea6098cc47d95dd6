Shader "Hidden/Internal-CombineDepthNormals" {
Properties { _MainTex ("", 2D) = "white" {} }
// The normals buffer of the light pre-pass as a depth-normals texture: the view-space normal stereographically
// projected into red and green, the depth kept in blue and alpha.
SubShader {
	Pass {
		ZTest Always Cull Off ZWrite Off
		Fog { Mode Off }
		Program "vp" {
SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying vec2 xlv_TEXCOORD0;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _CameraNormalsTexture;
varying vec2 xlv_TEXCOORD0;
void main() {
  vec4 nd = texture2D(_CameraNormalsTexture, xlv_TEXCOORD0);
  vec3 n = vec3(nd.xy * 2.0 - 1.0, 0.0);
  n.z = sqrt(max(0.0, 1.0 - dot(n.xy, n.xy)));
  const float kScale = 1.7777;
  gl_FragColor = vec4(n.xy / (n.z + 1.0) / kScale * 0.5 + 0.5, nd.zw);
}
#endif
" }
		}
	}
}
}
