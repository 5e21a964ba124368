#include "app/orvo_app.h"

#include "app/client_start.h"
#include "app/orvo_mw.h"
#include "app/pending_subsystems.h"

#include <malloc.h>

#include <wx/display.h>

int global_font_size = 10;
int global_display_xsize = 640;
int global_display_ysize = 480;

wxIMPLEMENT_APP_NO_MAIN(orvo_app);

bool orvo_app::OnInit() {
    // glibc raises its threshold for giving a block its own mapping each time
    // such a block is freed; after the first window bitmap is replaced, the
    // next ones (a few MB for a large text area) come from the heap, whose
    // freed memory stays with the process. A fixed threshold keeps every
    // large bitmap in a mapping of its own, returned as soon as it is freed.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    prepare_client_start();
    if (on_init_check_for_autoupdate(argc, argv))
        return false;
    reset_theme();

    orvo_mw *frame = new orvo_mw("Varnholm", wxDefaultPosition, wxSize(984, 728));
    frame->Show(true);
    SetTopWindow(frame);

    int index = wxDisplay::GetFromWindow(frame);
    wxDisplay display(index == wxNOT_FOUND ? 0u : static_cast<unsigned>(index));
    wxRect area = display.GetClientArea();
    global_display_xsize = area.GetWidth() > 0 ? area.GetWidth() : 640;
    global_display_ysize = area.GetHeight() > 0 ? area.GetHeight() : 480;
    return true;
}
