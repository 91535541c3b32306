#!/usr/bin/env python3
"""Writes the campaign episodes of tools/missionassets/episodes.xml, each from its one description:

- its mission graph (content/data/missions/<campaign>/episode-0N/episode-0N.graphml): an opening look at the
  flagship and the episode's first dialog, the briefing, the described steps one after the other, the win
  after the last one, the losses from the briefing on and a step's timer beside it; every end ends every step
  still running (red edges), the victory sets the next campaign step and saves, both ends go back to the
  main menu eight seconds later;
- its galaxy description, copied into tools/missionassets/missions.xml, from which the missionassets program
  writes the galaxy and the ship files;
- its dialogs in content/data/missions/CampaignDialogs.xml, the speakers' portraits in the transmission
  texture bank, and every text (campaign screen, steps, dialogs, speakers' names) in both languages in
  content/loc/translations.xml, each in one block between its markers.

Run from the repository root, then build and run the missionassets program, then
tools/make_audio/make_speech.py --storyline content for the dialogs' recordings:

    python3 tools/missionassets/make_episodes.py
    build/bin/missionassets
"""
import os
import sys
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape, quoteattr

ROOT = os.getcwd()
DESCRIPTION = os.path.join(ROOT, "tools/missionassets/episodes.xml")
LANGUAGES = (("en", "en_US"), ("de", "de_DE"))
BEGIN = "<!-- Campaign episodes: written by tools/missionassets/make_episodes.py from episodes.xml. -->"
END = "<!-- End of the campaign episodes. -->"
GRAPH_HEADER = """<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<!-- Written by tools/missionassets/make_episodes.py from episodes.xml; change that and run it again.
     Campaign {campaign}, episode-0{number}: {outline} -->
<graphml xmlns="http://graphml.graphdrawing.org/xmlns" xmlns:y="http://www.yworks.com/xml/graphml">
  <key for="node" id="d6" yfiles.type="nodegraphics"/>
  <key for="edge" id="d10" yfiles.type="edgegraphics"/>
  <graph edgedefault="directed" id="G">
    <node id="n0" yfiles.foldertype="group">
      <data key="d6"><y:ProxyAutoBoundsNode><y:Realizers active="0"><y:GroupNode><y:NodeLabel>mission</y:NodeLabel></y:GroupNode></y:Realizers></y:ProxyAutoBoundsNode></data>
      <graph edgedefault="directed" id="n0:">
      <node id="n0::start">
        <data key="d6"><y:ShapeNode><y:NodeLabel>MissionStart</y:NodeLabel><y:Shape type="roundrectangle"/></y:ShapeNode></data>
      </node>
      <node id="n0::data">
        <data key="d6"><y:ShapeNode><y:NodeLabel>data ID:episode-0{number} gameData:episode-0{number}</y:NodeLabel><y:Shape type="rectangle"/></y:ShapeNode></data>
      </node>
"""
CINEMA_ON = "CinemaMood(true) FixedCamera(enabled:true) GalaxyMapEnabled(false) TriggerMusic(intensity:0.8 holdIntensity:true)"
CINEMA_OFF = "CinemaMood(false) FixedCamera(enabled:false) GalaxyMapEnabled(true) TriggerMusic(holdIntensity:false)"
CAMERA = "Camera(position:-5,75,-5 targetAliasess:Flagship)"


def fail(message):
    sys.exit("make_episodes: " + message)


def texts(element, attribute="text"):
    """The element's text in each language: {"en_US": ..., "de_DE": ...}."""
    found = {}
    for short, language in LANGUAGES:
        child = element.find(short)
        if child is None or not child.get(attribute):
            fail(f"{element.tag} {element.get('id', '')}: no {short} {attribute}")
        found[language] = child.get(attribute)
    return found


