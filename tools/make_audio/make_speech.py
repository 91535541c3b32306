#!/usr/bin/env python3
"""Writes the game's voice-over: personas with their phrases and spelled alphabets, the storyline
recordings of the campaign dialogs, the pause and the radio signals, under content/media/audio/speech/.

Voices come from espeak-ng (recorded to WAV), levelled to the other sounds and encoded as mono 8 kHz Ogg Vorbis
with oggenc (the storyline recordings at the other sounds' 22 kHz); the radio clicks and noise are synthesised here. Both tools come with scripts/install-deps. The output is committed;
run it again only when this script changes:

    python3 tools/make_audio/make_speech.py content
    python3 tools/make_audio/make_speech.py --storyline content   (the campaign dialogs' recordings only)
    python3 tools/make_audio/make_speech.py --fixtures tests/fixtures/audio   (the tests' short tones)

The phrase ids come from media/audio/speech/commands.xml and the characters from
data/alphabets/Alphabets.xml, so every id the game asks for has a recording.
"""
import math
import os
import random
import shutil
import struct
import subprocess
import sys
import tempfile
import wave
import xml.etree.ElementTree as ET
import zlib

RATE = 8000
# The storyline recordings are made at the rate of the other sounds (make_audio's effects and loops). Every
# recording, the personas' phrases as well, is levelled to the other sounds: a slow compressor brings the quiet
# syllables up, then the whole file is set to the engine loops' level, its peaks kept below full scale by a
# soft limiter. So a pilot's answer stands above the music and the engines of ships at rest.
STORY_RATE = 22050
STORY_RMS = 0.2
LANGUAGES = ("en_US", "de_DE")
ESPEAK_VOICE = {"en_US": "en-us", "de_DE": "de"}

