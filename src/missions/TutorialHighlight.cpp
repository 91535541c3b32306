#include "missions/TutorialHighlight.h"
