#pragma once
// The input manager as the views reach it: the one given here (tests give their own input core), else the
// GUI manager's, else none. Controllers and camera controls register their listeners with it.
class InputCore;

InputCore* getSceneInput();
// Null returns to the GUI manager's input.
void setSceneInput(InputCore* input);
