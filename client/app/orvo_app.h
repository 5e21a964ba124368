/*
 * Declares the wxWidgets application object whose OnInit opens the main window.
 */
#pragma once

#include <wx/app.h>

class orvo_app : public wxApp {
  public:
    bool OnInit() override;
};

wxDECLARE_APP(orvo_app);
