// The GUI audit's known findings: what the audit of each window road finds on today's screens, by road,
// element (object ids as "#"), kind ("cut", "raw", "language") and text as shown. Repair 105 mends them and
// empties this table; a finding not listed here fails its road, and once 105 has landed so does one that is.
#include "GuiAudit.h"

const std::vector<GuiAudit::KnownFinding>& guiAuditKnownFindings()
{
    static const std::vector<GuiAudit::KnownFinding> rows = {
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
        {"statistics-general", "GeneralStatistic58", "cut", "0"},
        {"statistics-military", "MilitaryStatistic8", "cut", "0"},
    };
    return rows;
}