class Graph:
    """The nodes and edges of one mission graph, as the loader reads them."""

    def __init__(self):
        self.nodes, self.edges = [], []

    def step(self, node, step_id, goal, start="", finish=""):
        node = "n0::" + node
        inner = [self.shape(node + "::g", goal, "roundrectangle")]
        if start:
            inner.append(self.shape(node + "::s", start, "rectangle", "#FFFFFF"))
        if finish:
            inner.append(self.shape(node + "::f", finish, "rectangle", "#99CC00"))
        self.nodes.append(
            f'      <node id="{node}" yfiles.foldertype="group">\n'
            f'        <data key="d6"><y:ProxyAutoBoundsNode><y:Realizers active="0"><y:GroupNode><y:NodeLabel>'
            f'step:{escape(step_id)}</y:NodeLabel></y:GroupNode></y:Realizers></y:ProxyAutoBoundsNode></data>\n'
            f'        <graph id="{node}:" edgedefault="directed">\n' + "".join(inner) + "        </graph>\n      </node>\n")

    def goal(self, node, label):
        self.nodes.append(self.shape("n0::" + node, label, "roundrectangle", indent="      "))

    @staticmethod
    def shape(node, label, kind, fill=None, indent="        "):
        colour = f'<y:Fill color="{fill}" transparent="false"/>' if fill else ""
        return (f'{indent}<node id="{node}">\n{indent}  <data key="d6"><y:ShapeNode>{colour}<y:NodeLabel>'
                f'{escape(label)}</y:NodeLabel><y:Shape type="{kind}"/></y:ShapeNode></data>\n{indent}</node>\n')

    def edge(self, source, target, kill=False):
        colour = "#FF0000" if kill else "#000000"
        self.edges.append(
            f'    <edge id="e{len(self.edges)}" source="n0::{source}" target="n0::{target}"><data key="d10">'
            f'<y:PolyLineEdge><y:LineStyle color="{colour}" type="line" width="1.0"/></y:PolyLineEdge></data></edge>\n')

    def text(self, header):
        return (header + "".join(self.nodes) + "      </graph>\n    </node>\n" + "".join(self.edges) +
                "  </graph>\n</graphml>\n")


def goal_label(step, goal_id):
    kind = step.get("kind")
    need = {"rounds": ("count",), "jump": ("units", "system", "gate"), "patrol": ("list",),
            "escort": ("units", "target", "radius", "duration"), "build": ("building", "planet"),
            "destroy": ("faction", "system"), "cutscene": ("dialog",), "delay": ("ms",)}
    if kind not in need:
        fail(f"step {step.get('id')}: unknown kind '{kind}'")
    for key in need[kind]:
        if not step.get(key):
            fail(f"step {step.get('id')}: a {kind} step needs '{key}'")
    g = step.get
    return {
        "rounds": lambda: f"WaitForTurnBegin count:{g('count')}",
        "jump": lambda: f"MoveUnitsToStarsystem:{goal_id} unitAliases:{g('units')} starsystemAlias:{g('system')}",
        "patrol": lambda: f"MoveOnWaypoints:{goal_id} alias:{g('list')}",
        "escort": lambda: (f"MoveUnitsNearUnit:{goal_id} unitAliases:{g('units')} targetAlias:{g('target')} "
                           f"radius:{g('radius')} duration:{g('duration')}"),
        "build": lambda: f"Build:{goal_id} buildingID:{g('building')} planetAliases:{g('planet')}",
        "destroy": lambda: f"DestroyAllEnemiesInStarsystem:{goal_id} factionIDs:{g('faction')} starsystemAlias:{g('system')}",
        "cutscene": lambda: f"Dialog:{g('dialog')} cinemaMood",
        "delay": lambda: f"Delay:{g('ms')}",
    }[kind]()