# One recording per command (its request, reply and info share it), and per failure or success phrase.
SPOKEN = {
    "en_US": {
        "selected": "Standing by.",
        "goto_position": "Moving out.",
        "attack_target": "Engaging target.",
        "hold_position": "Holding position.",
        "report_research_completed": "Research completed.",
        "report_colonization_completed": "Colony established.",
        "report_construction_completed": "Construction completed.",
        "report_prototype_completed": "New ship design completed.",
        "failGeneric": "Unable to comply.",
        "failEnergy": "Not enough energy.",
        "failEngines": "Engines are down.",
        "failWeapons": "Weapons are offline.",
        "failWarp": "Warp drive not ready.",
        "successGeneric": "Affirmative.",
        # The ships' own reports and the acknowledgements of their orders.
        "board_target": "Boarding the target.",
        "invade_planet": "Invading the planet.",
        "attack_planet": "Attacking the planet.",
        "protect_target": "Protecting the target.",
        "goto_asteroids": "Heading for the asteroids.",
        "goto_nebula": "Heading into the nebula.",
        "goto_planet": "Moving to the planet.",
        "warp_position": "Preparing the jump.",
        "goto_jumpgate": "Heading for the jump gate.",
        "goto_wormhole": "Heading for the wormhole.",
        "goto_repair": "Going in for repairs.",
        "transfer_energy": "Transferring energy.",
        "use_repair_module": "Starting repairs.",
        "use_scanner": "Scanning.",
        "colonize": "Starting the colony.",
        "ally_destroyed": "We lost a ship.",
        "self_destroyed": "We are going down!",
        "self_damaged": "We are taking damage.",
        "self_shields_low": "Shields are low.",
        "self_shields_down": "Shields are down.",
        "under_attack": "We are under attack!",
        "use_tractor": "Tractor beam engaged.",
        "target_destroyed": "Target destroyed.",
    },
    "de_DE": {
        "selected": "Bereit.",
        "goto_position": "Fliege los.",
        "attack_target": "Greife Ziel an.",
        "hold_position": "Halte Position.",
        "report_research_completed": "Forschung abgeschlossen.",
        "report_colonization_completed": "Kolonie gegründet.",
        "report_construction_completed": "Bau abgeschlossen.",
        "report_prototype_completed": "Neues Schiffsdesign fertig.",
        "failGeneric": "Nicht möglich.",
        "failEnergy": "Zu wenig Energie.",
        "failEngines": "Triebwerke ausgefallen.",
        "failWeapons": "Waffen ausgefallen.",
        "failWarp": "Warpantrieb nicht bereit.",
        "successGeneric": "Verstanden.",
        # The ships' own reports and the acknowledgements of their orders.
        "board_target": "Entern das Ziel.",
        "invade_planet": "Landen auf dem Planeten.",
        "attack_planet": "Greife den Planeten an.",
        "protect_target": "Beschütze das Ziel.",
        "goto_asteroids": "Fliege zu den Asteroiden.",
        "goto_nebula": "Fliege in den Nebel.",
        "goto_planet": "Fliege zum Planeten.",
        "warp_position": "Bereite den Sprung vor.",
        "goto_jumpgate": "Fliege zum Sprungtor.",
        "goto_wormhole": "Fliege zum Wurmloch.",
        "goto_repair": "Fliege zur Reparatur.",
        "transfer_energy": "Übertrage Energie.",
        "use_repair_module": "Beginne mit der Reparatur.",
        "use_scanner": "Scanne.",
        "colonize": "Gründe die Kolonie.",
        "ally_destroyed": "Wir haben ein Schiff verloren.",
        "self_destroyed": "Wir sind verloren!",
        "self_damaged": "Wir sind beschädigt.",
        "self_shields_low": "Schilde schwach.",
        "self_shields_down": "Schilde ausgefallen.",
        "under_attack": "Wir werden angegriffen!",
        "use_tractor": "Traktorstrahl aktiviert.",
        "target_destroyed": "Ziel zerstört.",
    },
}
# A few phrases have more to choose from: a second simple variant, and the forms around a name.
EXTRA = {
    "en_US": {
        "selected": {"simple": [("selected_2", "Ready.")]},
        "goto_position": {"pre": [("goto_position_pre", "Moving to")]},
        "attack_target": {"pre": [("attack_target_pre", "Attacking")],
                          "post": [("attack_target_post", "is our target.")]},
    },
    "de_DE": {
        "selected": {"simple": [("selected_2", "Warte auf Befehle.")]},
        "goto_position": {"pre": [("goto_position_pre", "Fliege zu")]},
        "attack_target": {"pre": [("attack_target_pre", "Greife an")],
                          "post": [("attack_target_post", "ist unser Ziel.")]},
    },
}
GENERICS = {
    "en_US": {"GENERIC_PERSONA_IDENTIFIER": ("identifier", "This is"), "GENERIC_CONNECTOR": ("connector", "to")},
    "de_DE": {"GENERIC_PERSONA_IDENTIFIER": ("identifier", "Hier ist"), "GENERIC_CONNECTOR": ("connector", "an")},
}
DIRECT_PHRASES = {"target_destroyed": ["INFO_BATTLE_TARGET_DESTROYED"]}
SPOKEN_SIGN = {"xray": "x-ray"}
# The words of the races' call signs ("humans:unit numbers:3", "... humans:fleet humans:leader"), which
# every pilot of the race spells as its race's alphabet.
CALL_WORDS = {
    "en_US": {"own": "own", "friendly": "friendly", "enemy": "hostile", "neutral": "neutral", "fleet": "fleet",
              "group": "squadron", "unit": "ship", "leader": "leader"},
    "de_DE": {"own": "eigen", "friendly": "verbündet", "enemy": "feindlich", "neutral": "neutral",
              "fleet": "Flotte", "group": "Staffel", "unit": "Schiff", "leader": "Anführer"},
}

# personaID, race, type, espeak variant, pitch, words per minute.
PERSONAS = [
    ("humans_pilot_a", "humans", "pilot", "m3", 45, 175),
    ("humans_pilot_b", "humans", "pilot", "m7", 35, 165),
    ("humans_notification", "humans", "notification", "f2", 55, 160),
    ("humans_installation", "humans", "installation", "m1", 30, 150),
    ("xor_pilot", "xor", "pilot", "m4", 75, 185),
    ("xor_notification", "xor", "notification", "f4", 80, 165),
    ("xor_installation", "xor", "installation", "m2", 65, 155),
    ("arthrox_pilot", "arthrox", "pilot", "m6", 15, 150),
    ("arthrox_notification", "arthrox", "notification", "f1", 25, 145),
    ("arthrox_installation", "arthrox", "installation", "m5", 10, 140),
]

