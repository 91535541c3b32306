/*
 * Builds a popup by cloning a GUI template into itself and then looking up the parts it needs. The
 * constructor does this, so the status element is known before a caller sets a text or shows it.
 */
#include "frontend/NetworkStatusPanel.h"

#include "core/ResourceMananger.h"
#include "core/ResourceTable.h"
#include "gui/ActionEvent.h"
#include "gui/Button.h"
#include "gui/TextArea.h"

namespace {
const char* const kName = "NetworkStatusPanel";
}

NetworkStatusPanel::NetworkStatusPanel() : Panel(kName, kName)
{
    init();
}

void NetworkStatusPanel::init()
{
    ResourceTable<Panel>* templates = ResourceMananger::getSingleton()->getTable<Panel>("Gui/Templates");
    if (Panel* pattern = templates ? templates->get(kName) : nullptr)
        pattern->cloneInto(this);
    // The names exist only after the clone, so both look-ups must follow it.
    if (auto* cancel = dynamic_cast<Button*>(findByName("NetworkStatusPanel/ConnectCancel")))
        cancel->addActionListener(this);
    status = dynamic_cast<Panel*>(findByName("NetworkStatusPanel/Status"));
}

void NetworkStatusPanel::showStatus()
{
    if (status)
        status->show();
}

void NetworkStatusPanel::setStatusLine(const std::string& utf8)
{
    // Without a status element the text is dropped.
    if (!status)
        return;
    if (auto* line = dynamic_cast<TextArea*>(status->findByName("NetworkStatusPanel/StatusLine")))
        line->setTextUtf8(utf8);
}

void NetworkStatusPanel::handleAction(ActionEvent& event)
{
    if (event.mCommand == "cmd_cancel_connect")
        hide();
}