def episode_graph(episode, rows):
    """The episode's graph text; its step texts go into rows (key, {language: text})."""
    p = episode.get("prefix")
    campaign, number = episode.get("campaign"), int(episode.get("number"))
    dialogs = episode.findall("dialog")
    if not dialogs:
        fail(f"{p}: no opening dialog")
    graph = Graph()
    # Plain steps (node, id) that any end must stop, and the ends' goals (node).
    running, ends = [], []

    graph.step("n1", f"{p}_intro", "Delay:500", CINEMA_ON, CAMERA)
    graph.step("n2", f"{p}_cinema", f"Dialog:{dialogs[0].get('number')} cinemaMood", finish=CINEMA_OFF)
    briefing = episode.find("briefing")
    graph.step("n3", f"{p}_briefing", "Delay:6000", briefing.get("start", ""))
    rows.append((f"{p}_briefing_desc", texts(briefing)))
    graph.edge("start", "n1")
    graph.edge("n1", "n2")
    graph.edge("n2", "n3")
    running += ["n1", "n2", "n3"]

    previous = "n3"
    timers = []
    for index, step in enumerate(episode.findall("step")):
        node = f"n{10 + index}"
        step_id = f"{p}_{step.get('id')}"
        start, finish = step.get("start", ""), step.get("finish", "")
        if step.get("kind") == "cutscene":
            start = " ".join(filter(None, [CINEMA_ON, CAMERA, start]))
            finish = " ".join(filter(None, [CINEMA_OFF, finish]))
        graph.step(node, step_id, goal_label(step, f"{step_id}_goal"), start, finish)
        rows.append((f"{step_id}_desc", texts(step)))
        graph.edge(previous, node)
        running.append(node)
        timer = step.find("timer")
        if timer is not None:
            # A step of its own started beside this one and ended by it; its running out loses the episode.
            timer_node = f"n{40 + index}"
            graph.step(timer_node, f"{step_id}_timer", f"Delay:{timer.get('ms')}")
            graph.edge(previous, timer_node)
            graph.edge(node, timer_node, kill=True)
            timers.append(timer_node)
            rows.append((f"{step_id}_timer_desc", texts(timer)))
        previous = node

    win = episode.find("win")
    graph.goal("n80", f"DestroyAllEnemiesInStarsystem:{p}_clear factionIDs:{win.get('faction')} "
                      f"starsystemAlias:{win.get('system')}")
    rows.append((f"FF_{p}_clear_desc", texts(win)))
    graph.edge(previous, "n80")
    ends.append("n80")
    for index, lose in enumerate(episode.findall("lose")):
        node = f"n{81 + index}"
        graph.goal(node, f"SpaceshipsKilled:{p}_{lose.get('id')} unitAliases:{lose.get('units')}")
        rows.append((f"FF_{p}_{lose.get('id')}_desc", texts(lose)))
        graph.edge("n3", node)
        ends.append(node)
    defeat_texts = texts(episode.find("lose"), "defeat")
    ends += timers

    next_campaign, next_episode = episode.get("next").split(":")
    complete = " campaignComplete:true" if episode.get("complete") == "true" else ""
    graph.step("n90", f"{p}_victory", "Delay:8000",
               f"SetBool(id:{p}_won) SetNextScenario(nextCampaign:{next_campaign} nextEpisode:{next_episode}"
               f"{complete}) Save()", "BackToMainMenu()")
    rows.append((f"{p}_victory_desc", texts(win, "victory")))
    graph.step("n91", f"{p}_defeat", "Delay:8000", finish="BackToMainMenu()")
    rows.append((f"{p}_defeat_desc", defeat_texts))
    graph.edge("n80", "n90")
    for node in ends[1:]:
        graph.edge(node, "n91")
    # Every end stops the other ends and every step still running beside it.
    for end in ends:
        for other in ends + running:
            if other != end:
                graph.edge(end, other, kill=True)

    outline = ", ".join(f"{s.get('id')} ({s.get('kind')})" for s in episode.findall("step"))
    header = GRAPH_HEADER.format(campaign=campaign, number=number,
                                 outline=(f"the opening dialog, the briefing, then {outline}; then the win "
                                         f"(faction {win.get('faction')} cleared from {win.get('system')}); "
                                         f"lost with " + ", ".join(l.get("units") for l in episode.findall("lose")) +
                                         (" or a step's timer" if timers else "") + ".").replace("--", "-"))
    return header, graph


def replace_block(path, block, anchor, indent):
    """Puts the block between the markers of the file, or before the anchor line the first time."""
    with open(path, encoding="utf-8") as f:
        text = f.read()
    body = indent + BEGIN + "\n" + block + indent + END + "\n"
    if BEGIN in text:
        start = text.index(indent + BEGIN)
        stop = text.index(END, start) + len(END) + 1
        text = text[:start] + body + text[stop:]
    else:
        at = text.rindex(anchor)
        at = text.rindex("\n", 0, at) + 1
        text = text[:at] + body + text[at:]
    with open(path, "w", encoding="utf-8") as f:
        f.write(text)