# The campaign dialogs' sentences, used when the dialogs file is not there to read.
SENTENCES = {
    "e01_dlg_1": ("m1", 35, {"en_US": "Commander on the bridge. The sector is quiet, for now.",
                              "de_DE": "Kommandant auf der Brücke. Der Sektor ist ruhig, noch."}),
    "e01_dlg_2": ("m3", 50, {"en_US": "Flagship reporting. All systems green.",
                              "de_DE": "Flaggschiff meldet sich. Alle Systeme bereit."}),
    "e01_dlg_3": ("m1", 35, {"en_US": "Good. Take us out and secure the home system.",
                              "de_DE": "Gut. Bringen Sie uns hinaus und sichern Sie das Heimatsystem."}),
    "m01_dlg_1": ("m1", 35, {"en_US": "Raiders near the outer planets. Intercept them.",
                              "de_DE": "Piraten bei den äußeren Planeten. Fangen Sie sie ab."}),
    "m01_dlg_2": ("m6", 20, {"en_US": "You are in our space now. Turn back.",
                              "de_DE": "Sie sind jetzt in unserem Raum. Kehren Sie um."}),
}

# The story videos' voice-overs, spoken into the storyline folder beside the dialogs' sentences; a video goal
# names one by its id. The texts are the videos' subtitles.
VOICE_OVERS = {
    "intro_vo": ("m1", 30, {"en_US": "Beyond the Reach, a world wakes under a young sun. "
                                     "Whoever holds its orbit holds the way to the stars.",
                            "de_DE": "Jenseits der Weite erwacht eine Welt unter einer jungen Sonne. "
                                     "Wer ihre Umlaufbahn hält, hält den Weg zu den Sternen."}),
}

SIGNAL_PRESETS = {
    # race: (click pitch in Hz, noise level, effects)
    "humans": (1800.0, 0.05, ("reverbWaves", "compressor")),
    "xor": (2600.0, 0.04, ("compressor",)),
    "arthrox": (1200.0, 0.06, ()),
}


def need(tool):
    if shutil.which(tool) is None:
        sys.exit(f"make_speech: {tool} is missing; scripts/install-deps installs it")


def encode(wav_path, ogg_path, rate=RATE):
    os.makedirs(os.path.dirname(ogg_path), exist_ok=True)
    # A stream serial from the file's name, so that the same input gives the same bytes.
    serial = zlib.crc32(os.path.basename(ogg_path).encode()) & 0x7FFFFFFF
    subprocess.run(["oggenc", "-Q", "-q", "-1" if rate == RATE else "2", "--resample", str(rate), "-s", str(serial),
                    "-o", ogg_path, wav_path], check=True)


def level_story(path):
    """Compresses and levels a mono 16-bit recording in place to STORY_RMS (see STORY_RATE); the personas'
    recordings go through it too."""
    with wave.open(path, "rb") as w:
        params = w.getparams()
        frames = w.readframes(w.getnframes())
    if params.sampwidth != 2 or params.nchannels != 1 or not frames:
        return
    x = [v / 32768.0 for v in struct.unpack(f"<{len(frames) // 2}h", frames)]
    # The level over 30 ms around each sample, from running sums of the squares.
    half = max(1, int(params.framerate * 0.015))
    sums = [0.0]
    for v in x:
        sums.append(sums[-1] + v * v)
    y = []
    for i, v in enumerate(x):
        lo, hi = max(0, i - half), min(len(x), i + half + 1)
        level = math.sqrt((sums[hi] - sums[lo]) / (hi - lo))
        # 3:1 above the noise floor; silence stays silence.
        gain = (0.3 / max(level, 0.01)) ** (2.0 / 3.0) if level > 0.005 else 1.0
        y.append(v * min(gain, 10.0))
    def limited(scale):
        # Below 0.8 of full scale, so that the encoder's overshoot does not clip.
        return [0.8 * math.tanh(v * scale) for v in y]
    def rms(values):
        return math.sqrt(sum(v * v for v in values) / len(values))
    scale = 1.0
    for _ in range(6):
        got = rms(limited(scale))
        if got <= 0.0:
            return
        scale *= STORY_RMS / got
    out = limited(scale)
    with wave.open(path, "wb") as w:
        w.setparams(params)
        w.writeframes(b"".join(struct.pack("<h", int(v * 32767)) for v in out))


def speak_story(text, language, variant, pitch, ogg_path, scratch):
    wav_path = os.path.join(scratch, "story.wav")
    subprocess.run(["espeak-ng", "-v", f"{ESPEAK_VOICE[language]}+{variant}", "-p", str(pitch), "-s", "160",
                    "-w", wav_path, text], check=True)
    trim_silence(wav_path)
    level_story(wav_path)
    encode(wav_path, ogg_path, STORY_RATE)


