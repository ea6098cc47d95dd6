Shader "Hidden/Camera-DepthNormalTexture" {
	Properties {
		_MainTex ("", 2D) = "white" {}
		_Cutoff ("", Float) = 0.5
	}
	// Red and green: the view-space normal, stereographically projected and scaled into 0..1; blue and alpha: the
	// linear depth (0 at the camera, 1 at the far plane) in two 8-bit parts. The clear colour (0.5, 0.5, 1, 1) reads
	// as a normal towards the camera at the far plane.
	SubShader {
		Tags { "RenderType"="Opaque" }
		Pass {
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform mat4 glstate_matrix_invtrans_modelview0;
uniform vec4 _ProjectionParams;
varying vec4 v_normalDepth;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_normalDepth.xyz = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
    v_normalDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying vec4 v_normalDepth;
void main() {
    vec3 n = normalize(v_normalDepth.xyz);
    const float kScale = 1.7777;
    vec2 normal = n.xy / (n.z + 1.0) / kScale * 0.5 + 0.5;
    vec2 depth = fract(vec2(1.0, 255.0) * clamp(v_normalDepth.w, 0.0, 0.999));
    depth.x -= depth.y / 255.0;
    gl_FragColor = vec4(normal, depth);
}
#endif
" }
			}
		}
	}
	SubShader {
		Tags { "RenderType"="TransparentCutout" }
		Pass {
			Fog { Mode Off }
			Program "vp" {
				SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform mat4 glstate_matrix_invtrans_modelview0;
uniform vec4 _ProjectionParams;
uniform vec4 _MainTex_ST;
varying vec4 v_normalDepth;
varying vec2 v_uv;
void main() {
    gl_Position = glstate_matrix_mvp * _glesVertex;
    v_normalDepth.xyz = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
    v_normalDepth.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
    v_uv = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform float _Cutoff;
varying vec4 v_normalDepth;
varying vec2 v_uv;
void main() {
    if (texture2D(_MainTex, v_uv).a < _Cutoff)
        discard;
    vec3 n = normalize(v_normalDepth.xyz);
    const float kScale = 1.7777;
    vec2 normal = n.xy / (n.z + 1.0) / kScale * 0.5 + 0.5;
    vec2 depth = fract(vec2(1.0, 255.0) * clamp(v_normalDepth.w, 0.0, 0.999));
    depth.x -= depth.y / 255.0;
    gl_FragColor = vec4(normal, depth);
}
#endif
" }
			}
		}
	}
}
