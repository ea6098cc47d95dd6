Shader "Hidden/Shadow-ScreenBlurRotated" {
Properties { _MainTex ("Base", 2D) = "white" {} }
SubShader {
  // A collected screen shadow texture softened: the centre and eight disc samples at the blur offsets, averaged.
  // The disc turns per pixel, so neighbouring pixels sample different points and the banding breaks up.
  Pass {
    Cull Off ZWrite Off ZTest Always Fog { Mode Off }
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
uniform sampler2D _MainTex;
uniform vec4 _BlurOffsets0;
uniform vec4 _BlurOffsets1;
uniform vec4 _BlurOffsets2;
uniform vec4 _BlurOffsets3;
uniform vec4 _BlurOffsets4;
uniform vec4 _BlurOffsets5;
uniform vec4 _BlurOffsets6;
uniform vec4 _BlurOffsets7;
varying vec2 xlv_TEXCOORD0;
vec2 turn(vec2 o) {
  float a = fract(sin(dot(gl_FragCoord.xy, vec2(12.9898, 78.233))) * 43758.5453) * 6.2831853;
  float c = cos(a);
  float s = sin(a);
  return vec2(o.x * c - o.y * s, o.x * s + o.y * c);
}
void main() {
  vec2 uv = xlv_TEXCOORD0;
  vec4 sum = texture2D(_MainTex, uv);
  sum += texture2D(_MainTex, uv + turn(_BlurOffsets0.xy));
  sum += texture2D(_MainTex, uv + turn(_BlurOffsets1.xy));
  sum += texture2D(_MainTex, uv + turn(_BlurOffsets2.xy));
  sum += texture2D(_MainTex, uv + turn(_BlurOffsets3.xy));
  sum += texture2D(_MainTex, uv + turn(_BlurOffsets4.xy));
  sum += texture2D(_MainTex, uv + turn(_BlurOffsets5.xy));
  sum += texture2D(_MainTex, uv + turn(_BlurOffsets6.xy));
  sum += texture2D(_MainTex, uv + turn(_BlurOffsets7.xy));
  gl_FragColor = sum / 9.0;
}
#endif
" }
    }
  }
}
}
