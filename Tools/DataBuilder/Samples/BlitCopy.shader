Shader "Hidden/BlitCopy" {
  Properties { _MainTex ("Base", 2D) = "white" {} }
  SubShader {
    Pass {
      Cull Off ZWrite Off ZTest Always
      SetTexture [_MainTex] { combine texture }
    }
  }
}
