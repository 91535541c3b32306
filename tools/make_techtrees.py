#!/usr/bin/env python3
"""Writes the research trees and what they unlock.

Writes content/techxml/Technologies.xml and the tree graphs content/techxml/Techtree*.xml (GraphML in the graph
editor's form), and keeps in step with them the later generations of ship components, planet components and
passive bonuses that the trees unlock (content/data/shipcomponents.xml, PlanetComponents.xml, PassiveBonuses.xml)
and their names in content/loc/translations.xml. A generated record is derived from its first generation in the
same file, so hand-written records stay as they are; running the tool again replaces only what it wrote.

A technology's level is its height in its tree; the loader prices it at level x level x the research factor.
"""
import os
import re

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TECH = os.path.join(ROOT, "content", "techxml")
DATA = os.path.join(ROOT, "content", "data")
LOC = os.path.join(ROOT, "content", "loc", "translations.xml")

RACES = ["Humans", "Xor", "Arthrox"]
PREFIX = {"Humans": "Hum", "Xor": "Xor", "Arthrox": "Art"}
RACE_KEY = {"Humans": "human", "Xor": "xor", "Arthrox": "arthrox"}
RACE_NAME_DE = {"Humans": "Menschen", "Xor": "Xor", "Arthrox": "Arthrox"}

# The first technologies of each race: (template key, id, number id offset, class, level, parents, unlocks).
# Unlocks are (kind, id) with "{R}" for the race; kinds are the tree node words.
BASE = {
    "Humans": [
        ("A0", "HumColonyAdministration", "planetIndustry", 0, ["core"],
         [("shipcomponent", "Humans/Support/Miner_1"), ("planetcomponent", "Humans/Special/XenoResearcher1"),
          ("planetcomponent", "Humans/Internal/OrbitalModule/Invasion1")]),
        ("B0", "HumOrbitalDocks", "planetOrbital", 0, ["core"],
         [("shipcomponent", "Humans/Support/RepairModule_1"), ("shiphull", "Humans/Structure/RepairDock1"),
          ("shiphull", "Humans/Module/LightMilitary"), ("shiphull", "Humans/Module/LightCivil"),
          ("planetcomponent", "Humans/Orbital/Shipyard1"), ("planetcomponent", "Humans/Orbital/RepairDock1")]),
        ("C1", "HumFusionReactors", "shipEnergySystems", 1, ["A0", "B0"],
         [("shipcomponent", "Humans/Energy/LargeReactor_1"), ("shipcomponent", "Humans/Engine/LargeEngine_1")]),
        ("D1", "HumPlanetaryShields", "planetDefense", 1, ["B0"],
         [("shipcomponent", "Humans/Shield/Shield_1"), ("shiphull", "Humans/Structure/MilitaryStation1"),
          ("shiphull", "Humans/Structure/WeaponPlatform1"), ("planetcomponent", "Humans/Special/PlanetaryShield1")]),
        ("E2", "HumHeavyFrigates", "shipConstructions", 2, ["C1"],
         [("shipcomponent", "Humans/Weapon/BulletMedium"), ("shipcomponent", "Humans/Weapon/Rocket"),
          ("shiphull", "Humans/ShipHull/Frigate"), ("shiphull", "Humans/ShipHull/Destroyer_1")]),
        ("F2", "HumTradeNetworks", "planetCulture", 2, ["A0", "D1"],
         [("shipcomponent", "Humans/Electronics/Scanner_1"), ("shiphull", "Humans/Structure/MilitaryStation2"),
          ("shiphull", "Humans/Structure/WeaponPlatform2"), ("shiphull", "Humans/Module/MediumMilitary"),
          ("shiphull", "Humans/Module/MediumCivil")]),
        ("G3", "HumBattlecruisers", "shipConstructions", 3, ["E2", "F2"],
         [("shipcomponent", "Humans/Weapon/BulletHeavy"), ("shiphull", "Humans/ShipHull/Cruiser_1"),
          ("shiphull", "Humans/ShipHull/Battleship_1"), ("shiphull", "Humans/Structure/MilitaryStation3"),
          ("shiphull", "Humans/Structure/WeaponPlatform3"), ("shiphull", "Humans/Module/HeavyMilitary"),
          ("shiphull", "Humans/Module/HeavyCivil")]),
        ("H3", "HumLaserBatteries", "shipWeapons", 3, ["E2", "laser"],
         [("shipcomponent", "Humans/Weapon/BeamLight"), ("shipcomponent", "Humans/Weapon/BeamMedium"),
          ("shipcomponent", "Humans/Weapon/BeamHeavy")]),
    ],
    "Xor": [
        ("A0", "XorHiveMinds", "planetResearch", 0, ["core"],
         [("shipcomponent", "Xor/Support/Miner_1"), ("shipcomponent", "Xor/Electronics/Scanner_1"),
          ("planetcomponent", "Xor/Special/XenoResearcher1"), ("planetcomponent", "Xor/Internal/OrbitalModule/Invasion1")]),
        ("B0", "XorSwarmDrones", "shipConstructions", 0, ["core"],
         [("shiphull", "Xor/Module/A"), ("shiphull", "Xor/Structure/Station1"),
          ("planetcomponent", "Xor/Orbital/Shipyard1"), ("planetcomponent", "Xor/Orbital/RepairDock1")]),
        ("C1", "XorNeuralLattice", "shipElectronics", 1, ["A0", "B0"],
         [("shipcomponent", "Xor/Energy/LargeReactor_1"), ("shipcomponent", "Xor/Support/RepairModule_1")]),
        ("D1", "XorCarapacePlating", "shipDefense", 1, ["B0"],
         [("shipcomponent", "Xor/Shield/Shield_1"), ("shipcomponent", "Xor/Engine/LargeEngine_1"),
          ("planetcomponent", "Xor/Special/PlanetaryShield1")]),
        ("E2", "XorSwarmCarriers", "shipConstructions", 2, ["D1", "C1"],
         [("shipcomponent", "Xor/Weapon/BulletMedium"), ("shipcomponent", "Xor/Weapon/Rocket"),
          ("shiphull", "Xor/ShipHull/Hull"), ("shiphull", "Xor/Module/B")]),
        ("F2", "XorPsionicResonance", "planetCulture", 2, ["C1"], [("passivebonus", "Xor/Bonus/PsionicResonance")]),
        ("G3", "XorDreadnoughtHives", "shipConstructions", 3, ["E2", "F2"],
         [("shipcomponent", "Xor/Weapon/BulletHeavy")]),
        ("H3", "XorLaserSynapses", "shipWeapons", 3, ["C1", "laser"],
         [("shipcomponent", "Xor/Weapon/BeamLight"), ("shipcomponent", "Xor/Weapon/BeamMedium"),
          ("shipcomponent", "Xor/Weapon/BeamHeavy")]),
    ],
    "Arthrox": [
        ("A0", "ArtDeepMining", "planetIndustry", 0, ["core"],
         [("shipcomponent", "Arthrox/Support/Miner_1"), ("shiphull", "Arthrox/Module/LightCivil"),
          ("planetcomponent", "Arthrox/Special/XenoResearcher1"),
          ("planetcomponent", "Arthrox/Internal/OrbitalModule/Invasion1")]),
        ("B0", "ArtMagmaForges", "planetIndustry", 0, ["core"],
         [("shipcomponent", "Arthrox/Support/RepairModule_1"), ("shiphull", "Arthrox/Module/LightMilitary"),
          ("planetcomponent", "Arthrox/Orbital/Shipyard1"), ("planetcomponent", "Arthrox/Orbital/RepairDock1")]),
        ("D1", "ArtCrystalArmor", "shipDefense", 1, ["B0"],
         [("shipcomponent", "Arthrox/Shield/Shield_1"), ("shiphull", "Arthrox/Structure/MilitaryStation1"),
          ("planetcomponent", "Arthrox/Special/PlanetaryShield1")]),
        ("C1", "ArtSeismicEngines", "shipEngines", 1, ["A0"],
         [("shipcomponent", "Arthrox/Engine/LargeEngine_1"), ("shipcomponent", "Arthrox/Energy/LargeReactor_1")]),
        ("E2", "ArtSiegeHulls", "shipConstructions", 2, ["D1", "C1"],
         [("shipcomponent", "Arthrox/Weapon/BulletMedium"), ("shipcomponent", "Arthrox/Weapon/Rocket"),
          ("shiphull", "Arthrox/ShipHull/Medium_Head_1"), ("shiphull", "Arthrox/Module/MediumMilitary"),
          ("shiphull", "Arthrox/Module/MediumCivil")]),
        ("F2", "ArtTerraforming", "planetSpecial", 2, ["A0"],
         [("shipcomponent", "Arthrox/Electronics/Scanner_1"), ("shiphull", "Arthrox/Structure/MilitaryStation2")]),
        ("G3", "ArtTitanHulls", "shipConstructions", 3, ["E2", "F2"],
         [("shipcomponent", "Arthrox/Weapon/BulletHeavy"), ("shiphull", "Arthrox/ShipHull/Heavy_Head_1"),
          ("shiphull", "Arthrox/ShipHull/Giant_Head_1"), ("shiphull", "Arthrox/Module/HeavyMilitary"),
          ("shiphull", "Arthrox/Module/HeavyCivil"), ("shiphull", "Arthrox/Structure/MilitaryStation3")]),
        ("H3", "ArtLaserLenses", "shipWeapons", 3, ["D1", "laser"],
         [("shipcomponent", "Arthrox/Weapon/BeamLight"), ("shipcomponent", "Arthrox/Weapon/BeamMedium"),
          ("shipcomponent", "Arthrox/Weapon/BeamHeavy")]),
    ],
}
BASE_NUMBERS = {"Humans": 100, "Xor": 200, "Arthrox": 300}
CORE_UNLOCKS = {
    race: [("shipcomponent", race + "/Weapon/BulletLight"), ("shipcomponent", race + "/Engine/SmallEngine_1"),
           ("shipcomponent", race + "/Energy/SmallReactor_1"), ("shipcomponent", race + "/Armor/Armor_1"),
           ("shipcomponent", race + "/Special/Outpost_1")] for race in RACES}
