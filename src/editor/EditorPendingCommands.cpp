// The operations of the editor's panels that land with their own features (spawner, layout, context,
// waypoint, faction, colour, marker and skybox panels): each takes its command and changes nothing yet.
#include "editor/Editor.h"

#include "gui/ActionEvent.h"

