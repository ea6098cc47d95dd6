#!/usr/bin/env python3
"""Writes the data builder's description of the stand-in title level: a bundle whose main asset is the title
scene's root with its panels, named buttons, motion animators (two zero-length motions each), the "OfferWall" object
and the push notifier. Every name comes from the game's constants class (Managed/Game/Title/TitleNames.cs), so the
level and the code cannot disagree.

    make_title_level.py <TitleNames.cs> <description out>"""
import re
import sys


def read_names(path):
    names = {}
    with open(path, encoding="utf-8") as f:
        for match in re.finditer(r'public const string (\w+) = "([^"]*)";', f.read()):
            names[match.group(1)] = match.group(2)
    return names


class Level:
    def __init__(self):
        self.lines = []
        # Object 1 is the bundle's own record, which the loader looks for first.
        self.next_id = 2
        self.scripts = {}

    def new_id(self):
        self.next_id += 1
        return self.next_id - 1

    def script(self, name):
        if name not in self.scripts:
            self.scripts[name] = None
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
        for (script, fields), bid in zip(behaviours, ids):
            self.lines.append('object %d "MonoBehaviour"' % bid)
            self.lines.append("  m_GameObject: ref(%d)" % go)
            self.lines.append("  m_Enabled: 1")
            self.lines.append("  m_Script: @%s@" % self.script(script))
            for line in fields:
                self.lines.append("  " + line)
        return node

    def finish(self, root):
        # Children lists go after their transforms were made; scripts get their ids last.
        text = "\n".join(self.lines)
        script_ids = {}
        extra = []
        for name in self.scripts:
            sid = self.new_id()
            script_ids[name] = sid
            extra += ['object %d "MonoScript"' % sid, '  m_Name: "%s"' % name, '  m_ClassName: "%s"' % name,
                      '  m_AssemblyName: "Assembly-CSharp.dll"']
        for name, sid in script_ids.items():
            text = text.replace("@%s@" % name, "ref(%d)" % sid)
        return text, extra


def build(names):
    level = Level()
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
    text, scripts = level.finish(root)
    text = text.replace("  @TITLE_FIELDS@", "\n".join("  " + f for f in fields))
    lines = text.split("\n")
    # Each transform lists its children.
    out = []
    for line in lines:
        out.append(line)
        match = re.match(r'object (\d+) "Transform"', line)
        if match:
            tid = int(match.group(1))
            kids = next((n[3] for n in children if n[1] == tid), [])
            if kids:
                out.append("  m_Children: [%s]" % ", ".join("ref(%d)" % k for k in kids))
    out += scripts
    count = level.next_id - 2
    head = ['# The stand-in title level, written by Tools/TitleRun/make_title_level.py from TitleNames.cs.',
            'file "CAB-titlelevel"', 'object 1 "AssetBundle"', '  m_Name: "titlelevel"',
            "  m_PreloadTable: [%s]" % ", ".join("ref(%d)" % i for i in range(2, count + 2)),
            '  m_Container: [["assets/titlelevel.prefab", {preloadIndex: 0, preloadSize: %d, asset: ref(%d)}]]'
            % (count, root[0]),
            "  m_MainAsset: {preloadIndex: 0, preloadSize: %d, asset: ref(%d)}" % (count, root[0]),
            "  m_RuntimeCompatibility: 1"]
    return "\n".join(head + out + ['archive "titlelevel.vexil3d"', 'level "CAB-titlelevel"']) + "\n"


def main(argv):
    if len(argv) != 3:
        sys.stderr.write(__doc__)
        return 2
    text = build(read_names(argv[1]))
    with open(argv[2], "w", encoding="utf-8") as f:
        f.write(text)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
