static void Animation_CUSTOM_Stop(void*) {}
static void AnimationClip_CUSTOM_get_length(void*) {}

void Register_VexilEngine_Animation_Stop()
{
    ScriptingAddInternalCall("VexilEngine.Animation::Stop", (const void*)&Animation_CUSTOM_Stop);
}

void Register_VexilEngine_AnimationClip_get_length()
{
    ScriptingAddInternalCall("VexilEngine.AnimationClip::get_length", (const void*)&AnimationClip_CUSTOM_get_length);
}
