Shader "RenderFx/Skybox" {
	Properties {
		_FrontTex ("Front (+Z)", 2D) = "white" {}
		_BackTex ("Back (-Z)", 2D) = "white" {}
		_LeftTex ("Left (-X)", 2D) = "white" {}
		_RightTex ("Right (+X)", 2D) = "white" {}
		_UpTex ("Up (+Y)", 2D) = "white" {}
		_DownTex ("Down (-Y)", 2D) = "white" {}
	}
	// One pass per cube face, in the order the camera draws the faces: front, back, left, right, up, down.
	SubShader {
		Tags { "Queue"="Background" "RenderType"="Background" }
		Cull Off ZWrite Off Fog { Mode Off }
		Pass { SetTexture [_FrontTex] { combine texture } }
		Pass { SetTexture [_BackTex] { combine texture } }
		Pass { SetTexture [_LeftTex] { combine texture } }
		Pass { SetTexture [_RightTex] { combine texture } }
		Pass { SetTexture [_UpTex] { combine texture } }
		Pass { SetTexture [_DownTex] { combine texture } }
	}
}
