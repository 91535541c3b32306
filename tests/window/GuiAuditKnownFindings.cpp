// The GUI audit's known findings: what the audit of each window road finds on today's screens, by road,
// element (object ids as "#"), kind ("cut", "raw", "language") and text as shown. Repair 105 mends them and
// empties this table; a finding not listed here fails its road, and once 105 has landed so does one that is.
#include "GuiAudit.h"

const std::vector<GuiAudit::KnownFinding>& guiAuditKnownFindings()
{
    static const std::vector<GuiAudit::KnownFinding> rows = {
    };
    return rows;
}
