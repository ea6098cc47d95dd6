#!/usr/bin/env python3
"""Writes the data builder's description of the stand-in title level: a bundle whose main asset is the title
scene's root with its panels, named buttons, motion animators (two zero-length motions each), the "OfferWall" object
and the push notifier. Every name comes from the game's constants class (Managed/Game/Title/TitleNames.cs), so the
level and the code cannot disagree.

With --run it describes the title run's data folder instead: the global managers and the boot level (mainData,
whose TitleRunBoot script starts the run), the title level (the same root, with a UI root holding the dialog manager),
and the stand-in character-creation and lobby levels with their test scripts (Tools/TitleRun, not shipped).

    make_title_level.py [--run] <TitleNames.cs> <description out>"""
import os
import re
import sys


def read_names(path):
    names = {}
    with open(path, encoding="utf-8") as f:
        text = f.read()
    for match in re.finditer(r'public const string (\w+) = "([^"]*)";', text):
        names[match.group(1)] = match.group(2)
    # Names the title takes from the scene base class (Core/Scene.cs).
    scene_names = None
    for match in re.finditer(r'public const string (\w+) = Scene\.(\w+);', text):
        if scene_names is None:
            scene_names = read_names(os.path.join(os.path.dirname(path), "..", "Core", "Scene.cs"))
        if match.group(2) in scene_names:
            names[match.group(1)] = scene_names[match.group(2)]
    return names


GAME_ASSEMBLY = "Assembly-CSharp.dll"
RUN_ASSEMBLY = "TitleRun.dll"
# The assemblies the run's player loads: the engine's module first; the second entry is never loaded.
RUN_ASSEMBLIES = ["VexilEngine.dll", "", "Assembly-CSharp-firstpass.dll", "CommDLL.dll", "protobuf-net.dll",
                  "ContentsSerializer.dll", "ProtoBuffSerializer.dll", GAME_ASSEMBLY, RUN_ASSEMBLY]


class Level:
    def __init__(self, first_id=2):
        self.lines = []
        # In a bundle, object 1 is the bundle's own record, which the loader looks for first.
        self.next_id = first_id
        self.scripts = {}

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def script(self, name, assembly=GAME_ASSEMBLY):
        if name not in self.scripts:
            self.scripts[name] = assembly
        return name

    def game_object(self, name, parent=None, active=True, behaviours=()):
        """A game object with its transform; behaviours are (script, fields text) pairs. Returns (object, transform,
        [behaviour ids])."""
        go, tr = self.new_id(), self.new_id()
        ids = [self.new_id() for _ in behaviours]
        components = ["[4, ref(%d)]" % tr] + ["[114, ref(%d)]" % b for b in ids]
        self.lines.append('object %d "GameObject"' % go)
        self.lines.append("  m_Component: [%s]" % ", ".join(components))
        self.lines.append('  m_Name: "%s"' % name)
        self.lines.append("  m_IsActive: %d" % (1 if active else 0))
        self.lines.append('object %d "Transform"' % tr)
        self.lines.append("  m_GameObject: ref(%d)" % go)
        if parent is not None:
            self.lines.append("  m_Father: ref(%d)" % parent[1])
            parent[3].append(tr)
        node = [go, tr, ids, []]
        for behaviour, bid in zip(behaviours, ids):
            script, fields = behaviour[0], behaviour[1]
            assembly = behaviour[2] if len(behaviour) > 2 else GAME_ASSEMBLY
            self.lines.append('object %d "MonoBehaviour"' % bid)
            self.lines.append("  m_GameObject: ref(%d)" % go)
            self.lines.append("  m_Enabled: 1")
            self.lines.append("  m_Script: @%s@" % self.script(script, assembly))
            for line in fields:
                self.lines.append("  " + line)
        return node

    def finish(self, root):
        # Children lists go after their transforms were made; scripts get their ids last.
        text = "\n".join(self.lines)
        script_ids = {}
        extra = []
        for name, assembly in self.scripts.items():
            sid = self.new_id()
            script_ids[name] = sid
            extra += ['object %d "MonoScript"' % sid, '  m_Name: "%s"' % name, '  m_ClassName: "%s"' % name,
                      '  m_AssemblyName: "%s"' % assembly]
        for name, sid in script_ids.items():
            text = text.replace("@%s@" % name, "ref(%d)" % sid)
        return text, extra


