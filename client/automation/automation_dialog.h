// The dialog "Aliases and Triggers": the player's definitions listed by
// group, added, edited, switched off and on and deleted, and a test line
// that says what a sample line would do. A shell over automation_editor;
// every change goes into the engine as it is made.
#pragma once

class wxWindow;
class automation_engine;

void show_automation_dialog(wxWindow *parent, automation_engine &engine);
