Shader "Hidden/Internal-Halo" {
	Properties {
		_HaloFalloff ("Falloff", 2D) = "white" {}
	}
	SubShader {
		Tags { "Queue"="Transparent" "IgnoreProjector"="True" "RenderType"="Transparent" }
		Lighting Off Cull Off ZWrite Off Fog { Mode Off }
		Blend One One
		Pass {
			// A halo glows additively: the vertex colour times the falloff texture's alpha.
			Program "vp" {
				SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesColor;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
varying vec4 v_color;
varying vec2 v_uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_color = _glesColor;
    v_uv = _glesMultiTexCoord0.xy;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _HaloFalloff;
varying lowp vec4 v_color;
varying highp vec2 v_uv;
void main() {
    gl_FragColor = v_color * texture2D(_HaloFalloff, v_uv).a;
}
#endif
" }
			}
		}
	}
}