CORE_UNLOCKS["Humans"] += [("shiphull", "Humans/ShipHull/Corvette")]
CORE_UNLOCKS["Xor"] += [("shiphull", "Xor/ShipHull/Solo")]
CORE_UNLOCKS["Arthrox"] += [("shiphull", "Arthrox/ShipHull/Light_Head_1"), ("shiphull", "Arthrox/Module/Tail")]
for race in RACES:
    CORE_UNLOCKS[race] += [("planetcomponent", race + p) for p in (
        "/Defense/Bunker1", "/Research/Laboratory1", "/Industrial/Factory1", "/Culture/Theatre1",
        "/Internal/OrbitalModule/Colony1")] + [("shipcomponent", race + "/Support/ColonyModule_1")]

# The later technologies every race researches: (key, id suffix, class, level, parents, unlocks, English name,
# German name). The seven ids the computer opponents ask for first stand at the front of the tree.
LATER = [
    ("T1", "ShipConstructions/Tier1", "shipConstructions", 1, ["A0", "B0"], [("sc", "Armor/Armor_2")],
     "Composite Hull Plating", "Verbundpanzerung"),
    ("S1", "Special/Tier1", "shipSpecial", 1, ["A0", "B0"], [("sc", "Support/Miner_2")],
     "Asteroid Drills", "Asteroidenbohrer"),
    ("W1", "Weapons/Tier1", "shipWeapons", 1, ["A0", "B0"], [("sc", "Weapon/BulletLight_2")],
     "Rapid-Fire Cannons", "Schnellfeuerkanonen"),
    ("P1", "Empire/Research1", "planetResearch", 1, ["A0", "B0"], [("pc", "Research/Laboratory2")],
     "Research Institutes", "Forschungsinstitute"),
    ("FS", "ShipConstructions/FrigateSystems1", "shipConstructions", 2, ["T1", "C1"],
     [("pb", "HullPlating1")], "Frigate Systems", "Fregattensysteme"),
    ("CO", "Special/Colonization1", "shipSpecial", 2, ["S1", "A0", "D1"], [("pb", "Colonization1")],
     "Colonisation Programme", "Kolonisierungsprogramm"),
    ("LC", "ShipConstructions/LightCivilModuleStructureB1", "shipConstructions", 2, ["T1", "S1"],
     [("sc", "Support/RepairModule_2")], "Light Civil Module Frames", "Leichte zivile Modulrahmen"),
    ("EN", "Energy/Reactors2", "shipEnergySystems", 2, ["C1", "W1"], [("sc", "Energy/SmallReactor_2")],
     "Compact Reactors", "Kompaktreaktoren"),
    ("SC", "Electronics/Sensors1", "shipElectronics", 2, ["A0", "B0"], [("sc", "Electronics/Scanner_2")],
     "Deep-Space Sensors", "Tiefraumsensoren"),
    ("IN", "Empire/Industry2", "planetIndustry", 2, ["P1", "C1"], [("pc", "Industrial/Factory2")],
     "Automated Foundries", "Automatisierte Gießereien"),
    ("RS", "ShipConstructions/RaiderSystems1", "shipEngines", 3, ["FS", "EN"], [("sc", "Engine/SmallEngine_2")],
     "Raider Systems", "Kaperersysteme"),
    ("IC", "ShipConstructions/ImprovedCivilSystems1", "shipSpecial", 3, ["LC", "CO"], [("sc", "Support/Miner_3")],
     "Improved Civil Systems", "Verbesserte Zivilsysteme"),
    ("W2", "Weapons/Tier2", "shipWeapons", 2, ["W1", "C1"], [("sc", "Weapon/BulletMedium_2")],
     "Magnetic Accelerators", "Magnetbeschleuniger"),
    ("SH", "Defence/Shields2", "shipDefense", 2, ["D1", "C1"], [("sc", "Shield/Shield_2")],
     "Layered Shields", "Geschichtete Schilde"),
    ("CU", "Empire/Culture2", "planetCulture", 3, ["P1", "IN"], [("pc", "Culture/Theatre2")],
     "Cultural Centres", "Kulturzentren"),
    ("DF", "Empire/Defence2", "planetDefense", 3, ["D1", "IN"], [("pc", "Defense/Bunker2")],
     "Fortified Garrisons", "Befestigte Garnisonen"),
    ("AR", "ShipConstructions/Tier2", "shipConstructions", 4, ["FS", "G3"], [("sc", "Armor/Armor_3")],
     "Reactive Armour", "Reaktivpanzerung"),
    ("EL", "Energy/Reactors3", "shipEnergySystems", 4, ["EN", "RS"], [("sc", "Energy/LargeReactor_2")],
     "Fusion Cores", "Fusionskerne"),
    ("RO", "Weapons/Missiles2", "shipWeapons", 4, ["W2", "E2"], [("sc", "Weapon/Rocket_2")],
     "Guided Missiles", "Lenkraketen"),
    ("P3", "Empire/Research3", "planetResearch", 4, ["P1", "CU", "SC"], [("pc", "Research/Laboratory3")],
     "Research Academies", "Forschungsakademien"),
    ("TC", "Electronics/Targeting1", "shipElectronics", 4, ["SC", "SH"], [("pb", "Targeting1")],
     "Targeting Computers", "Zielcomputer"),
    ("LE", "Engines/Drives2", "shipEngines", 5, ["EL", "RS"], [("sc", "Engine/LargeEngine_2")],
     "Ion Drives", "Ionenantriebe"),
    ("S3", "Defence/Shields3", "shipDefense", 5, ["SH", "EL"], [("sc", "Shield/Shield_3")],
     "Phase Shields", "Phasenschilde"),
    ("I3", "Empire/Industry3", "planetIndustry", 5, ["IN", "P3"], [("pc", "Industrial/Factory3")],
     "Orbital Industry", "Orbitale Industrie"),
    ("BM", "Weapons/Beams2", "shipWeapons", 5, ["RO", "SH"], [("sc", "Weapon/BeamMedium_2")],
     "Focused Beams", "Fokussierte Strahlen"),
    ("BH", "Weapons/Tier3", "shipWeapons", 6, ["G3", "W2", "AR"], [("sc", "Weapon/BulletHeavy_2")],
     "Siege Cannons", "Belagerungskanonen"),
    ("T2", "Electronics/Targeting2", "shipElectronics", 6, ["TC", "BM"], [("pb", "Targeting2")],
     "Fire Control Networks", "Feuerleitnetze"),
    ("D3", "Empire/Defence3", "planetDefense", 6, ["DF", "S3"], [("pc", "Defense/Bunker3")],
     "Planetary Citadels", "Planetare Zitadellen"),
    ("BX", "Weapons/Beams3", "shipWeapons", 7, ["BM", "BH"], [("sc", "Weapon/BeamHeavy_2")],
     "Lance Arrays", "Lanzenbatterien"),
    ("HP", "ShipConstructions/Tier3", "shipConstructions", 7, ["AR", "FS", "BH"], [("pb", "HullPlating2")],
     "Capital Frames", "Großkampfrahmen"),
    ("OR", "Empire/Orbital2", "planetOrbital", 7, ["B0", "I3"], [("pb", "Logistics1")],
     "Orbital Logistics", "Orbitale Logistik"),
    ("CP", "Special/Supremacy", "shipSpecial", 8, ["BX", "T2", "S3"], [("pb", "Supremacy")],
     "Fleet Doctrine", "Flottendoktrin"),
    ("EP", "Empire/GoldenAge", "planetSpecial", 8, ["I3", "P3", "D3"], [("pb", "GoldenAge")],
     "Golden Age", "Goldenes Zeitalter"),
    ("C4", "ShipConstructions/Tier4", "shipConstructions", 9, ["HP", "CP"], [("pb", "HullPlating3")],
     "Adaptive Hulls", "Adaptive Rümpfe"),
    ("W4", "Weapons/Tier4", "shipWeapons", 9, ["BX", "BH", "T2"], [("pb", "Weaponry1")],
     "Superheavy Munitions", "Superschwere Munition"),
    ("E4", "Energy/Reactors4", "shipEnergySystems", 9, ["EL", "LE", "CP"], [("pb", "PowerGrid1")],
     "Zero-Point Cells", "Nullpunktzellen"),
    ("A4", "Empire/Ascendancy", "planetSpecial", 9, ["EP", "OR"], [("pb", "Ascendancy")],
     "Ascendancy", "Aufstieg"),
]

