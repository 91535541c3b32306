// The GUI audit's known findings: what the audit of each window road finds on today's screens, by road,
// element (object ids as "#"), kind ("cut", "raw", "language") and text as shown. Repair 105 mends them and
// empties this table; a finding not listed here fails its road, and once 105 has landed so does one that is.
#include "GuiAudit.h"

const std::vector<GuiAudit::KnownFinding>& guiAuditKnownFindings()
{
    static const std::vector<GuiAudit::KnownFinding> rows = {
        {"fleetmanager", "FleetManager/Ships/List/#/Label", "raw", "_Humans_Corvette"},
        {"fleetmanager", "FleetManager/Ships/List/#/Label", "raw", "_Humans_Cruiser"},
        {"fleetmanager", "FleetManager/Ships/List/#/Label", "raw", "_Humans_Frigate"},
        {"fleetmanager-group", "FleetManager/Ships/List/#/Label", "raw", "_Humans_Corvette"},
        {"fleetmanager-group", "FleetManager/Ships/List/#/Label", "raw", "_Humans_Cruiser"},
        {"fleetmanager-group", "FleetManager/Ships/List/#/Label", "raw", "_Humans_Frigate"},
        {"galaxymap-ship-list", "GalaxySSS#", "raw", "_Humans_Corvette"},
        {"galaxymap-ship-list", "GalaxySSS#", "raw", "_Humans_Cruiser"},
        {"galaxymap-ship-list", "GalaxySSS#", "raw", "_Humans_Frigate"},
        {"galaxymap-to-starsystem", "shipListCaption", "raw", "_Humans_Corvette"},
        {"galaxymap-to-starsystem", "shipListCaption", "raw", "_Humans_Cruiser"},
        {"galaxymap-to-starsystem", "shipListCaption", "raw", "_Humans_Frigate"},
        {"lobby-savegames", "Savegames/DeleteBtn", "cut", "Delete"},
        {"lobby-savegames", "Savegames/GameName", "cut", "alpha.xml"},
        {"lobby-savegames", "Savegames/GameName", "cut", "beta.xml"},
        {"lobby-savegames", "Savegames/GameName", "cut", "realsave.xml"},
        {"research", "bonusTaLabel", "cut", "hull poin"},
        {"research", "bonusTaLabel", "cut", "populatio"},
        {"research-component-tooltip", "bonusTaLabel", "cut", "hull poin"},
        {"research-component-tooltip", "bonusTaLabel", "cut", "populatio"},
        {"research-followups", "bonusTaLabel", "cut", "hull poin"},
        {"research-followups", "bonusTaLabel", "cut", "populatio"},
        {"research-component-tooltip", "TooltipDesc/PlanetComponent", "raw", "Humans Weapon BulletMedium"},
        {"research-component-tooltip", "TooltipName/PlanetComponent", "raw", "BulletMedium"},
        {"shipdesigner", "Humans/Module/LightCivil/Caption", "raw", "LightCivil"},
        {"shipdesigner", "Humans/Module/LightMilitary/Caption", "raw", "LightMilitary"},
        {"shipdesigner", "Humans/Weapon/BulletLight/Caption", "raw", "BulletLight"},
        {"shipdesigner-save-as", "Humans/Energy/LargeReactor_1/Caption", "raw", "Large Reactor_1"},
        {"shipdesigner-save-as", "Humans/Energy/SmallReactor_1/Caption", "raw", "Small Reactor_1"},
        {"shipdesigner-save-as", "Humans/Module/LightCivil/Caption", "raw", "LightCivil"},
        {"shipdesigner-save-as", "Humans/Module/LightMilitary/Caption", "raw", "LightMilitary"},
        {"starsystem", "shipListCaption", "raw", "_Humans_Corvette"},
        {"starsystem", "shipListCaption", "raw", "_Humans_Cruiser"},
        {"starsystem", "shipListCaption", "raw", "_Humans_Frigate"},
        {"starsystem-hud", "shipListCaption", "raw", "_Humans_Corvette"},
        {"starsystem-hud", "shipListCaption", "raw", "_Humans_Cruiser"},
        {"starsystem-hud", "shipListCaption", "raw", "_Humans_Frigate"},
        {"starsystem-planet-menu", "shipListCaption", "raw", "_Humans_Corvette"},
        {"starsystem-planet-menu", "shipListCaption", "raw", "_Humans_Cruiser"},
        {"starsystem-planet-menu", "shipListCaption", "raw", "_Humans_Frigate"},
        {"statistics-general", "GeneralStatistic58", "cut", "0"},
        {"statistics-military", "MilitaryStatistic8", "cut", "0"},
    };
    return rows;
}
