/*
 * Runs the client's start-up steps in one order. The font defaults a new profile takes are read
 * from the global fonts, so those fonts must exist first. The PNG handler is registered only when
 * missing, so a repeated call adds no duplicate.
 */
#include "app/client_start.h"

#include "app/orvo_mw.h"
#include "app/pending_subsystems.h"
#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "net/connect_settings.h"
#include "util/nrandom.h"

#include <wx/image.h>

void prepare_client_start() {
    xrand_initialize();
    init_connect_settings();
    initialize_themes();
    if (!wxImage::FindHandler(wxBITMAP_TYPE_PNG))
        wxImage::AddHandler(new wxPNGHandler);
    construct_all_images();
    create_global_fonts(global_font_size);
    // A profile made before the player picks fonts starts with these.
    vyconfig::set_default_fonts(
        global_font->GetNativeFontInfoDesc().ToStdString().c_str(), global_font_size,
        global_button_small_font->GetNativeFontInfoDesc().ToStdString().c_str(),
        global_button_small_font->GetPointSize());
    load_system_config();
}