# What each race's later generations favour: a factor on the values that make a generation better.
FAVOUR = {
    "Humans": {"weapon": 1.0, "shield": 1.15, "armor": 1.0, "engine": 1.0, "reactor": 1.1, "support": 1.0,
               "scanner": 1.2, "planet": 1.1},
    "Xor": {"weapon": 1.15, "shield": 0.95, "armor": 1.0, "engine": 1.2, "reactor": 1.0, "support": 1.0,
            "scanner": 1.0, "planet": 1.0},
    "Arthrox": {"weapon": 1.0, "shield": 1.0, "armor": 1.2, "engine": 0.9, "reactor": 1.0, "support": 1.2,
                "scanner": 1.0, "planet": 1.05},
}

# Per later ship component: its first generation, its generation, the values that improve (factor) and the
# favour line. Costs rise by a third per generation.
SHIP_GENERATIONS = {
    "Armor/Armor_2": ("Armor/Armor_1", 2, {"hitpointsFactor": 1.15, "value": 1.5}, "armor"),
    "Armor/Armor_3": ("Armor/Armor_1", 3, {"hitpointsFactor": 1.3, "value": 2.0}, "armor"),
    "Support/Miner_2": ("Support/Miner_1", 2, {"value": 1.6}, "support"),
    "Support/Miner_3": ("Support/Miner_1", 3, {"value": 2.4}, "support"),
    "Support/RepairModule_2": ("Support/RepairModule_1", 2, {"value": 1.6, "radius": 1.25}, "support"),
    "Weapon/BulletLight_2": ("Weapon/BulletLight", 2, {"damageAmount": 1.5, "range": 1.1}, "weapon"),
    "Weapon/BulletMedium_2": ("Weapon/BulletMedium", 2, {"damageAmount": 1.5, "range": 1.1}, "weapon"),
    "Weapon/BulletHeavy_2": ("Weapon/BulletHeavy", 2, {"damageAmount": 1.5, "range": 1.1}, "weapon"),
    "Weapon/Rocket_2": ("Weapon/Rocket", 2, {"damageAmount": 1.5, "range": 1.15, "ammunition": 1.5}, "weapon"),
    "Weapon/BeamMedium_2": ("Weapon/BeamMedium", 2, {"damageAmount": 1.5, "range": 1.1}, "weapon"),
    "Weapon/BeamHeavy_2": ("Weapon/BeamHeavy", 2, {"damageAmount": 1.5, "range": 1.1}, "weapon"),
    "Energy/SmallReactor_2": ("Energy/SmallReactor_1", 2, {"output": 1.6, "capacity": 1.5}, "reactor"),
    "Energy/LargeReactor_2": ("Energy/LargeReactor_1", 2, {"output": 1.6, "capacity": 1.5}, "reactor"),
    "Engine/SmallEngine_2": ("Engine/SmallEngine_1", 2, {"power": 1.4, "impulse": 1.4}, "engine"),
    "Engine/LargeEngine_2": ("Engine/LargeEngine_1", 2, {"power": 1.4, "impulse": 1.4}, "engine"),
    "Electronics/Scanner_2": ("Electronics/Scanner_1", 2, {"range": 1.5, "strength": 2.0}, "scanner"),
    "Shield/Shield_2": ("Shield/Shield_1", 2, {"strength": 1.5, "energy": 1.4, "reloadRate": 1.5}, "shield"),
    "Shield/Shield_3": ("Shield/Shield_1", 3, {"strength": 2.2, "energy": 2.0, "reloadRate": 2.2}, "shield"),
}
SHIP_NAMES = {
    "Armor/Armor_2": ("Composite Armour", "Verbundpanzer"), "Armor/Armor_3": ("Reactive Armour", "Reaktivpanzer"),
    "Support/Miner_2": ("Drill Miner", "Bohrförderer"), "Support/Miner_3": ("Deep-Core Miner", "Tiefenförderer"),
    "Support/RepairModule_2": ("Repair Frame", "Reparaturrahmen"),
    "Weapon/BulletLight_2": ("Rapid Cannon", "Schnellfeuerkanone"),
    "Weapon/BulletMedium_2": ("Mass Driver", "Massebeschleuniger"),
    "Weapon/BulletHeavy_2": ("Siege Cannon", "Belagerungskanone"),
    "Weapon/Rocket_2": ("Guided Missile", "Lenkrakete"),
    "Weapon/BeamMedium_2": ("Focused Beam", "Fokusstrahl"), "Weapon/BeamHeavy_2": ("Lance", "Lanze"),
    "Energy/SmallReactor_2": ("Compact Reactor", "Kompaktreaktor"),
    "Energy/LargeReactor_2": ("Fusion Core", "Fusionskern"),
    "Engine/SmallEngine_2": ("Raider Engine", "Kaperertriebwerk"), "Engine/LargeEngine_2": ("Ion Drive", "Ionenantrieb"),
    "Electronics/Scanner_2": ("Deep-Space Scanner", "Tiefraumscanner"),
    "Shield/Shield_2": ("Layered Shield", "Schichtschild"), "Shield/Shield_3": ("Phase Shield", "Phasenschild"),
}

# Per later planet component: its first generation, generation, the output and bonus factor.
PLANET_GENERATIONS = {
    "Research/Laboratory2": ("Research/Laboratory1", 2, 1.8),
    "Research/Laboratory3": ("Research/Laboratory1", 3, 2.8),
    "Industrial/Factory2": ("Industrial/Factory1", 2, 1.8),
    "Industrial/Factory3": ("Industrial/Factory1", 3, 2.8),
    "Culture/Theatre2": ("Culture/Theatre1", 2, 1.8),
    "Defense/Bunker2": ("Defense/Bunker1", 2, 1.8),
    "Defense/Bunker3": ("Defense/Bunker1", 3, 2.8),
}
PLANET_NAMES = {
    "Research/Laboratory2": ("Research Institute", "Forschungsinstitut"),
    "Research/Laboratory3": ("Research Academy", "Forschungsakademie"),
    "Industrial/Factory2": ("Automated Foundry", "Automatisierte Gießerei"),
    "Industrial/Factory3": ("Orbital Works", "Orbitalwerk"),
    "Culture/Theatre2": ("Cultural Centre", "Kulturzentrum"),
    "Defense/Bunker2": ("Garrison", "Garnison"),
    "Defense/Bunker3": ("Citadel", "Zitadelle"),
}

# Passive bonuses: (group, generation, {bonus: share}, English, German). Race lines differ in their capstones.
def research_description(race, level, unlocks):
    """A technology's description in both languages, naming what it opens by the names a player reads (the
    records without a display name of their own are left out rather than shown by their ids)."""
    bonuses = passive_bonuses(race)
    en_names, de_names = [], []
    for kind, ident in unlocks:
        if kind == "sc" and ident in SHIP_NAMES:
            en, de = SHIP_NAMES[ident]
        elif kind == "pc" and ident in PLANET_NAMES:
            en, de = PLANET_NAMES[ident]
        elif kind == "pb" and ident in bonuses:
            en, de = bonuses[ident][3], bonuses[ident][4]
        else:
            continue
        en_names.append(en)
        de_names.append(de)
    if not en_names:
        return ("Level %d research of the %s." % (level, race),
                "Forschung der Stufe %d der %s." % (level, RACE_NAME_DE[race]))
    return ("Level %d research of the %s: opens %s." % (level, race, ", ".join(en_names)),
            "Forschung der Stufe %d der %s: ermöglicht %s." % (level, RACE_NAME_DE[race], ", ".join(de_names)))


def passive_bonuses(race):
    lines = {
        "HullPlating1": ("HullPlating", 1, {"increased_hull_hitpoints": 0.1}, "Hull Plating", "Rumpfpanzerung"),
        "HullPlating2": ("HullPlating", 2, {"increased_hull_hitpoints": 0.2, "increased_armor_hitpoints": 0.1},
                         "Hull Plating", "Rumpfpanzerung"),
        "Colonization1": ("Colonization", 1, {"increased_population_growth": 0.1}, "Colonisation",
                          "Kolonisierung"),
        # Targeting computers plot evasive courses: the ship code reads no hit-chance bonus.
        "Targeting1": ("Targeting", 1, {"increased_engine_acceleration": 0.05}, "Evasive Plotting",
                       "Ausweichkurse"),
        "Targeting2": ("Targeting", 2, {"increased_engine_acceleration": 0.1, "increased_armor_absorb": 0.05},
                       "Evasive Plotting", "Ausweichkurse"),
        "HullPlating3": ("HullPlating", 3, {"increased_hull_hitpoints": 0.3, "increased_armor_hitpoints": 0.15},
                         "Hull Plating", "Rumpfpanzerung"),
        # No weapon reads a damage bonus; the fourth weapon tier's lasting gain is a hull built to carry it.
        "Weaponry1": ("Weaponry", 1, {"increased_hull_hitpoints": 0.1, "increased_armor_resistance_particle": 0.15},
                      "Heavy Gun Decks", "Schwere Geschützdecks"),
        "PowerGrid1": ("PowerGrid", 1, {"increased_energy_storage": 0.2, "increased_engine_acceleration": 0.1},
                       "Zero-Point Cells", "Nullpunktzellen"),
        "Ascendancy": ("Ascendancy", 1, {"increased_research_points": 0.1, "increased_production_points": 0.1,
                                         "increased_culture_points": 0.1}, "Ascendancy", "Aufstieg"),
        "Logistics1": ("Logistics", 1, {"increased_production_points": 0.1}, "Orbital Logistics",
                       "Orbitale Logistik"),
    }
    supremacy = {"Humans": {"increased_armor_hitpoints": 0.15, "increased_engine_acceleration": 0.05},
                 "Xor": {"increased_engine_max_speed": 0.15, "increased_hull_hitpoints": 0.1},
                 "Arthrox": {"increased_armor_hitpoints": 0.2, "increased_base_armor": 0.1}}[race]
    golden = {"Humans": {"increased_culture_points": 0.15, "increased_research_points": 0.1},
              "Xor": {"increased_population_growth": 0.15, "increased_production_points": 0.1},
              "Arthrox": {"increased_production_points": 0.15, "increased_research_points": 0.1}}[race]
    if race == "Xor":
        lines["PsionicResonance"] = ("PsionicResonance", 1, {"increased_culture_points": 0.1,
                                                             "increased_population_growth": 0.05},
                                     "Psionic Resonance", "Psionische Resonanz")
    lines["Supremacy"] = ("Supremacy", 1, supremacy, "Fleet Doctrine", "Flottendoktrin")
    lines["GoldenAge"] = ("GoldenAge", 1, golden, "Golden Age", "Goldenes Zeitalter")
    return lines


