Shader "Hidden/Camera-DepthTexture" {
	Properties {
		_MainTex ("", 2D) = "white" {}
		_Cutoff ("", Float) = 0.5
	}
	// Opaque objects write their depth only.
	SubShader {
		Tags { "RenderType"="Opaque" }
		Pass {
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
void main() { gl_Position = glstate_matrix_mvp * _glesVertex; }
#endif
#ifdef FRAGMENT
void main() { gl_FragColor = vec4(0.0); }
#endif
" }
			}
		}
	}
	// Alpha-tested objects write depth where their texture's alpha reaches the cut-off.
	SubShader {
		Tags { "RenderType"="TransparentCutout" }
		Pass {
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _MainTex_ST;
varying vec2 v_uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform float _Cutoff;
varying vec2 v_uv;
void main() {
    if (texture2D(_MainTex, v_uv).a < _Cutoff)
        discard;
    gl_FragColor = vec4(0.0);
}
#endif
" }
			}
		}
	}
}
