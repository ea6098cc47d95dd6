Shader "Diffuse" {
Properties {
	_Color ("Main Color", Color) = (1,1,1,1)
	_MainTex ("Base (RGB)", 2D) = "white" {}
}
SubShader {
	Tags { "RenderType"="Opaque" }
	LOD 200

	// The main directional light per pixel, up to four point lights per vertex and the ambient from the
	// object's spherical harmonics. Lights are doubled: a white light of intensity 0.5 shows the colour as it is.
	Pass {
		Name "FORWARD"
		Tags { "LightMode"="ForwardBase" }
		Program "vp" {
SubProgram "gles " { Keywords { "VERTEXLIGHT_ON" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _MainTex_ST;
uniform vec4 vexil_SHAr;
uniform vec4 vexil_SHAg;
uniform vec4 vexil_SHAb;
uniform vec4 vexil_SHBr;
uniform vec4 vexil_SHBg;
uniform vec4 vexil_SHBb;
uniform vec4 vexil_SHC;
uniform vec4 vexil_4LightPosX0;
uniform vec4 vexil_4LightPosY0;
uniform vec4 vexil_4LightPosZ0;
uniform vec4 vexil_4LightAtten0;
uniform vec4 vexil_LightColor0;
uniform vec4 vexil_LightColor1;
uniform vec4 vexil_LightColor2;
uniform vec4 vexil_LightColor3;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  xlv_TEXCOORD1 = n;
  vec4 n4 = vec4(n, 1.0);
  vec3 sh = vec3(dot(vexil_SHAr, n4), dot(vexil_SHAg, n4), dot(vexil_SHAb, n4));
  vec4 b = n.xyzz * n.yzzx;
  sh += vec3(dot(vexil_SHBr, b), dot(vexil_SHBg, b), dot(vexil_SHBb, b));
  sh += vexil_SHC.rgb * (n.x * n.x - n.y * n.y);
  vec3 p = (_Object2World * _glesVertex).xyz;
  vec4 dx = vexil_4LightPosX0 - p.x;
  vec4 dy = vexil_4LightPosY0 - p.y;
  vec4 dz = vexil_4LightPosZ0 - p.z;
  vec4 lengthSq = max(dx * dx + dy * dy + dz * dz, vec4(0.000001));
  vec4 ndotl = max(vec4(0.0), (dx * n.x + dy * n.y + dz * n.z) * inversesqrt(lengthSq));
  vec4 diff = ndotl / (1.0 + lengthSq * vexil_4LightAtten0);
  sh += vexil_LightColor0.rgb * diff.x + vexil_LightColor1.rgb * diff.y + vexil_LightColor2.rgb * diff.z +
        vexil_LightColor3.rgb * diff.w;
  xlv_TEXCOORD2 = sh;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  float ndotl = max(0.0, dot(normalize(xlv_TEXCOORD1), _WorldSpaceLightPos0.xyz));
  vec3 c = albedo.rgb * _LightColor0.rgb * (ndotl * 2.0) + albedo.rgb * xlv_TEXCOORD2;
  gl_FragColor = vec4(c, albedo.a);
}
#endif
" }
SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _MainTex_ST;
uniform vec4 vexil_SHAr;
uniform vec4 vexil_SHAg;
uniform vec4 vexil_SHAb;
uniform vec4 vexil_SHBr;
uniform vec4 vexil_SHBg;
uniform vec4 vexil_SHBb;
uniform vec4 vexil_SHC;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  xlv_TEXCOORD1 = n;
  vec4 n4 = vec4(n, 1.0);
  vec3 sh = vec3(dot(vexil_SHAr, n4), dot(vexil_SHAg, n4), dot(vexil_SHAb, n4));
  vec4 b = n.xyzz * n.yzzx;
  sh += vec3(dot(vexil_SHBr, b), dot(vexil_SHBg, b), dot(vexil_SHBb, b));
  sh += vexil_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_TEXCOORD2 = sh;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  float ndotl = max(0.0, dot(normalize(xlv_TEXCOORD1), _WorldSpaceLightPos0.xyz));
  vec3 c = albedo.rgb * _LightColor0.rgb * (ndotl * 2.0) + albedo.rgb * xlv_TEXCOORD2;
  gl_FragColor = vec4(c, albedo.a);
}
#endif
" }
SubProgram "gles " { Keywords { "VERTEXLIGHT_ON" "SHADOWS_DEPTH" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _MainTex_ST;
uniform mat4 _World2Shadow;
uniform vec4 vexil_SHAr;
uniform vec4 vexil_SHAg;
uniform vec4 vexil_SHAb;
uniform vec4 vexil_SHBr;
uniform vec4 vexil_SHBg;
uniform vec4 vexil_SHBb;
uniform vec4 vexil_SHC;
uniform vec4 vexil_4LightPosX0;
uniform vec4 vexil_4LightPosY0;
uniform vec4 vexil_4LightPosZ0;
uniform vec4 vexil_4LightAtten0;
uniform vec4 vexil_LightColor0;
uniform vec4 vexil_LightColor1;
uniform vec4 vexil_LightColor2;
uniform vec4 vexil_LightColor3;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
varying vec4 xlv_TEXCOORD3;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  xlv_TEXCOORD1 = n;
  vec4 n4 = vec4(n, 1.0);
  vec3 sh = vec3(dot(vexil_SHAr, n4), dot(vexil_SHAg, n4), dot(vexil_SHAb, n4));
  vec4 b = n.xyzz * n.yzzx;
  sh += vec3(dot(vexil_SHBr, b), dot(vexil_SHBg, b), dot(vexil_SHBb, b));
  sh += vexil_SHC.rgb * (n.x * n.x - n.y * n.y);
  vec3 p = (_Object2World * _glesVertex).xyz;
  vec4 dx = vexil_4LightPosX0 - p.x;
  vec4 dy = vexil_4LightPosY0 - p.y;
  vec4 dz = vexil_4LightPosZ0 - p.z;
  vec4 lengthSq = max(dx * dx + dy * dy + dz * dz, vec4(0.000001));
  vec4 ndotl = max(vec4(0.0), (dx * n.x + dy * n.y + dz * n.z) * inversesqrt(lengthSq));
  vec4 diff = ndotl / (1.0 + lengthSq * vexil_4LightAtten0);
  sh += vexil_LightColor0.rgb * diff.x + vexil_LightColor1.rgb * diff.y + vexil_LightColor2.rgb * diff.z +
        vexil_LightColor3.rgb * diff.w;
  xlv_TEXCOORD2 = sh;
  xlv_TEXCOORD3 = _World2Shadow * (_Object2World * _glesVertex);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _LightShadowData;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
varying vec4 xlv_TEXCOORD3;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  float ndotl = max(0.0, dot(normalize(xlv_TEXCOORD1), _WorldSpaceLightPos0.xyz));
  float shadow = texture2D(_ShadowMapTexture, xlv_TEXCOORD3.xy).r < xlv_TEXCOORD3.z ? _LightShadowData.x : 1.0;
  vec3 c = albedo.rgb * _LightColor0.rgb * (ndotl * shadow * 2.0) + albedo.rgb * xlv_TEXCOORD2;
  gl_FragColor = vec4(c, albedo.a);
}
#endif
" }
SubProgram "gles " { Keywords { "SHADOWS_DEPTH" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _MainTex_ST;
uniform mat4 _World2Shadow;
uniform vec4 vexil_SHAr;
uniform vec4 vexil_SHAg;
uniform vec4 vexil_SHAb;
uniform vec4 vexil_SHBr;
uniform vec4 vexil_SHBg;
uniform vec4 vexil_SHBb;
uniform vec4 vexil_SHC;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
varying vec4 xlv_TEXCOORD3;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  xlv_TEXCOORD1 = n;
  vec4 n4 = vec4(n, 1.0);
  vec3 sh = vec3(dot(vexil_SHAr, n4), dot(vexil_SHAg, n4), dot(vexil_SHAb, n4));
  vec4 b = n.xyzz * n.yzzx;
  sh += vec3(dot(vexil_SHBr, b), dot(vexil_SHBg, b), dot(vexil_SHBb, b));
  sh += vexil_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_TEXCOORD2 = sh;
  xlv_TEXCOORD3 = _World2Shadow * (_Object2World * _glesVertex);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _LightShadowData;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
varying vec4 xlv_TEXCOORD3;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  float ndotl = max(0.0, dot(normalize(xlv_TEXCOORD1), _WorldSpaceLightPos0.xyz));
  float shadow = texture2D(_ShadowMapTexture, xlv_TEXCOORD3.xy).r < xlv_TEXCOORD3.z ? _LightShadowData.x : 1.0;
  vec3 c = albedo.rgb * _LightColor0.rgb * (ndotl * shadow * 2.0) + albedo.rgb * xlv_TEXCOORD2;
  gl_FragColor = vec4(c, albedo.a);
}
#endif
" }
		}
	}

	// One more pixel light, added: its falloff from the attenuation texture (and its cone for a spot light); a
	// shadowed spot light reads its depth map, a shadowed point light its distance cube.
	Pass {
		Name "FORWARD"
		Tags { "LightMode"="ForwardAdd" }
		ZWrite Off Blend One One Fog { Color (0,0,0,0) }
		Program "vp" {
SubProgram "gles " { Keywords { "POINT" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _LightMatrix0;
uniform vec4 _MainTex_ST;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
varying vec3 xlv_TEXCOORD3;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  vec4 p = _Object2World * _glesVertex;
  xlv_TEXCOORD2 = p.xyz;
  xlv_TEXCOORD3 = (_LightMatrix0 * p).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _LightTexture0;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
varying vec3 xlv_TEXCOORD3;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_TEXCOORD2);
  float ndotl = max(0.0, dot(normalize(xlv_TEXCOORD1), toLight));
  float d = dot(xlv_TEXCOORD3, xlv_TEXCOORD3);
  float atten = texture2D(_LightTexture0, vec2(d, d)).a;
  gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
" }
SubProgram "gles " { Keywords { "SPOT" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _LightMatrix0;
uniform vec4 _MainTex_ST;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
varying vec4 xlv_TEXCOORD3;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  vec4 p = _Object2World * _glesVertex;
  xlv_TEXCOORD2 = p.xyz;
  xlv_TEXCOORD3 = _LightMatrix0 * p;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
varying vec4 xlv_TEXCOORD3;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_TEXCOORD2);
  float ndotl = max(0.0, dot(normalize(xlv_TEXCOORD1), toLight));
  vec4 c = xlv_TEXCOORD3;
  float d = dot(c.xyz, c.xyz);
  float cone = c.z > 0.0 ? texture2D(_LightTexture0, c.xy / c.w + 0.5).a : 0.0;
  float atten = cone * texture2D(_LightTextureB0, vec2(d, d)).a;
  gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * 2.0), 0.0);
}
#endif
" }
SubProgram "gles " { Keywords { "SPOT" "SHADOWS_DEPTH" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _LightMatrix0;
uniform mat4 _World2Shadow;
uniform vec4 _MainTex_ST;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
varying vec4 xlv_TEXCOORD3;
varying vec4 xlv_TEXCOORD4;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  vec4 p = _Object2World * _glesVertex;
  xlv_TEXCOORD2 = p.xyz;
  xlv_TEXCOORD3 = _LightMatrix0 * p;
  xlv_TEXCOORD4 = _World2Shadow * p;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _LightTexture0;
uniform sampler2D _LightTextureB0;
uniform sampler2D _ShadowMapTexture;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform vec4 _LightShadowData;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
varying vec4 xlv_TEXCOORD3;
varying vec4 xlv_TEXCOORD4;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_TEXCOORD2);
  float ndotl = max(0.0, dot(normalize(xlv_TEXCOORD1), toLight));
  vec4 c = xlv_TEXCOORD3;
  float d = dot(c.xyz, c.xyz);
  float cone = c.z > 0.0 ? texture2D(_LightTexture0, c.xy / c.w + 0.5).a : 0.0;
  float atten = cone * texture2D(_LightTextureB0, vec2(d, d)).a;
  vec3 s = xlv_TEXCOORD4.xyz / xlv_TEXCOORD4.w;
  float shadow = texture2D(_ShadowMapTexture, s.xy).r < s.z ? _LightShadowData.x : 1.0;
  gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * shadow * 2.0), 0.0);
}
#endif
" }
SubProgram "gles " { Keywords { "POINT" "SHADOWS_CUBE" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform mat4 _LightMatrix0;
uniform vec4 _MainTex_ST;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
varying vec3 xlv_TEXCOORD3;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  vec4 p = _Object2World * _glesVertex;
  xlv_TEXCOORD2 = p.xyz;
  xlv_TEXCOORD3 = (_LightMatrix0 * p).xyz;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _LightTexture0;
uniform samplerCube _ShadowMapTexture;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
uniform vec4 _LightPositionRange;
uniform vec4 _LightShadowData;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
varying vec3 xlv_TEXCOORD3;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  vec3 toLight = normalize(_WorldSpaceLightPos0.xyz - xlv_TEXCOORD2);
  float ndotl = max(0.0, dot(normalize(xlv_TEXCOORD1), toLight));
  float d = dot(xlv_TEXCOORD3, xlv_TEXCOORD3);
  float atten = texture2D(_LightTexture0, vec2(d, d)).a;
  // The distance to the light over its range, stored in the cube in four 8-bit steps; a small margin against
  // the surface shadowing itself.
  vec3 fromLight = xlv_TEXCOORD2 - _LightPositionRange.xyz;
  float stored = dot(textureCube(_ShadowMapTexture, fromLight), vec4(1.0, 1.0 / 255.0, 1.0 / 65025.0, 1.0 / 16581375.0));
  float shadow = stored < length(fromLight) * _LightPositionRange.w * 0.97 ? _LightShadowData.x : 1.0;
  gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * atten * shadow * 2.0), 0.0);
}
#endif
" }
SubProgram "gles " { Keywords { "DIRECTIONAL" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _MainTex_ST;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
uniform vec4 _WorldSpaceLightPos0;
uniform vec4 _LightColor0;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_TEXCOORD1;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  float ndotl = max(0.0, dot(normalize(xlv_TEXCOORD1), _WorldSpaceLightPos0.xyz));
  gl_FragColor = vec4(albedo.rgb * _LightColor0.rgb * (ndotl * 2.0), 0.0);
}
#endif
" }
		}
	}

	// The vertex-lit path: up to four device lights per vertex, doubled, over the device ambient (half the scene's).
	Pass {
		Tags { "LightMode"="Vertex" }
		Program "vp" {
SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 glstate_matrix_modelview0;
uniform mat4 glstate_matrix_invtrans_modelview0;
uniform vec4 _MainTex_ST;
uniform vec4 glstate_lightmodel_ambient;
uniform vec4 vexil_LightColor0;
uniform vec4 vexil_LightColor1;
uniform vec4 vexil_LightColor2;
uniform vec4 vexil_LightColor3;
uniform vec4 vexil_LightPosition0;
uniform vec4 vexil_LightPosition1;
uniform vec4 vexil_LightPosition2;
uniform vec4 vexil_LightPosition3;
uniform vec4 vexil_LightAtten0;
uniform vec4 vexil_LightAtten1;
uniform vec4 vexil_LightAtten2;
uniform vec4 vexil_LightAtten3;
uniform vec4 vexil_SpotDirection0;
uniform vec4 vexil_SpotDirection1;
uniform vec4 vexil_SpotDirection2;
uniform vec4 vexil_SpotDirection3;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_COLOR;
vec3 shadeLight(vec3 viewPos, vec3 viewN, vec4 position, vec4 atten, vec4 spot, vec4 color) {
  vec3 toLight = position.xyz - viewPos * position.w;
  float lengthSq = max(dot(toLight, toLight), 0.000001);
  vec3 dir = toLight * inversesqrt(lengthSq);
  float a = 1.0 / (1.0 + lengthSq * atten.z);
  if (position.w != 0.0 && lengthSq > atten.w)
    a = 0.0;
  a *= clamp((max(0.0, dot(dir, spot.xyz)) - atten.x) * atten.y, 0.0, 1.0);
  return color.rgb * (max(0.0, dot(viewN, dir)) * a);
}
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  vec3 viewPos = (glstate_matrix_modelview0 * _glesVertex).xyz;
  vec3 viewN = normalize((glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz);
  vec3 lights = shadeLight(viewPos, viewN, vexil_LightPosition0, vexil_LightAtten0, vexil_SpotDirection0, vexil_LightColor0);
  lights += shadeLight(viewPos, viewN, vexil_LightPosition1, vexil_LightAtten1, vexil_SpotDirection1, vexil_LightColor1);
  lights += shadeLight(viewPos, viewN, vexil_LightPosition2, vexil_LightAtten2, vexil_SpotDirection2, vexil_LightColor2);
  lights += shadeLight(viewPos, viewN, vexil_LightPosition3, vexil_LightAtten3, vexil_SpotDirection3, vexil_LightColor3);
  xlv_COLOR = (glstate_lightmodel_ambient.rgb + lights) * 2.0;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform vec4 _Color;
varying vec2 xlv_TEXCOORD0;
varying vec3 xlv_COLOR;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  gl_FragColor = vec4(albedo.rgb * xlv_COLOR, albedo.a);
}
#endif
" }
		}
	}

	// The vertex-lit path for lightmapped objects: the lightmap, doubled.
	Pass {
		Tags { "LightMode"="VertexLM" }
		Program "vp" {
SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec4 _glesMultiTexCoord0;
attribute vec4 _glesMultiTexCoord1;
uniform mat4 glstate_matrix_mvp;
uniform vec4 _MainTex_ST;
uniform vec4 vexil_LightmapST;
varying vec2 xlv_TEXCOORD0;
varying vec2 xlv_TEXCOORD1;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = _glesMultiTexCoord1.xy * vexil_LightmapST.xy + vexil_LightmapST.zw;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D vexil_Lightmap;
uniform vec4 _Color;
varying vec2 xlv_TEXCOORD0;
varying vec2 xlv_TEXCOORD1;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  gl_FragColor = vec4(albedo.rgb * texture2D(vexil_Lightmap, xlv_TEXCOORD1).rgb * 2.0, albedo.a);
}
#endif
" }
		}
	}

	// The light pre-pass: the base pass leaves the view-space normal (red, green) and the linear depth (blue and
	// alpha, 0 at the camera, 1 at the far plane) in the normals buffer.
	Pass {
		Name "PREPASS"
		Tags { "LightMode"="PrePassBase" }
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
varying vec4 xlv_TEXCOORD0;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0.xyz = (glstate_matrix_invtrans_modelview0 * vec4(_glesNormal, 0.0)).xyz;
  xlv_TEXCOORD0.w = -(glstate_matrix_modelview0 * _glesVertex).z * _ProjectionParams.w;
}
#endif
#ifdef FRAGMENT
varying vec4 xlv_TEXCOORD0;
void main() {
  vec3 n = normalize(xlv_TEXCOORD0.xyz);
  vec2 depth = fract(vec2(1.0, 255.0) * clamp(xlv_TEXCOORD0.w, 0.0, 0.999));
  depth.x -= depth.y / 255.0;
  gl_FragColor = vec4(n.xy * 0.5 + 0.5, depth);
}
#endif
" }
		}
	}

	// The light pre-pass's final pass: the albedo lit by the light buffer (exp2(-light) in LDR, the light itself
	// with HDR_LIGHT_PREPASS_ON) and by the ambient of the object's spherical harmonics.
	Pass {
		Name "PREPASS"
		Tags { "LightMode"="PrePassFinal" }
		ZWrite Off
		Program "vp" {
SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _MainTex_ST;
uniform vec4 vexil_SHAr;
uniform vec4 vexil_SHAg;
uniform vec4 vexil_SHAb;
uniform vec4 vexil_SHBr;
uniform vec4 vexil_SHBg;
uniform vec4 vexil_SHBb;
uniform vec4 vexil_SHC;
varying vec2 xlv_TEXCOORD0;
varying vec4 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = gl_Position;
  vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  vec4 n4 = vec4(n, 1.0);
  vec3 sh = vec3(dot(vexil_SHAr, n4), dot(vexil_SHAg, n4), dot(vexil_SHAb, n4));
  vec4 b = n.xyzz * n.yzzx;
  sh += vec3(dot(vexil_SHBr, b), dot(vexil_SHBg, b), dot(vexil_SHBb, b));
  sh += vexil_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_TEXCOORD2 = sh;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _LightBuffer;
uniform vec4 _Color;
varying vec2 xlv_TEXCOORD0;
varying vec4 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  vec3 light = -log2(texture2D(_LightBuffer, xlv_TEXCOORD1.xy / xlv_TEXCOORD1.w * 0.5 + 0.5).rgb);
  gl_FragColor = vec4(albedo.rgb * (light + xlv_TEXCOORD2), albedo.a);
}
#endif
" }
SubProgram "gles " { Keywords { "HDR_LIGHT_PREPASS_ON" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
attribute vec3 _glesNormal;
attribute vec4 _glesMultiTexCoord0;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _MainTex_ST;
uniform vec4 vexil_SHAr;
uniform vec4 vexil_SHAg;
uniform vec4 vexil_SHAb;
uniform vec4 vexil_SHBr;
uniform vec4 vexil_SHBg;
uniform vec4 vexil_SHBb;
uniform vec4 vexil_SHC;
varying vec2 xlv_TEXCOORD0;
varying vec4 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = _glesMultiTexCoord0.xy * _MainTex_ST.xy + _MainTex_ST.zw;
  xlv_TEXCOORD1 = gl_Position;
  vec3 n = normalize((_Object2World * vec4(_glesNormal, 0.0)).xyz);
  vec4 n4 = vec4(n, 1.0);
  vec3 sh = vec3(dot(vexil_SHAr, n4), dot(vexil_SHAg, n4), dot(vexil_SHAb, n4));
  vec4 b = n.xyzz * n.yzzx;
  sh += vec3(dot(vexil_SHBr, b), dot(vexil_SHBg, b), dot(vexil_SHBb, b));
  sh += vexil_SHC.rgb * (n.x * n.x - n.y * n.y);
  xlv_TEXCOORD2 = sh;
}
#endif
#ifdef FRAGMENT
uniform sampler2D _MainTex;
uniform sampler2D _LightBuffer;
uniform vec4 _Color;
varying vec2 xlv_TEXCOORD0;
varying vec4 xlv_TEXCOORD1;
varying vec3 xlv_TEXCOORD2;
void main() {
  vec4 albedo = texture2D(_MainTex, xlv_TEXCOORD0) * _Color;
  vec3 light = texture2D(_LightBuffer, xlv_TEXCOORD1.xy / xlv_TEXCOORD1.w * 0.5 + 0.5).rgb;
  gl_FragColor = vec4(albedo.rgb * (light + xlv_TEXCOORD2), albedo.a);
}
#endif
" }
		}
	}

	// Depth seen from the light, for its shadow map; pushed away from the light by the shadow bias. For a point
	// light's cube: the distance to the light over its range.
	Pass {
		Name "SHADOWCASTER"
		Tags { "LightMode"="ShadowCaster" }
		Fog { Mode Off }
		ZWrite On ZTest LEqual Cull Off
		Program "vp" {
SubProgram "gles " { Keywords { "SHADOWS_CUBE" } "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform mat4 _Object2World;
uniform vec4 _LightPositionRange;
varying vec3 xlv_TEXCOORD0;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  xlv_TEXCOORD0 = ((_Object2World * _glesVertex).xyz - _LightPositionRange.xyz) * _LightPositionRange.w;
}
#endif
#ifdef FRAGMENT
varying vec3 xlv_TEXCOORD0;
void main() {
  float d = min(length(xlv_TEXCOORD0), 0.999);
  vec4 enc = fract(d * vec4(1.0, 255.0, 65025.0, 16581375.0));
  gl_FragColor = enc - enc.yzww * vec4(1.0 / 255.0, 1.0 / 255.0, 1.0 / 255.0, 0.0);
}
#endif
" }
SubProgram "gles " { "!!GLES
#ifdef VERTEX
attribute vec4 _glesVertex;
uniform mat4 glstate_matrix_mvp;
uniform vec4 vexil_LightShadowBias;
void main() {
  gl_Position = glstate_matrix_mvp * _glesVertex;
  gl_Position.z += vexil_LightShadowBias.x * gl_Position.w;
}
#endif
#ifdef FRAGMENT
void main() {
  gl_FragColor = vec4(0.0);
}
#endif
" }
		}
	}
}
}