def slug(text):
    return re.sub(r"[^a-z0-9]+", "_", text.lower()).strip("_")


def tech_id(race, key, base_ids):
    if key == "core":
        return race
    if key in base_ids:
        return base_ids[key]
    for entry in LATER:
        if entry[0] == key:
            return race + "/" + entry[1]
    raise KeyError(key)


# The shared Laser tree: (id, number id, level, parents, unlocks).
LASER = [
    ("LaserFocusing", 400, 1, ["Laser"], [("passivebonus", "LaserDamage1")]),
    ("LaserPulseEmitters", 401, 2, ["LaserFocusing"], [("passivebonus", "LaserDamage2")]),
    ("LaserBeamArrays", 402, 3, ["LaserPulseEmitters"], []),
    ("LaserCapacitors", 403, 4, ["LaserBeamArrays", "LaserFocusing"], [("passivebonus", "LaserDamage3")]),
    ("LaserOptics", 404, 5, ["LaserCapacitors", "LaserPulseEmitters"], [("passivebonus", "LaserRange1")]),
    ("LaserOverchargers", 405, 6, ["LaserOptics", "LaserCapacitors"], [("passivebonus", "LaserDamage4")]),
]
# No weapon reads a damage or range bonus, so the laser lines guard against lasers and speed the beam ships.
LASER_BONUSES = {
    "LaserDamage1": ("LaserDamage", 1, {"increased_armor_resistance_laser": 0.05}, "Laser Hardening",
                     "Laserhärtung"),
    "LaserDamage2": ("LaserDamage", 2, {"increased_armor_resistance_laser": 0.1, "increased_armor_absorb": 0.02},
                     "Laser Hardening", "Laserhärtung"),
    "LaserDamage3": ("LaserDamage", 3, {"increased_armor_resistance_laser": 0.15, "increased_armor_absorb": 0.04},
                     "Laser Hardening", "Laserhärtung"),
    "LaserRange1": ("LaserRange", 1, {"increased_engine_acceleration": 0.05, "increased_engine_max_speed": 0.05},
                    "Beam Ship Manoeuvring", "Strahlschiffmanöver"),
    "LaserDamage4": ("LaserDamage", 4, {"increased_armor_resistance_laser": 0.2, "increased_armor_absorb": 0.06},
                     "Laser Hardening", "Laserhärtung"),
}
LASER_NAMES = {"LaserCapacitors": ("Laser Capacitors", "Laserkondensatoren"),
               "LaserOptics": ("Adaptive Optics", "Adaptive Optik"),
               "LaserOverchargers": ("Laser Overchargers", "Laserüberlader")}

