using System.Collections.Generic;
using Krel.Common.O.Response;

namespace GameEngineTests
{
    // A CommManager whose callback operations record what they receive, with the frame they ran in.
    public class RecordingComm : CommManager
    {
        public sealed class Call
        {
            public string Name;
            public CommResult Result;
            public object Value;
            public int Frame;
            public int LogLines;
        }

        public readonly List<Call> Calls = new List<Call>();
        public int Frame;
        public System.Func<int> LogLines = () => 0;

        void Record(string name, CommResult result, object value)
        {
            Calls.Add(new Call { Name = name, Result = result, Value = value, Frame = Frame, LogLines = LogLines() });
        }

        public override void OnLogin(CommResult result, LoginResponse response) { Record("OnLogin", result, response); }
        public override void OnGetServiceState(CommResult result, GetServiceStateResponse response) { Record("OnGetServiceState", result, response); }
        public override void OnRegistPlayerIDNameA(CommResult result, RegistPlayerIDNameResponse response) { Record("OnRegistPlayerIDNameA", result, response); }
        public override void OnRegistPlayerIDNameB(CommResult result, RegistPlayerIDNameResponse response) { Record("OnRegistPlayerIDNameB", result, response); }
        public override void OnEvolutionChip(CommResult result, EvolutionChipResponse response) { Record("OnEvolutionChip", result, response); }
        public override void OnForwardQoDataAlt(CommResult result, ForwardQoDataResponse response) { Record("OnForwardQoDataAlt", result, response); }
        public override void OnGetShipList(CommResult result, GetShipListResponse response) { Record("OnGetShipList", result, response); }
        public override void OnGetPassPhrase(CommResult result, GetPassPhraseResponse response) { Record("OnGetPassPhrase", result, response); }
        public override void OnLogout(CommResult result, LogoutResponse response) { Record("OnLogout", result, response); }
        public override void OnChangeMobilePalette(CommResult result, ChangeMobilePaletteResponse response) { Record("OnChangeMobilePalette", result, response); }
        public override void OnGetNumber(CommResult result, int number) { Record("OnGetNumber", result, number); }
        public override void OnGetText(CommResult result, string text) { Record("OnGetText", result, text); }
        public override void OnGetBytes(CommResult result, byte[] bytes) { Record("OnGetBytes", result, bytes); }
        public override void OnDownloadFigureData(CommResult result, byte[] bytes) { Record("OnDownloadFigureData", result, bytes); }
        public override void OnDownloadSystemFile(CommResult result, byte[] bytes) { Record("OnDownloadSystemFile", result, bytes); }
        public override void OnDownloadCharacterSettings(CommResult result, byte[] bytes) { Record("OnDownloadCharacterSettings", result, bytes); }
        public override void OnDeviceDiscerment(CommResult result, DeviceDiscermentResponse response) { Record("OnDeviceDiscerment", result, response); }
        public override void OnQoLogin(CommResult result, QoLoginResponse response) { Record("OnQoLogin", result, response); }
        public override void OnCreateQoID(CommResult result, CreateQoIDResponse response) { Record("OnCreateQoID", result, response); }
        public override void OnAddQoChara(CommResult result, AddQoCharaResponse response) { Record("OnAddQoChara", result, response); }
        public override void OnMainCharaInitSet(CommResult result, MainCharaInitSetResponse response) { Record("OnMainCharaInitSet", result, response); }
        public override void OnGetCharaList(CommResult result, GetCharaListResponse response) { Record("OnGetCharaList", result, response); }
        public override void OnGetCharaInfo(CommResult result, GetCharaInfoResponse response) { Record("OnGetCharaInfo", result, response); }
        public override void OnGetQoCharaInfo(CommResult result, GetQoCharaInfoResponse response) { Record("OnGetQoCharaInfo", result, response); }
        public override void OnSetPassPhrase(CommResult result, SetPassPhraseResponse response) { Record("OnSetPassPhrase", result, response); }
        public override void OnSendPassPhrase(CommResult result, SendPassPhraseResponse response) { Record("OnSendPassPhrase", result, response); }
        public override void OnPostUntyped(CommResult result, string text) { Record("OnPostUntyped", result, text); }
    }
}