def speak(text, language, variant, pitch, speed, ogg_path, scratch):
    wav_path = os.path.join(scratch, "voice.wav")
    subprocess.run(["espeak-ng", "-v", f"{ESPEAK_VOICE[language]}+{variant}", "-p", str(pitch), "-s", str(speed),
                    "-w", wav_path, text], check=True)
    trim_silence(wav_path)
    level_story(wav_path)
    encode(wav_path, ogg_path)


def trim_silence(path):
    """Cuts the silence espeak-ng leaves after the voice, keeping 60 ms."""
    with wave.open(path, "rb") as w:
        params = w.getparams()
        frames = w.readframes(w.getnframes())
    if params.sampwidth != 2 or params.nchannels != 1:
        return
    samples = struct.unpack(f"<{len(frames) // 2}h", frames)
    last = len(samples) - 1
    while last > 0 and abs(samples[last]) < 200:
        last -= 1
    end = min(len(samples), last + int(params.framerate * 0.06))
    with wave.open(path, "wb") as w:
        w.setparams(params)
        w.writeframes(struct.pack(f"<{end}h", *samples[:end]))


def write_samples(samples, ogg_path, scratch):
    wav_path = os.path.join(scratch, "synth.wav")
    with wave.open(wav_path, "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(2)
        w.setframerate(RATE)
        w.writeframes(b"".join(struct.pack("<h", int(max(-1.0, min(1.0, s)) * 32000)) for s in samples))
    encode(wav_path, ogg_path)


def click(pitch, seconds=0.12):
    n = int(seconds * RATE)
    rng = random.Random(int(pitch))
    return [0.6 * math.exp(-i / (0.02 * RATE)) * (math.sin(2 * math.pi * pitch * i / RATE) + 0.4 * rng.uniform(-1, 1))
            for i in range(n)]


def noise_loop(level, seed, seconds=1.0):
    """Band-limited hiss that loops without a seam: generated on a ring."""
    n = int(seconds * RATE)
    rng = random.Random(seed)
    raw = [rng.uniform(-1, 1) for _ in range(n)]
    smooth = [0.0] * n
    state = 0.0
    for _ in range(2):
        for i in range(n):
            state += 0.35 * (raw[i] - state)
            smooth[i] = state
    return [level * 4.0 * s for s in smooth]


def element(parent, tag, text=None):
    child = ET.SubElement(parent, tag)
    if text is not None:
        child.text = text
    return child


def write_xml(root, path):
    ET.indent(root, space="  ")
    os.makedirs(os.path.dirname(path), exist_ok=True)
    ET.ElementTree(root).write(path, encoding="UTF-8", xml_declaration=True)


def phrase_ids(content):
    """command id -> its request, reply and info ids; plus the failure and success phrases by themselves."""
    root = ET.parse(os.path.join(content, "media/audio/speech/commands.xml")).getroot()
    commands = {}
    for command in root.iter("command"):
        name = command.findtext("id")
        commands[name] = [command.findtext(tag) for tag in ("request", "reply", "info") if command.findtext(tag)]
    for group in ("fails", "success"):
        for entry in root.find(group) or []:
            commands[entry.tag] = [entry.text]
    # Phrases the game asks for by their own key, outside the command table: a ship's report of the enemy
    # it just destroyed in battle.
    for recording, ids in DIRECT_PHRASES.items():
        commands.setdefault(recording, []).extend(ids)
    return commands


def alphabet_characters(content):
    root = ET.parse(os.path.join(content, "data/alphabets/Alphabets.xml")).getroot()
    return [(a.findtext("alphabetName"), [c.text for c in a.findall("character")]) for a in root.findall("alphabet")]


def sentence_ids(content):
    path = os.path.join(content, "data/missions/CampaignDialogs.xml")
    if not os.path.exists(path):
        return list(SENTENCES)
    return [s.get("id") for s in ET.parse(path).getroot().iter("sentence") if s.get("id")]


# The storyline voices by speaker (the dialogs' speakerId): espeak-ng variant and pitch.
STORY_VOICES = {
    "commander": ("m1", 35), "pilot": ("m3", 50), "raider": ("m6", 20),
    "overseer": ("f4", 70), "node": ("m4", 80), "queen": ("f1", 15), "drone": ("m5", 10),
}


def story_sentences(content):
    """(id, variant, pitch, {language: text}) of every dialog sentence, the texts from the translations."""
    texts = {}
    ns = "{urn:schemas-microsoft-com:office:spreadsheet}"
    for row in ET.parse(os.path.join(content, "loc/translations.xml")).getroot().iter(ns + "Row"):
        cells = {}
        for cell in row.findall(ns + "Cell"):
            data = cell.find(ns + "Data")
            named = cell.find(ns + "NamedCell")
            if data is not None and named is not None:
                cells[named.get(ns + "Name")] = data.text or ""
        if "template_id" in cells:
            texts[cells["template_id"]] = cells
    found = []
    path = os.path.join(content, "data/missions/CampaignDialogs.xml")
    for sentence in ET.parse(path).getroot().iter("sentence"):
        sid = sentence.get("id")
        fallback = SENTENCES.get(sid, ("m1", 40, {}))[2]
        variant, pitch = STORY_VOICES.get(sentence.get("speakerId"), SENTENCES.get(sid, ("m1", 40, {}))[:2])
        spoken = {language: texts.get(sid, {}).get(language) or fallback.get(language) or sid.replace("_", " ")
                  for language in LANGUAGES}
        found.append((sid, variant, pitch, spoken))
    return found


def make_storyline(content, scratch):
    base = os.path.join(content, "media/audio/speech")
    sentences = story_sentences(content)
    for language in LANGUAGES:
        folder = os.path.join(base, language, "storyline")
        shutil.rmtree(folder, ignore_errors=True)
        for sid, variant, pitch, spoken in sentences:
            speak_story(spoken[language], language, variant, pitch, os.path.join(folder, sid + ".ogg"), scratch)
        for key, (variant, pitch, texts) in VOICE_OVERS.items():
            speak_story(texts[language], language, variant, pitch, os.path.join(folder, key + ".ogg"), scratch)


def make_persona(content, language, persona, commands, alphabets, scratch):
    pid, race, kind, variant, pitch, speed = persona
    folder = os.path.join(content, "media/audio/speech", language, "personas")
    own = os.path.join(folder, pid)

    def say(relative, text):
        speak(text, language, variant, pitch, speed, os.path.join(own, relative), scratch)

    root = ET.Element("persona")
    element(root, "personaID", pid)
    element(root, "race", race)
    element(root, "type", kind)
    element(root, "fileExtension", ".ogg")
    element(root, "fileDirectory", pid)
    element(root, "pause", "media/audio/speech/pause")

    alphabets_element = element(root, "alphabets")
    element(alphabets_element, "fileDirectory", "alphabets")
    spoken = {}
    if kind == "pilot":
        spoken[race] = CALL_WORDS[language]
        alphabets = alphabets + [(race, list(CALL_WORDS[language]))]
    for name, signs in alphabets:
        alphabet = element(alphabets_element, "alphabet")
        element(alphabet, "alphabetID", name)
        element(alphabet, "fileDirectory", name)
        for sign in signs:
            character = element(alphabet, "character")
            element(character, "sign", sign)
            intonations = element(character, "intonations")
            for tone in ("in", "mid", "out"):
                element(element(intonations, tone), "file", sign)
            say(f"alphabets/{name}/{pid}_{sign}.ogg", spoken.get(name, SPOKEN_SIGN).get(sign, sign))

    for command in commands:
        if command not in SPOKEN[language]:
            sys.exit(f"make_speech: no text for the phrase {command}")
        say(f"phrases/{pid}_{command}.ogg", SPOKEN[language][command])
        for part in EXTRA[language].get(command, {}).values():
            for name, text in part:
                say(f"phrases/{pid}_{name}.ogg", text)
    for list_tag, item_tag in (("requests", "request"), ("replies", "reply"), ("infos", "info")):
        phrases = element(root, list_tag)
        element(phrases, "fileDirectory", "phrases")
        for command, ids in commands.items():
            for phrase_id in ids:
                item = element(phrases, item_tag)
                element(item, "phraseID", phrase_id)
                extra = EXTRA[language].get(command, {})
                simple = element(item, "simple")
                element(simple, "variant", command)
                for name, _ in extra.get("simple", []):
                    element(simple, "variant", name)
                for part in ("pre", "post"):
                    if part in extra:
                        holder = element(item, part)
                        for name, _ in extra[part]:
                            element(holder, "variant", name)
    generics = element(root, "generics")
    element(generics, "fileDirectory", "phrases")
    for phrase_id, (name, text) in GENERICS[language].items():
        item = element(generics, "generic")
        element(item, "phraseID", phrase_id)
        element(element(item, "pre"), "variant", name)
        say(f"phrases/{pid}_{name}.ogg", text)
    write_xml(root, os.path.join(folder, pid + ".xml"))
    return pid + ".xml"


def make_signals(content, scratch):
    base = os.path.join(content, "media/audio/speech")
    root = ET.Element("signals")
    element(root, "fileDirectory", "signals")
    for index, (race, (pitch, level, effects)) in enumerate(SIGNAL_PRESETS.items()):
        write_samples(click(pitch), os.path.join(base, "signals", f"{race}_start.ogg"), scratch)
        write_samples(noise_loop(level, 7 + index), os.path.join(base, "signals", f"{race}_loop.ogg"), scratch)
        write_samples(click(pitch * 0.75), os.path.join(base, "signals", f"{race}_end.ogg"), scratch)
        race_element = element(root, "race")
        element(race_element, "name", race)
        preset = element(race_element, "preset")
        element(preset, "id", "radio")
        element(preset, "start", f"{race}_start.ogg")
        element(element(preset, "loop"), "file", f"{race}_loop.ogg")
        element(preset, "end", f"{race}_end.ogg")
        element(preset, "fadeInTime", "300")
        element(preset, "fadeOutTime", "400")
        if "reverbWaves" in effects:
            reverb = element(preset, "reverbWaves")
            for name, value in (("fInGain", "0"), ("fReverbMix", "-12"), ("fReverbTime", "400"),
                                ("fHighFreqRTRatio", "0.2")):
                element(reverb, name, value)
        if "compressor" in effects:
            compressor = element(preset, "compressor")
            for name, value in (("fGain", "6"), ("fAttack", "10"), ("fRelease", "200"), ("fThreshold", "-20"),
                                ("fRatio", "4"), ("fPredelay", "4")):
                element(compressor, name, value)
    write_xml(root, os.path.join(base, "signals.xml"))


def tone(seconds, hz=660.0):
    n = int(seconds * RATE)
    fade = int(0.005 * RATE)
    return [0.5 * math.sin(2 * math.pi * hz * i / RATE) * min(1.0, i / fade, (n - 1 - i) / fade) for i in range(n)]


def make_fixtures(folder):
    """Short pieces of known length for the speech tests: two tones and a silence."""
    need("oggenc")
    with tempfile.TemporaryDirectory() as scratch:
        write_samples(tone(0.3), os.path.join(folder, "speech_tone_300ms.ogg"), scratch)
        write_samples(tone(0.6, 440.0), os.path.join(folder, "speech_tone_600ms.ogg"), scratch)
        write_samples([0.0] * int(0.25 * RATE), os.path.join(folder, "speech_silence_250ms.ogg"), scratch)


def main():
    if len(sys.argv) > 2 and sys.argv[1] == "--fixtures":
        make_fixtures(sys.argv[2])
        return
    need("espeak-ng")
    need("oggenc")
    if len(sys.argv) > 2 and sys.argv[1] == "--storyline":
        with tempfile.TemporaryDirectory() as scratch:
            make_storyline(sys.argv[2], scratch)
        return
    content = sys.argv[1] if len(sys.argv) > 1 else "content"
    base = os.path.join(content, "media/audio/speech")
    commands = phrase_ids(content)
    alphabets = alphabet_characters(content)
    with tempfile.TemporaryDirectory() as scratch:
        for language in LANGUAGES:
            shutil.rmtree(os.path.join(base, language), ignore_errors=True)
        shutil.rmtree(os.path.join(base, "signals"), ignore_errors=True)
        write_samples([0.0] * int(0.25 * RATE), os.path.join(base, "pause.ogg"), scratch)
        make_signals(content, scratch)
        story = ET.Element("storyline")
        element(story, "fileDirectory", "storyline")
        write_xml(story, os.path.join(base, "storyline_overview.xml"))
        for language in LANGUAGES:
            overview = ET.Element("persona")
            element(overview, "fileDirectory", "personas")
            for persona in PERSONAS:
                element(overview, "file", make_persona(content, language, persona, commands, alphabets, scratch))
            write_xml(overview, os.path.join(base, language, "persona_overview.xml"))
        make_storyline(content, scratch)


if __name__ == "__main__":
    main()