# The trees of the other technology cores a player may choose before a match: (core, number id, English,
# German, description, technologies). A technology is (id, level, parents, technology class, passive bonus,
# English, German); its number id is the core's times 100 plus its place. The weapon cores strengthen their
# own weapons and guard against them, the basic cores the hulls, planets and people every race has.
CORE_TREES = [
    ("Ion", 5, "Ion Weapons", "Ionenwaffen",
     ("The ion tree: deflection of ion and laser fire, ion shielding and ion thrusters.",
      "Der Ionenbaum: Ablenkung von Ionen- und Laserfeuer, Ionenabschirmung und Ionenschubdüsen."), [
        ("IonCoils", 1, ["Ion"], "shipWeapons", "IonDamage1", "Ion Coils", "Ionenspulen"),
        ("IonFieldPlating", 2, ["IonCoils"], "shipDefense", "IonResistance1", "Ion Field Plating",
         "Ionenfeldpanzerung"),
        ("IonThrusters", 3, ["IonFieldPlating"], "shipEngines", "IonDrive1", "Ion Thrusters", "Ionenschubdüsen"),
        ("IonAccelerators", 4, ["IonThrusters", "IonCoils"], "shipWeapons", "IonDamage2", "Ion Accelerators",
         "Ionenbeschleuniger"),
        ("IonLenses", 5, ["IonAccelerators", "IonFieldPlating"], "shipWeapons", "IonRange1", "Ion Lenses",
         "Ionenlinsen"),
        ("IonStormEmitters", 6, ["IonLenses", "IonAccelerators"], "shipWeapons", "IonDamage3",
         "Ion Storm Emitters", "Ionensturmstrahler"),
    ]),
    ("Antimatter", 6, "Antimatter Weapons", "Antimateriewaffen",
     ("The antimatter tree: screens against warheads, annihilation shielding and antimatter fuel.",
      "Der Antimateriebaum: Schirme gegen Sprengköpfe, Annihilationsabschirmung und Antimaterietreibstoff."), [
        ("AntimatterTraps", 1, ["Antimatter"], "shipWeapons", "AntimatterDamage1", "Antimatter Traps",
         "Antimateriefallen"),
        ("AntimatterShielding", 2, ["AntimatterTraps"], "shipDefense", "AntimatterResistance1",
         "Annihilation Shielding", "Annihilationsabschirmung"),
        ("AntimatterFuel", 3, ["AntimatterShielding"], "shipEnergySystems", "AntimatterDrive1", "Antimatter Fuel",
         "Antimaterietreibstoff"),
        ("AntimatterWarheads", 4, ["AntimatterFuel", "AntimatterTraps"], "shipWeapons", "AntimatterDamage2",
         "Antimatter Warheads", "Antimateriesprengköpfe"),
        ("AntimatterGuidance", 5, ["AntimatterWarheads", "AntimatterShielding"], "shipElectronics",
         "AntimatterRange1", "Warhead Guidance", "Sprengkopfsteuerung"),
        ("AntimatterAnnihilators", 6, ["AntimatterGuidance", "AntimatterWarheads"], "shipWeapons",
         "AntimatterDamage3", "Annihilators", "Annihilatoren"),
    ]),
    ("Plasma", 7, "Plasma Weapons", "Plasmawaffen",
     ("The plasma tree: plasma-hardened armour, plasma containment and plasma drives.",
      "Der Plasmabaum: plasmagehärtete Panzerung, Plasmaeindämmung und Plasmaantriebe."), [
        ("PlasmaInjectors", 1, ["Plasma"], "shipWeapons", "PlasmaDamage1", "Plasma Injectors", "Plasmainjektoren"),
        ("PlasmaContainment", 2, ["PlasmaInjectors"], "shipDefense", "PlasmaResistance1", "Plasma Containment",
         "Plasmaeindämmung"),
        ("PlasmaDrives", 3, ["PlasmaContainment"], "shipEngines", "PlasmaDrive1", "Plasma Drives",
         "Plasmaantriebe"),
        ("PlasmaCannons", 4, ["PlasmaDrives", "PlasmaInjectors"], "shipWeapons", "PlasmaDamage2", "Plasma Cannons",
         "Plasmakanonen"),
        ("MagneticBottles", 5, ["PlasmaCannons", "PlasmaContainment"], "shipWeapons", "PlasmaRange1",
         "Magnetic Bottles", "Magnetflaschen"),
        ("PlasmaTorrents", 6, ["MagneticBottles", "PlasmaCannons"], "shipWeapons", "PlasmaDamage3",
         "Plasma Torrents", "Plasmaströme"),
    ]),
    ("Engineering", 8, "Engineering", "Ingenieurwesen",
     ("The engineering tree: sturdier and lighter hulls and faster production.",
      "Der Ingenieursbaum: festere und leichtere Rümpfe und schnellere Fertigung."), [
        ("StructuralAnalysis", 1, ["Engineering"], "shipConstructions", "HullIntegrity1", "Structural Analysis",
         "Strukturanalyse"),
        ("LightAlloys", 2, ["StructuralAnalysis"], "shipConstructions", "LightAlloys1", "Light Alloys",
         "Leichtlegierungen"),
        ("AssemblyLines", 3, ["LightAlloys"], "planetIndustry", "AssemblyLines1", "Assembly Lines",
         "Fließbänder"),
        ("ReinforcedFrames", 4, ["AssemblyLines", "StructuralAnalysis"], "shipConstructions", "HullIntegrity2",
         "Reinforced Frames", "Verstärkte Rahmen"),
        ("ProductionPlanning", 5, ["ReinforcedFrames", "AssemblyLines"], "planetIndustry", "AssemblyLines2",
         "Production Planning", "Fertigungsplanung"),
        ("MegaStructures", 6, ["ProductionPlanning", "ReinforcedFrames"], "shipConstructions", "HullIntegrity3",
         "Megastructures", "Megastrukturen"),
    ]),
    ("Nanotech", 9, "Nanotechnology", "Nanotechnologie",
     ("The nanotechnology tree: self-mending armour, nano medicine and nano fabrication.",
      "Der Nanotechnologiebaum: selbstheilende Panzerung, Nanomedizin und Nanofertigung."), [
        ("NanoAssemblers", 1, ["Nanotech"], "shipDefense", "NanoArmour1", "Nano Assemblers", "Nanoassembler"),
        ("NanoMedicine", 2, ["NanoAssemblers"], "planetSpecial", "NanoMedicine1", "Nano Medicine",
         "Nanomedizin"),
        ("NanoCoatings", 3, ["NanoMedicine"], "shipDefense", "NanoCoatings1", "Nano Coatings",
         "Nanobeschichtungen"),
        ("SelfMendingArmour", 4, ["NanoCoatings", "NanoAssemblers"], "shipDefense", "NanoArmour2",
         "Self-Mending Armour", "Selbstheilende Panzerung"),
        ("NanoFabricators", 5, ["SelfMendingArmour", "NanoMedicine"], "planetIndustry", "NanoFabricators1",
         "Nano Fabricators", "Nanofabrikatoren"),
        ("NaniteSwarms", 6, ["NanoFabricators", "SelfMendingArmour"], "shipSpecial", "NanoArmour3",
         "Nanite Swarms", "Nanitenschwärme"),
    ]),
    ("Cybernetics", 10, "Cybernetics", "Kybernetik",
     ("The cybernetics tree: thinking machines for research, implants for soldiers and boarding crews.",
      "Der Kybernetikbaum: denkende Maschinen für die Forschung, Implantate für Soldaten und Enterkommandos."), [
        ("NeuralInterfaces", 1, ["Cybernetics"], "planetResearch", "CyberResearch1", "Neural Interfaces",
         "Neuronale Schnittstellen"),
        ("CombatImplants", 2, ["NeuralInterfaces"], "planetDefense", "CombatImplants1", "Combat Implants",
         "Kampfimplantate"),
        ("TargetingImplants", 3, ["CombatImplants"], "shipElectronics", "TargetingImplants1",
         "Targeting Implants", "Zielimplantate"),
        ("ThinkingMachines", 4, ["TargetingImplants", "NeuralInterfaces"], "planetResearch", "CyberResearch2",
         "Thinking Machines", "Denkende Maschinen"),
        ("AssaultCyborgs", 5, ["ThinkingMachines", "CombatImplants"], "planetDefense", "CombatImplants2",
         "Assault Cyborgs", "Sturmcyborgs"),
        ("SyntheticMinds", 6, ["AssaultCyborgs", "ThinkingMachines"], "planetResearch", "CyberResearch3",
         "Synthetic Minds", "Synthetische Geister"),
    ]),
    ("Expansion", 11, "Expansion", "Expansion",
     ("The expansion tree: growing colonies, settlers and the culture of the frontier.",
      "Der Expansionsbaum: wachsende Kolonien, Siedler und die Kultur der Grenzwelten."), [
        ("ColonyLogistics", 1, ["Expansion"], "planetSpecial", "ColonyGrowth1", "Colony Logistics",
         "Koloniallogistik"),
        ("SettlerPrograms", 2, ["ColonyLogistics"], "planetDefense", "SettlerPrograms1", "Settler Programmes",
         "Siedlerprogramme"),
        ("FrontierCulture", 3, ["SettlerPrograms"], "planetCulture", "FrontierCulture1", "Frontier Culture",
         "Grenzweltkultur"),
        ("HabitatDomes", 4, ["FrontierCulture", "ColonyLogistics"], "planetSpecial", "ColonyGrowth2",
         "Habitat Domes", "Habitatkuppeln"),
        ("SupplyNetworks", 5, ["HabitatDomes", "SettlerPrograms"], "planetIndustry", "SupplyNetworks1",
         "Supply Networks", "Versorgungsnetze"),
        ("InterstellarSettlement", 6, ["SupplyNetworks", "HabitatDomes"], "planetSpecial", "ColonyGrowth3",
         "Interstellar Settlement", "Interstellare Besiedlung"),
    ]),
]
# Their passive bonuses: (group, generation, {bonus: share}, English, German). Ships read no weapon damage,
# range or hit-chance bonus, so the weapon cores' lines harden ships against their own kind of weapon (and,
# for ion, against energy weapons) and drive the ships that carry them.
CORE_BONUSES = {
    "IonDamage1": ("IonDamage", 1, {"increased_armor_resistance_ion": 0.05, "increased_armor_resistance_laser": 0.05},
                   "Energy Deflection", "Energieablenkung"),
    "IonDamage2": ("IonDamage", 2, {"increased_armor_resistance_ion": 0.1, "increased_armor_resistance_laser": 0.1},
                   "Energy Deflection", "Energieablenkung"),
    "IonDamage3": ("IonDamage", 3, {"increased_armor_resistance_ion": 0.15, "increased_armor_resistance_laser": 0.15,
                                 "increased_engine_acceleration": 0.05}, "Energy Deflection", "Energieablenkung"),
    "IonResistance1": ("IonResistance", 1, {"increased_armor_resistance_ion": 0.15,
                                            "increased_hull_resistance_ion": 0.1}, "Ion Shielding",
                       "Ionenabschirmung"),
    "IonDrive1": ("IonDrive", 1, {"increased_engine_acceleration": 0.1}, "Ion Thrusters", "Ionenschubdüsen"),
    "IonRange1": ("IonRange", 1, {"increased_engine_acceleration": 0.1, "increased_engine_max_speed": 0.05},
                  "Ion Vectoring", "Ionenschubvektor"),
    "AntimatterDamage1": ("AntimatterDamage", 1, {"increased_armor_resistance_antimatter": 0.05,
                                                  "increased_armor_resistance_particle": 0.05},
                          "Warhead Screens", "Sprengkopfschirme"),
    "AntimatterDamage2": ("AntimatterDamage", 2, {"increased_armor_resistance_antimatter": 0.1,
                                                  "increased_armor_resistance_particle": 0.1},
                          "Warhead Screens", "Sprengkopfschirme"),
    "AntimatterDamage3": ("AntimatterDamage", 3, {"increased_armor_resistance_antimatter": 0.15,
                                                  "increased_armor_resistance_particle": 0.15,
                                                  "increased_hull_hitpoints": 0.05},
                          "Warhead Screens", "Sprengkopfschirme"),
    "AntimatterResistance1": ("AntimatterResistance", 1, {"increased_armor_resistance_antimatter": 0.15,
                                                          "increased_hull_resistance_antimatter": 0.1},
                              "Annihilation Shielding", "Annihilationsabschirmung"),
    "AntimatterDrive1": ("AntimatterDrive", 1, {"increased_engine_max_speed": 0.05,
                                                "increased_engine_acceleration": 0.05},
                         "Antimatter Fuel", "Antimaterietreibstoff"),
    "AntimatterRange1": ("AntimatterRange", 1, {"decreased_hull_weight": 0.1, "increased_engine_acceleration": 0.05},
                         "Warhead Guidance", "Sprengkopfsteuerung"),
    "PlasmaDamage1": ("PlasmaDamage", 1, {"increased_armor_resistance_plasma": 0.05, "increased_armor_absorb": 0.02},
                      "Plasma Hardening", "Plasmahärtung"),
    "PlasmaDamage2": ("PlasmaDamage", 2, {"increased_armor_resistance_plasma": 0.1, "increased_armor_absorb": 0.04},
                      "Plasma Hardening", "Plasmahärtung"),
    "PlasmaDamage3": ("PlasmaDamage", 3, {"increased_armor_resistance_plasma": 0.15, "increased_armor_absorb": 0.06,
                                    "increased_hull_hitpoints": 0.05}, "Plasma Hardening", "Plasmahärtung"),
    "PlasmaResistance1": ("PlasmaResistance", 1, {"increased_armor_resistance_plasma": 0.15,
                                                  "increased_hull_resistance_plasma": 0.1},
                          "Plasma Containment", "Plasmaeindämmung"),
    "PlasmaDrive1": ("PlasmaDrive", 1, {"increased_engine_max_speed": 0.1}, "Plasma Drives", "Plasmaantriebe"),
    "PlasmaRange1": ("PlasmaRange", 1, {"increased_engine_max_speed": 0.05, "increased_engine_acceleration": 0.1},
                     "Magnetic Nozzles", "Magnetdüsen"),
    "HullIntegrity1": ("HullIntegrity", 1, {"increased_hull_hitpoints": 0.05}, "Hull Integrity",
                       "Rumpfintegrität"),
    "HullIntegrity2": ("HullIntegrity", 2, {"increased_hull_hitpoints": 0.1, "increased_armor_hitpoints": 0.05},
                       "Hull Integrity", "Rumpfintegrität"),
    "HullIntegrity3": ("HullIntegrity", 3, {"increased_hull_hitpoints": 0.15, "increased_armor_hitpoints": 0.1},
                       "Hull Integrity", "Rumpfintegrität"),
    "LightAlloys1": ("LightAlloys", 1, {"decreased_hull_weight": 0.1}, "Light Alloys", "Leichtlegierungen"),
    "AssemblyLines1": ("AssemblyLines", 1, {"increased_production_points": 0.05}, "Assembly Lines",
                       "Fließbänder"),
    "AssemblyLines2": ("AssemblyLines", 2, {"increased_production_points": 0.1,
                                            "increased_productionpool_max_usage": 0.1},
                       "Assembly Lines", "Fließbänder"),
    "NanoArmour1": ("NanoArmour", 1, {"increased_armor_hitpoints": 0.05}, "Nano Armour", "Nanopanzerung"),
    "NanoArmour2": ("NanoArmour", 2, {"increased_armor_hitpoints": 0.1}, "Nano Armour", "Nanopanzerung"),
    "NanoArmour3": ("NanoArmour", 3, {"increased_armor_hitpoints": 0.15, "increased_armor_absorb": 0.05},
                    "Nano Armour", "Nanopanzerung"),
    "NanoMedicine1": ("NanoMedicine", 1, {"increased_population_growth": 0.05}, "Nano Medicine", "Nanomedizin"),
    "NanoCoatings1": ("NanoCoatings", 1, {"increased_armor_absorb": 0.1}, "Nano Coatings", "Nanobeschichtungen"),
    "NanoFabricators1": ("NanoFabricators", 1, {"increased_productionpool_input": 0.1}, "Nano Fabricators",
                         "Nanofabrikatoren"),
    "CyberResearch1": ("CyberResearch", 1, {"increased_research_points": 0.05}, "Machine Research",
                       "Maschinenforschung"),
    "CyberResearch2": ("CyberResearch", 2, {"increased_research_points": 0.1}, "Machine Research",
                       "Maschinenforschung"),
    "CyberResearch3": ("CyberResearch", 3, {"increased_research_points": 0.15}, "Machine Research",
                       "Maschinenforschung"),
    "CombatImplants1": ("CombatImplants", 1, {"increased_ground_troop_strength": 0.1}, "Combat Implants",
                        "Kampfimplantate"),
    "CombatImplants2": ("CombatImplants", 2, {"increased_ground_troop_strength": 0.2,
                                              "increased_invasion_troop_count": 0.1},
                        "Combat Implants", "Kampfimplantate"),
    "TargetingImplants1": ("TargetingImplants", 1, {"increased_ground_troop_strength": 0.05,
                                                    "increased_invasion_troop_count": 0.05},
                           "Boarding Implants", "Enterimplantate"),
    "ColonyGrowth1": ("ColonyGrowth", 1, {"increased_population_growth": 0.05}, "Colony Growth",
                      "Koloniewachstum"),
    "ColonyGrowth2": ("ColonyGrowth", 2, {"increased_population_growth": 0.1}, "Colony Growth",
                      "Koloniewachstum"),
    "ColonyGrowth3": ("ColonyGrowth", 3, {"increased_population_growth": 0.15, "increased_culture_points": 0.05},
                      "Colony Growth", "Koloniewachstum"),
    "SettlerPrograms1": ("SettlerPrograms", 1, {"increased_troopcount": 0.1}, "Settler Programmes",
                         "Siedlerprogramme"),
    "FrontierCulture1": ("FrontierCulture", 1, {"increased_culture_points": 0.1}, "Frontier Culture",
                         "Grenzweltkultur"),
    "SupplyNetworks1": ("SupplyNetworks", 1, {"increased_productionpool_input": 0.1,
                                              "increased_production_points": 0.05},
                        "Supply Networks", "Versorgungsnetze"),
}

