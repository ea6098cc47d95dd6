Shader "Hidden/Internal-GUITextureClipText" {
	Properties {
		_MainTex ("Texture", 2D) = "white" {}
	}
	SubShader {
		Tags { "ForceSupported"="True" }
		Lighting Off Cull Off ZWrite Off ZTest Always Fog { Mode Off }
		Blend SrcAlpha OneMinusSrcAlpha
		Pass {
			// Text: the font texture's coverage (its alpha) times the vertex colour, faded outside the clip.
			Program "vp" {
				SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _GUIClipTextureMatrix;
varying vec4 v_color;
varying vec2 v_uv;
varying vec2 v_clip;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_color = _glesColor;
    v_uv = _glesMultiTexCoord0.xy;
    v_clip = (_GUIClipTextureMatrix * _glesVertex).xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _GUIClipTexture;
varying lowp vec4 v_color;
varying highp vec2 v_uv;
varying highp vec2 v_clip;
void main() {
    lowp vec4 c = v_color;
    c.a *= texture2D(_MainTex, v_uv).a * texture2D(_GUIClipTexture, v_clip).a;
    gl_FragColor = c;
}
#endif
" }
			}
		}
	}
}