def translation_row(key, values):
    cells = "".join(f'<Cell><Data ss:Type="String">{escape(values[language])}</Data><NamedCell ss:Name="{language}"/></Cell>'
                    for _, language in LANGUAGES)
    return (f'   <Row><Cell><Data ss:Type="String">#</Data></Cell><Cell><Data ss:Type="String">{escape(key)}</Data>'
            f'<NamedCell ss:Name="template_id"/></Cell>{cells}</Row>\n')


def main():
    description = ET.parse(DESCRIPTION).getroot()
    rows = []
    for title in description.findall("title"):
        key = f"campaign_{title.get('campaign')}_episode_{title.get('number')}"
        rows.append((key, texts(title, "title")))
        rows.append((key + "_desc", texts(title, "desc")))
    personas = description.findall("persona")
    for persona in personas:
        rows.append((f"story_names_{persona.get('id')}", {language: persona.get(short) for short, language in LANGUAGES}))

    # The scenario lists name an episode by its id, the same in every race's campaign.
    for number in (3, 4):
        rows.append((f"episode-0{number}", {"en_US": f"Episode {number}", "de_DE": f"Episode {number}"}))

    scenarios, dialogs = [], []
    for episode in description.findall("episode"):
        campaign, number, p = episode.get("campaign"), int(episode.get("number")), episode.get("prefix")
        key = f"campaign_{campaign}_episode_{number}"
        rows.append((key, texts(episode, "title")))
        rows.append((key + "_desc", texts(episode, "desc")))
        header, graph = episode_graph(episode, rows)
        folder = os.path.join(ROOT, "content/data/missions", campaign, f"episode-0{number}")
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, f"episode-0{number}.graphml"), "w", encoding="utf-8") as f:
            f.write(graph.text(header))

        galaxy = episode.find("galaxy")
        inner = "".join("    " + ET.tostring(child, encoding="unicode").strip() + "\n" for child in galaxy)
        scenarios.append(f'  <scenario campaign="{campaign}" id="episode-0{number}" '
                         f'galaxyRadius="{galaxy.get("galaxyRadius", "500")}" firstGateId="10100">\n'
                         f'{inner}  </scenario>\n')

        for dialog in episode.findall("dialog"):
            lines = []
            for index, line in enumerate(dialog.findall("line")):
                sentence = f"{p}_dlg{dialog.get('number')}_{index + 1}"
                ship = f' spaceshipID="{line.get("ship")}"' if line.get("ship") else ""
                lines.append(f'    <sentence id="{sentence}" speakerId="{line.get("speaker")}"{ship} wait="600"/>\n')
                rows.append((sentence, {language: line.get(short) for short, language in LANGUAGES}))
            dialogs.append(f'  <dialog id="{dialog.get("number")}">\n' + "".join(lines) + "  </dialog>\n")

    seen = set()
    for key, _ in rows:
        if key in seen:
            fail(f"the text key '{key}' is written twice")
        seen.add(key)

    # ElementTree drops the description's line breaks inside a tag; the galaxy writer reads attributes only.
    replace_block(os.path.join(ROOT, "tools/missionassets/missions.xml"), "".join(scenarios),
                  '  <scenario id="tutorial"', "  ")
    replace_block(os.path.join(ROOT, "content/data/missions/CampaignDialogs.xml"), "".join(dialogs), "</dialogs>", "  ")
    replace_block(os.path.join(ROOT, "content/loc/translations.xml"), "".join(translation_row(k, v) for k, v in rows),
                  "  </Table>", "   ")
    textures = "".join(f"    <texture>\n      <id>Avatars/Transmissions/{p.get('id')}</id>\n"
                       f"      <image>Transmission_{p.get('id')}.png</image>\n"
                       f'      <size width="100" height="133"/>\n    </texture>\n' for p in personas)
    replace_block(os.path.join(ROOT, "content/gui/general/Gui_TransmissionTextures.xml"), textures,
                  "  </textureBank>", "    ")


if __name__ == "__main__":
    main()