CLASS_ICON = {
    "shipConstructions": "Icon/ShipComponentClasses/ShipConstructions", "shipEnergySystems": "Icon/ShipComponentClasses/Energy",
    "shipEngines": "Icon/ShipComponentClasses/Energy", "shipWeapons": "Icon/ShipComponentClasses/Weapon",
    "shipElectronics": "Icon/ShipComponentClasses/Electronics", "shipDefense": "Icon/ShipComponentClasses/Defense",
    "shipSpecial": "Icon/ShipComponentClasses/Special", "planetIndustry": "Icon/PlanetComponentClasses/Industry",
    "planetCulture": "Icon/PlanetComponentClasses/Culture", "planetResearch": "Icon/PlanetComponentClasses/Research",
    "planetDefense": "Icon/PlanetComponentClasses/Defense", "planetOrbital": "Icon/PlanetComponentClasses/Orbital",
    "planetSpecial": "Icon/PlanetComponentClasses/Special",
}


# ---- the technologies -------------------------------------------------------------------------------------

class Tech:
    def __init__(self, ident, number, core_type, name, desc, tech_class, level, parents, unlocks, icon=None):
        self.id, self.number, self.core_type = ident, number, core_type
        self.name, self.desc, self.tech_class, self.level = name, desc, tech_class, level
        self.parents, self.unlocks = parents, unlocks
        self.icon = icon or CLASS_ICON.get(tech_class, "Icon/Technologies/" + ident)


BASE_KEYS = {  # the name keys of the first technologies, by id
}


def snake(ident):
    return re.sub(r"(?<!^)(?=[A-Z])", "_", ident).lower()


def base_name_key(race, ident):
    # HumColonyAdministration -> tech_hum_colony_administration
    return "tech_" + snake(ident)


def later_unlock(race, kind, suffix):
    if kind == "sc":
        return ("shipcomponent", race + "/" + suffix)
    if kind == "pc":
        return ("planetcomponent", race + "/" + suffix)
    return ("passivebonus", race + "/Bonus/" + suffix)


def race_tree(race):
    base_ids = {key: ident for key, ident, _c, _l, _p, _u in BASE[race]}
    techs = [Tech(race, {"Humans": 1, "Xor": 2, "Arthrox": 3}[race], "race", "[tech_%s]" % race.lower(),
                  "[tech_%s_desc]" % race.lower(), "core", -1, [], CORE_UNLOCKS[race],
                  icon="Icon/Technologies/" + race)]
    for number, (key, ident, tech_class, level, parents, unlocks) in enumerate(BASE[race]):
        key_name = base_name_key(race, ident)
        techs.append(Tech(ident, BASE_NUMBERS[race] + number, "none", "[%s]" % key_name, "[%s_desc]" % key_name,
                          tech_class, level, [tech_id(race, p, base_ids) for p in parents if p != "laser"], unlocks))
        if "laser" in parents:
            techs[-1].junction = "LaserFocusing"
    for number, (key, suffix, tech_class, level, parents, unlocks, _en, _de) in enumerate(LATER):
        key_name = "tech_%s_%s" % (RACE_KEY[race], slug(suffix))
        techs.append(Tech(race + "/" + suffix, BASE_NUMBERS[race] + 20 + number, "none", "[%s]" % key_name,
                          "[%s_desc]" % key_name, tech_class, level, [tech_id(race, p, base_ids) for p in parents],
                          [later_unlock(race, k, s) for k, s in unlocks]))
    return techs


def laser_tree():
    techs = [Tech("Laser", 4, "free", "[tech_laser]", "[tech_laser_desc]", "core", -1, [], [],
                  icon="Icon/Technologies/Laser")]
    for ident, number, level, parents, unlocks in LASER:
        key_name = "tech_" + snake(ident)
        techs.append(Tech(ident, number, "none", "[%s]" % key_name, "[%s_desc]" % key_name, "shipWeapons", level,
                          parents, unlocks))
    return techs


def core_tree(core):
    name, number, _en, _de, _desc, entries = core
    techs = [Tech(name, number, "free", "[tech_%s]" % snake(name), "[tech_%s_desc]" % snake(name), "core", -1, [],
                  [], icon="Icon/Technologies/" + name)]
    for place, (ident, level, parents, tech_class, bonus, _e, _d) in enumerate(entries):
        key_name = "tech_" + snake(ident)
        techs.append(Tech(ident, number * 100 + place, "none", "[%s]" % key_name, "[%s_desc]" % key_name,
                          tech_class, level, parents, [("passivebonus", bonus)]))
    return techs


def core_texts(core):
    name, _number, en, de, desc, entries = core
    texts = {"tech_" + snake(name): (en, de), "tech_%s_desc" % snake(name): desc}
    for ident, level, _parents, _class, bonus, t_en, t_de in entries:
        b_en, b_de = CORE_BONUSES[bonus][3], CORE_BONUSES[bonus][4]
        texts["tech_" + snake(ident)] = (t_en, t_de)
        texts["tech_%s_desc" % snake(ident)] = ("Level %d research of the %s tree: opens %s." % (level, en, b_en),
                                               "Forschung der Stufe %d des Baums %s: ermöglicht %s." % (level, de,
                                                                                                      b_de))
    return texts


def technologies_xml(trees):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- The technologies of the research trees, written by tools/make_techtrees.py. A technology's level,",
             "     cost, links and, for \"none\", its tree come from the tree files (TechIndex.xml); the cores name",
             "     their own tree. Names and descriptions are translation keys. -->",
             "<technologies>"]
    for name, techs in trees:
        lines.append("  <!-- %s tree -->" % name)
        for t in techs:
            lines += ["  <technology>", "    <id>%s</id>" % t.id, "    <numberId>%d</numberId>" % t.number,
                      "    <coreType>%s</coreType>" % t.core_type, "    <name>%s</name>" % t.name,
                      "    <description>%s</description>" % t.desc,
                      "    <iconTextureId>%s</iconTextureId>" % t.icon, "    <techClass>%s</techClass>" % t.tech_class,
                      "  </technology>"]
    lines += ["</technologies>", ""]
    return "\n".join(lines)


