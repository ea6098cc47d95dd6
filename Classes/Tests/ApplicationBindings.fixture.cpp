void Register_VexilEngine_WWW_get_bytes()
{
    ScriptingAddInternalCall("VexilEngine.WWW::get_bytes", nullptr);
}

void Register_VexilEngine_Application_get_isPlaying()
{
    ScriptingAddInternalCall("VexilEngine.Application::get_isPlaying", nullptr);
}

void Register_VexilEngine_iPhoneKeyboard_Open()
{
    ScriptingAddInternalCall("VexilEngine.iPhoneKeyboard::Open", nullptr);
}

void Register_VexilEngine_Animation_Play()
{
    ScriptingAddInternalCall("VexilEngine.Animation::Play", nullptr);
}
