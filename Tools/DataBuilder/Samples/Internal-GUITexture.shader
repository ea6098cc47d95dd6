Shader "Hidden/Internal-GUITexture" {
	Properties {
		_MainTex ("Texture", 2D) = "white" {}
	}
	SubShader {
		Tags { "ForceSupported"="True" }
		Lighting Off Cull Off ZWrite Off ZTest Always Fog { Mode Off }
		Blend SrcAlpha OneMinusSrcAlpha
		Pass {
			BindChannels {
				Bind "Vertex", vertex
				Bind "Color", color
				Bind "TexCoord", texcoord
			}
			// The texture times twice the vertex colour, so a tint of 0.5 shows the texture as it is.
			SetTexture [_MainTex] { combine texture * primary double, texture * primary double }
		}
	}
}