GRAPH_HEAD = """<?xml version="1.0" encoding="UTF-8" standalone="no"?>
<graphml xmlns="http://graphml.graphdrawing.org/xmlns" xmlns:java="http://www.yworks.com/xml/yfiles-common/1.0/java" xmlns:sys="http://www.yworks.com/xml/yfiles-common/markup/primitives/2.0" xmlns:x="http://www.yworks.com/xml/yfiles-common/markup/2.0" xmlns:xsi="http://www.w3.org/2001/XMLSchema-instance" xmlns:y="http://www.yworks.com/xml/graphml" xmlns:yed="http://www.yworks.com/xml/yed/3" xsi:schemaLocation="http://graphml.graphdrawing.org/xmlns http://www.yworks.com/xml/schema/graphml/1.1/ygraphml.xsd">
  <!-- A research tree in the graph editor's GraphML, written by tools/make_techtrees.py. "techlevel N" nodes
       mark the levels by height; "technology" and "technology_reference" nodes name technologies of this tree
       and of others; "shipcomponent", "shiphull", "planetcomponent" and "passivebonus" nodes name what the
       technology before them unlocks; a diamond is a junction. -->
  <key for="node" id="d5" attr.name="description" attr.type="string"/>
  <key for="node" id="d6" yfiles.type="nodegraphics"/>
  <key for="edge" id="d9" attr.name="description" attr.type="string"/>
  <key for="edge" id="d10" yfiles.type="edgegraphics"/>
  <graph edgedefault="directed" id="G">
"""
NODE_COLOURS = {"techlevel": "#C0C0C0", "technology": "#FFCC00", "technology_reference": "#99CCFF",
                "shipcomponent": "#CCFFCC", "shiphull": "#CCCCFF", "planetcomponent": "#FFCC99",
                "passivebonus": "#FF99CC", "": "#FFFFFF"}
LEVELS = 10  # level markers written; the highest level a technology stands on is LEVELS - 1


def level_y(level):
    # Marker "techlevel k" stands at 100 + 200 (k - 1); a node just above marker L + 1 has level L.
    if level < 0:
        return 0.0
    return 50.0 if level == 0 else 200.0 * level


class Graph:
    def __init__(self):
        self.nodes, self.edges = [], []

    def node(self, label, x, y, shape="rectangle", width=180.0):
        ident = "n%d" % len(self.nodes)
        colour = NODE_COLOURS.get(label.split(" ")[0] if label else "", "#FFFFFF")
        self.nodes.append("""    <node id="%s">
      <data key="d5"/>
      <data key="d6">
        <y:ShapeNode>
          <y:Geometry height="30.0" width="%.1f" x="%.1f" y="%.1f"/>
          <y:Fill color="%s" transparent="false"/>
          <y:BorderStyle color="#000000" raised="false" type="line" width="1.0"/>
          <y:NodeLabel alignment="center" autoSizePolicy="content" fontFamily="Dialog" fontSize="12" fontStyle="plain" hasBackgroundColor="false" hasLineColor="false" modelName="custom" textColor="#000000" visible="true">%s</y:NodeLabel>
          <y:Shape type="%s"/>
        </y:ShapeNode>
      </data>
    </node>
""" % (ident, width, x, y, colour, label, shape))
        return ident

    def edge(self, source, target):
        self.edges.append("""    <edge id="e%d" source="%s" target="%s">
      <data key="d9"/>
      <data key="d10">
        <y:PolyLineEdge>
          <y:LineStyle color="#000000" type="line" width="1.0"/>
          <y:Arrows source="none" target="standard"/>
        </y:PolyLineEdge>
      </data>
    </edge>
""" % (len(self.edges), source, target))

    def text(self):
        return GRAPH_HEAD + "".join(self.nodes) + "".join(self.edges) + "  </graph>\n</graphml>\n"


def tree_graph(techs):
    graph = Graph()
    for k in range(1, LEVELS + 1):
        graph.node("techlevel %d" % k, -400.0, 100.0 + 200.0 * (k - 1), width=120.0)
    nodes, columns = {}, {}
    for t in techs:
        column = columns.get(t.level, 0)
        columns[t.level] = column + 1
        nodes[t.id] = graph.node("technology " + t.id, column * 420.0, level_y(t.level))
    junctions = []
    for t in techs:
        if getattr(t, "junction", None):
            ref = graph.node("technology_reference " + t.junction, -200.0, level_y(t.level) - 60.0)
            diamond = graph.node("", -200.0, level_y(t.level) - 20.0, shape="diamond", width=30.0)
            junctions.append((ref, diamond, nodes[t.id]))
    for t in techs:
        for p in t.parents:
            graph.edge(nodes[p], nodes[t.id])
        for i, (kind, ident) in enumerate(t.unlocks):
            u = graph.node(kind + " " + ident, 0.0, level_y(t.level) + 12.0 + i, width=240.0)
            graph.edge(nodes[t.id], u)
    for ref, diamond, target in junctions:
        graph.edge(ref, diamond)
        graph.edge(diamond, target)
    return graph.text()


# ---- what the later technologies unlock --------------------------------------------------------------------

def number_text(value, like):
    if "." in like:
        return ("%.3f" % value).rstrip("0").rstrip(".")
    return str(int(round(value)))


def scale_tag(body, tag, factor):
    def repl(m):
        return "<%s>%s</%s>" % (tag, number_text(float(m.group(1)) * factor, m.group(1)), tag)
    return re.sub(r"<%s>([-\d.]+)</%s>" % (tag, tag), repl, body, count=1)


def scale_costs(body, factor):
    def repl(m):
        inner = re.sub(r"<(\w+)>([\d.]+)</\1>",
                       lambda c: "<%s>%s</%s>" % (c.group(1), number_text(float(c.group(2)) * factor, c.group(2)),
                                                 c.group(1)), m.group(1))
        return "<buildCosts>%s</buildCosts>" % inner
    return re.sub(r"<buildCosts>(.*?)</buildCosts>", repl, body, count=1, flags=re.S)


def record_block(text, ident):
    m = re.search(r"  <(\w+)>\s*<id>%s</id>.*?</\1>\n" % re.escape(ident), text, re.S)
    if not m:
        raise SystemExit("make_techtrees: no record '%s' to derive from" % ident)
    return m.group(0)


def drop_records(text, ids):
    for ident in ids:
        text = re.sub(r"  <(\w+)>\s*<id>%s</id>.*?</\1>\n" % re.escape(ident), "", text, flags=re.S)
    return text


def ship_records(text, race):
    out = []
    for suffix, (base, generation, factors, favour) in SHIP_GENERATIONS.items():
        block = record_block(text, race + "/" + base)
        ident = race + "/" + suffix
        key = "sc_%s_%s" % (RACE_KEY[race], slug(suffix))
        block = block.replace("<id>%s/%s</id>" % (race, base), "<id>%s</id>" % ident, 1)
        block = re.sub(r"<name>[^<]*</name>", "<name>[%s]</name>" % key, block, count=1)
        block = re.sub(r"<description>[^<]*</description>", "<description>[%s_desc]</description>" % key, block,
                       count=1)
        block = re.sub(r"<generation>\d+</generation>", "<generation>%d</generation>" % generation, block, count=1)
        block = block.replace("<iconTexture>Icon/Components/%s/%s</iconTexture>" % (race, base),
                              "<iconTexture>Icon/Components/%s</iconTexture>" % ident)
        bias = FAVOUR[race][favour]
        for tag, factor in factors.items():
            better = 1.0 + (factor - 1.0) * bias
            block = scale_tag(block, tag, better)
        block = scale_costs(block, 1.0 + (generation - 1) / 3.0)
        out.append(block)
    return out


def planet_records(text, race):
    out = []
    for suffix, (base, generation, factor) in PLANET_GENERATIONS.items():
        block = record_block(text, race + "/" + base)
        ident = race + "/" + suffix
        key = "pc_%s_%s" % (RACE_KEY[race], slug(suffix.split("/")[-1]))
        block = block.replace("<id>%s/%s</id>" % (race, base), "<id>%s</id>" % ident, 1)
        block = re.sub(r"<name>[^<]*</name>", "<name>[%s]</name>" % key, block, count=1)
        block = re.sub(r"<description>[^<]*</description>", "<description>[%s_desc]</description>" % key, block,
                       count=1)
        block = re.sub(r"<generation>\d+</generation>", "<generation>%d</generation>" % generation, block, count=1)
        block = re.sub(r"<iconTexture>([^<]*)</iconTexture>",
                       lambda m: "<iconTexture>%s%d</iconTexture>" % (m.group(1), generation), block, count=1)
        better = 1.0 + (factor - 1.0) * FAVOUR[race]["planet"]

        def scale_section(m):
            inner = re.sub(r"<(\w+)>([\d.]+)</\1>",
                           lambda c: "<%s>%s</%s>" % (c.group(1), number_text(float(c.group(2)) * better, c.group(2)),
                                                     c.group(1)), m.group(2))
            return "<%s>%s</%s>" % (m.group(1), inner, m.group(1))
        block = re.sub(r"<(output|bonus)>(.*?)</\1>", scale_section, block, flags=re.S)
        block = scale_costs(block, 1.0 + (generation - 1) * 0.6)
        out.append(block)
    return out


def bonus_record(ident, group, generation, bonuses, key):
    lines = ["  <passivebonus>", "    <id>%s</id>" % ident, "    <name>[%s]</name>" % key,
             "    <groupid>%s</groupid>" % group, "    <generation>%d</generation>" % generation, "    <bonuses>"]
    lines += ["      <%s>%s</%s>" % (k, v, k) for k, v in bonuses.items()]
    lines += ["    </bonuses>", "  </passivebonus>", ""]
    return "\n".join(lines)