def with_children(text, children):
    """Each transform of the text lists its children."""
    out = []
    for line in text.split("\n"):
        out.append(line)
        match = re.match(r'object (\d+) "Transform"', line)
        if match:
            tid = int(match.group(1))
            kids = next((n[3] for n in children if n[1] == tid), [])
            if kids:
                out.append("  m_Children: [%s]" % ", ".join("ref(%d)" % k for k in kids))
    return out


def build(names, run=False):
    level = Level(2 if not run else 1)
    panels = {}
    children = []

    def node(name, parent, active=True, behaviours=()):
        n = level.game_object(name, parent, active, behaviours)
        children.append(n)
        return n

    def panel(name, parent, active=False):
        n = node(name, parent, active, [("MotionAnimator", ["entries: [{motionId: 0}, {motionId: 0}]"])])
        panels[name] = n
        return n

    # The root's behaviour is written once its references are known: reserve the objects first.
    root = level.game_object(names["SceneObject"], None, True, [("TitleScene", ["@TITLE_FIELDS@"])])
    children.append(root)
    node(names["Background"], root)
    menu = panel(names["MenuRoot"], root)
    logo = panel(names["SubMenuRoot"], root)
    third = node(names["ThirdObject"], root)
    shared = node(names["SharedObject"], root)
    node(names["VersionLabel"], root)
    prompt = node(names["TouchPrompt"], logo, active=False)
    node(names["StartArea"], logo)
    node(names["CacheButton"], logo)
    first = panel(names["FirstGroup"], menu)
    paged = node(names["PagedDialog"], first)
    window = node("Window", paged)
    node(names["WindowButton"], window)
    second = panel(names["SecondGroup"], menu)
    choice = panel(names["ChoicePanel"], menu)
    button_a = node(names["ChoiceNewPlayer"], choice)
    button_b = node(names["ChoiceLogin"], choice)
    for key in ("ChoiceDecoration", "SharedGroupA", "SharedGroupB", "SharedDecoration"):
        panel(names[key], menu)
    node(names["TransferButton"], second)
    ret = panel(names["ReturnPanel"], menu)
    for key in ("ReturnConfirm", "ReturnDecline", "ReturnBack"):
        node(names[key], ret)
    background = panel(names["MenuBackground"], menu)
    single = panel(names["MenuPanel"], menu)
    left = panel(names["MenuPanelLeft"], menu)
    right = panel(names["MenuPanelRight"], menu)
    for key, holder in (("MenuStart", left), ("MenuBack", left), ("MenuOptions", right)):
        node(names[key], holder)
    node(names["OfferWall"], root, True, [("OfferWallHandler", [])])
    node("PushNotifier", root, True, [("PushNotifier", [])])
    ui_root = node("UI", root, True, [("TouchDispatcher", []), ("DialogManager", [])]) if run else None

    ref = lambda n: "ref(%d)" % n[0]
    ui = ", ".join([
        "firstGroup: %s" % ref(first), "secondGroup: %s" % ref(second), "choicePanel: %s" % ref(choice),
        "choiceDecoration: %s" % ref(panels[names["ChoiceDecoration"]]),
        "sharedGroupA: %s" % ref(panels[names["SharedGroupA"]]),
        "sharedGroupB: %s" % ref(panels[names["SharedGroupB"]]),
        "sharedDecoration: %s" % ref(panels[names["SharedDecoration"]]), "returnPanel: %s" % ref(ret),
        "menuBackground: %s" % ref(background), "menuPanel: %s" % ref(single),
        "menuPanels: [%s, %s]" % (ref(left), ref(right)), "choiceButtonA: %s" % ref(button_a),
        "choiceButtonB: %s" % ref(button_b)])
    fields = ["menuRoot: %s" % ref(menu), "subMenuRoot: %s" % ref(logo), "thirdObject: %s" % ref(third),
              "sharedObject: %s" % ref(shared), "ui: {%s}" % ui,
              "intro: {motions: [ref(%d)], touchPrompt: %s, phase: 1}" % (logo[2][0], ref(prompt))]
    if ui_root is not None:
        fields.append("uiRoot: %s" % ref(ui_root))
    text, scripts = level.finish(root)
    text = text.replace("  @TITLE_FIELDS@", "\n".join("  " + f for f in fields))
    out = with_children(text, children)
    out += scripts
    if run:
        return out
    count = level.next_id - 2
    head = ['# The stand-in title level, written by Tools/TitleRun/make_title_level.py from TitleNames.cs.',
            'file "CAB-titlelevel"', 'object 1 "AssetBundle"', '  m_Name: "titlelevel"',
            "  m_PreloadTable: [%s]" % ", ".join("ref(%d)" % i for i in range(2, count + 2)),
            '  m_Container: [["assets/titlelevel.prefab", {preloadIndex: 0, preloadSize: %d, asset: ref(%d)}]]'
            % (count, root[0]),
            "  m_MainAsset: {preloadIndex: 0, preloadSize: %d, asset: ref(%d)}" % (count, root[0]),
            "  m_RuntimeCompatibility: 1"]
    return "\n".join(head + out + ['archive "titlelevel.vexil3d"', 'level "CAB-titlelevel"']) + "\n"