def insert_before_end(text, root, blocks):
    end = text.rindex("</%s>" % root)
    return text[:end] + "".join(blocks) + text[end:]


# ---- names ---------------------------------------------------------------------------------------------------

def row(key, en, de):
    return ('   <Row><Cell><Data ss:Type="String">#</Data></Cell><Cell><Data ss:Type="String">%s</Data>'
            '<NamedCell ss:Name="template_id"/></Cell><Cell><Data ss:Type="String">%s</Data>'
            '<NamedCell ss:Name="en_US"/></Cell><Cell><Data ss:Type="String">%s</Data>'
            '<NamedCell ss:Name="de_DE"/></Cell></Row>\n' % (key, en, de))


def translations(texts):
    """The tool's rows as one block where its first row stands (at the table's end the first time), so the
    rows others add to the shared file, before or after it, keep their places."""
    with open(LOC, encoding="utf-8") as f:
        text = f.read()
    at = None
    for key in texts:
        pattern = (r'   <Row><Cell><Data ss:Type="String">#</Data></Cell><Cell><Data ss:Type="String">%s</Data>'
                   r'<NamedCell ss:Name="template_id"/>.*?</Row>\n' % re.escape(key))
        found = re.search(pattern, text)
        if found and (at is None or found.start() < at):
            at = found.start()
    for key in texts:
        text = re.sub(r'   <Row><Cell><Data ss:Type="String">#</Data></Cell><Cell><Data ss:Type="String">%s</Data>'
                      r'<NamedCell ss:Name="template_id"/>.*?</Row>\n' % re.escape(key), "", text)
    if at is None or at > text.rindex("  </Table>"):
        at = text.rindex("  </Table>")
    text = text[:at] + "".join(row(k, en, de) for k, (en, de) in texts.items()) + text[at:]
    OUTPUT[LOC] = text


ROMAN = {1: "I", 2: "II", 3: "III", 4: "IV"}

# Texts of records the tool does not derive: the trees' cores and the bonuses every race starts with.
FIXED_TEXTS = {
    "tech_humans_desc": ("The human research tree: colonies, trade and balanced fleets.",
                         "Der Forschungsbaum der Menschen: Kolonien, Handel und ausgewogene Flotten."),
    "tech_xor_desc": ("The Xor research tree: swarms, fast ships and heavy weapons.",
                      "Der Forschungsbaum der Xor: Schwärme, schnelle Schiffe und schwere Waffen."),
    "tech_arthrox_desc": ("The Arthrox research tree: mining, industry and armour.",
                          "Der Forschungsbaum der Arthrox: Bergbau, Industrie und Panzerung."),
    "tech_laser_desc": ("The laser tree: research that makes every laser weapon stronger.",
                        "Der Laserbaum: Forschung, die alle Laserwaffen verstärkt."),
    "tech_laser_focusing_desc": ("Laser research: more laser damage.", "Laserforschung: mehr Laserschaden."),
    "tech_laser_pulse_emitters_desc": ("Laser research: more laser damage.", "Laserforschung: mehr Laserschaden."),
    "tech_laser_beam_arrays_desc": ("Laser research: opens the later laser research.",
                                    "Laserforschung: öffnet die weitere Laserforschung."),
    "passivebonus_humans_racebonus": ("Human Traders", "Menschliche Händler"),
    "passivebonus_xor_racebonus": ("Xor Brood", "Xor-Brut"),
    "passivebonus_arthrox_racebonus": ("Arthrox Scholars", "Arthrox-Gelehrte"),
    "passivebonus_laserdamage": ("Laser Damage", "Laserschaden"),
}


def main():
    trees = [(race, race_tree(race)) for race in RACES] + [("Laser", laser_tree())] + \
        [(core[0], core_tree(core)) for core in CORE_TREES]
    OUTPUT[os.path.join(TECH, "Technologies.xml")] = technologies_xml(trees)
    for name, techs in trees:
        OUTPUT[os.path.join(TECH, "Techtree%s.xml" % name)] = tree_graph(techs)

    texts = {}
    ship_path = os.path.join(DATA, "shipcomponents.xml")
    with open(ship_path, encoding="utf-8") as f:
        ships = f.read()
    ships = drop_records(ships, [r + "/" + s for r in RACES for s in SHIP_GENERATIONS])
    blocks = []
    for race in RACES:
        blocks += ship_records(ships, race)
        for suffix, (en, de) in SHIP_NAMES.items():
            key = "sc_%s_%s" % (RACE_KEY[race], slug(suffix))
            texts[key] = (en, de)
            base, generation = SHIP_GENERATIONS[suffix][:2]
            texts[key + "_desc"] = ("%s, generation %d." % (en, generation), "%s, Generation %d." % (de, generation))
    OUTPUT[ship_path] = insert_before_end(ships, "shipcomponents", blocks)

    planet_path = os.path.join(DATA, "PlanetComponents.xml")
    with open(planet_path, encoding="utf-8") as f:
        planets = f.read()
    planets = drop_records(planets, [r + "/" + s for r in RACES for s in PLANET_GENERATIONS])
    blocks = []
    for race in RACES:
        blocks += planet_records(planets, race)
        for suffix, (en, de) in PLANET_NAMES.items():
            key = "pc_%s_%s" % (RACE_KEY[race], slug(suffix.split("/")[-1]))
            texts[key] = (en, de)
            texts[key + "_desc"] = ("An improved %s: more output for a higher price." % en.lower(),
                                    "Verbesserte Ausbaustufe (%s): mehr Ertrag zu höheren Kosten." % de)
    OUTPUT[planet_path] = insert_before_end(planets, "planetcomponents", blocks)

    bonus_path = os.path.join(DATA, "PassiveBonuses.xml")
    with open(bonus_path, encoding="utf-8") as f:
        bonuses = f.read()
    ids = [r + "/Bonus/" + b for r in RACES for b in passive_bonuses(r)] + list(LASER_BONUSES) + list(CORE_BONUSES)
    bonuses = drop_records(bonuses, ids)
    blocks = []
    for race in RACES:
        for suffix, (group, generation, values, en, de) in passive_bonuses(race).items():
            key = "passivebonus_%s_%s" % (RACE_KEY[race], slug(suffix))
            blocks.append(bonus_record(race + "/Bonus/" + suffix, race + "/" + group, generation, values, key))
            texts[key] = ("%s %s" % (en, ROMAN[generation]) if generation > 1 else en,
                          "%s %s" % (de, ROMAN[generation]) if generation > 1 else de)
    for ident, (group, generation, values, en, de) in LASER_BONUSES.items():
        blocks.append(bonus_record(ident, group, generation, values, "passivebonus_" + slug(ident)))
        texts["passivebonus_" + slug(ident)] = (en + " " + ROMAN.get(generation, ""), de + " " + ROMAN.get(generation, ""))
    for ident, (group, generation, values, en, de) in CORE_BONUSES.items():
        key = "passivebonus_" + slug(ident)
        blocks.append(bonus_record(ident, group, generation, values, key))
        texts[key] = ("%s %s" % (en, ROMAN[generation]) if generation > 1 else en,
                      "%s %s" % (de, ROMAN[generation]) if generation > 1 else de)
    OUTPUT[bonus_path] = insert_before_end(bonuses, "passivebonuses", blocks)

    for race in RACES:
        for key, suffix, tech_class, level, parents, unlocks, en, de in LATER:
            name = "tech_%s_%s" % (RACE_KEY[race], slug(suffix))
            texts[name] = (en, de)
            texts[name + "_desc"] = research_description(race, level, unlocks)
    # The first technologies' descriptions say what they open, like the later ones.
    for race in RACES:
        for key, ident, tech_class, level, parents, unlocks in BASE[race]:
            texts[base_name_key(race, ident) + "_desc"] = research_description(race, level, unlocks)
    texts.update(FIXED_TEXTS)
    for ident, (en, de) in LASER_NAMES.items():
        key = "tech_" + snake(ident)
        texts[key] = (en, de)
        texts[key + "_desc"] = ("Laser research: makes every laser weapon stronger.",
                                "Laserforschung: verstärkt alle Laserwaffen.")
    for core in CORE_TREES:
        texts.update(core_texts(core))
    translations(texts)
    OUTPUT[os.path.join(TECH, "TechIndex.xml")] = tech_index([name for name, _techs in trees])


def tech_index(names):
    lines = ['<?xml version="1.0" encoding="UTF-8"?>',
             "<!-- The research trees: every technology file is read first, then every tree file, in this order. -->",
             "<techIndex>", "  <techFile>techxml\\Technologies.xml</techFile>"]
    lines += ["  <treeFile>techxml\\Techtree%s.xml</treeFile>" % name for name in names]
    lines += ["</techIndex>", ""]
    return "\n".join(lines)


# The files the run writes, by path; "--check" compares them with the committed files instead of writing.
OUTPUT = {}

if __name__ == "__main__":
    import sys
    main()
    if "--check" in sys.argv[1:]:
        stale = []
        for path, text in OUTPUT.items():
            with open(path, encoding="utf-8") as f:
                if f.read() != text:
                    stale.append(os.path.relpath(path, ROOT))
        if stale:
            print("make_techtrees: not what the tool writes: " + ", ".join(stale) +
                  "; run tools/make_techtrees.py and commit its output")
            sys.exit(1)
        print("make_techtrees: %d files are what the tool writes" % len(OUTPUT))
    else:
        for path, text in OUTPUT.items():
            with open(path, "w", encoding="utf-8") as f:
                f.write(text)