def one_object_level(name, script, fields):
    """A level of one root object with one script of the run's assembly."""
    level = Level(1)
    node = level.game_object(name, None, True, [(script, fields, RUN_ASSEMBLY)])
    text, scripts = level.finish(node)
    return with_children(text, [node]) + scripts


def build_run(names):
    """The title run's data folder: mainData (managers and the boot level) and the levels it names."""
    scenes = [names["BootScene"], names["TitleScene"], names["CharaCreateScene"], names["LobbyScene"]]
    head = ['# The title run\'s data, written by Tools/TitleRun/make_title_level.py from TitleNames.cs.',
            'file "mainData"',
            'object 1 "PlayerSettings"',
            '  companyName: "Vexil"',
            '  productName: "Vexil Title Run"',
            '  iPhoneBundleIdentifier: "org.vexil.titlerun"',
            'object 2 "InputManager" reset',
            'object 3 "BuildSettings"',
            '  levels: [%s]' % ", ".join('"Assets/Scenes/%s.unity"' % s for s in scenes),
            '  m_Version: "1.0.0"',
            'object 4 "GraphicsSettings"',
            'object 5 "QualitySettings" reset',
            'object 6 "TimeManager"',
            '  "Fixed Timestep": 0.02',
            '  "Maximum Allowed Timestep": 0.25',
            'object 7 "TagManager"',
            'object 8 "ResourceManager"',
            'object 9 "DelayedCallManager"',
            'object 10 "AudioManager"',
            'object 11 "PhysicsManager" reset',
            'object 12 "Physics2DSettings" reset',
            'object 13 "MonoManager"',
            '  m_AssemblyNames: [%s]' % ", ".join('"%s"' % a for a in RUN_ASSEMBLIES)]
    boot = Level(20)
    node = boot.game_object("TitleRunBoot", None, True, [("TitleRunBoot", [], RUN_ASSEMBLY)])
    text, scripts = boot.finish(node)
    out = head + with_children(text, [node]) + scripts
    out += ['file "level0"'] + build(names, run=True)
    out += ['file "level1"'] + one_object_level("CharaCreateStandIn", "CharaCreateStandIn", ["job: 0"])
    out += ['file "level2"'] + one_object_level("LobbyStandIn", "LobbyStandIn", [])
    return "\n".join(out) + "\n"


def main(argv):
    run = len(argv) == 4 and argv[1] == "--run"
    if run:
        argv = argv[:1] + argv[2:]
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    names = read_names(argv[1])
    text = build_run(names) if run else build(names)
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
