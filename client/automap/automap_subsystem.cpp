/*
 * Connects the map display to the client host: server tags reach the display and its model,
 * actions and setting changes go through VyConfig, and the host's layout places the map when it is
 * docked. The stored settings lead; set_automap_dock_state applies enable and docked to the window
 * tree and records what it applied in shown_enable_ and shown_docked_, which on_tick compares
 * against. The floating frame is made only when a floating map is first turned on, and closing it
 * turns the map setting off.
 */
#include "automap/automap_subsystem.h"
#include "automap/automap_ui.h"

#include "automap/orvo_automap_display.h"
#include "automap/orvo_automap_frame.h"
#include "config/vyconfig.h"
#include "host/action_table.h"
#include "host/tag_router.h"

#include "gfx/ui_sounds.h"

automap_subsystem::automap_subsystem(wxWindow *parent, client_host &host)
    : parent_(parent), host_(host), frame_(nullptr),
      display_(new orvo_automap_display(parent, wxID_ANY, "main automap", &host)) {
    // The dock state is applied at once, so the display starts where and as visible as the
    // settings ask.
    set_automap_dock_state();
}

orvo_automap_frame *automap_subsystem::floating_frame() {
    if (!frame_) {
        frame_ = new orvo_automap_frame(parent_, wxID_ANY, "Varnholm Map");
        // Closing the frame turns the map off in the settings, which also rehides it through
        // set_automap_dock_state.
        frame_->on_close = [this] { set_automap_display_enable(0); };
    }
    return frame_;
}

void automap_subsystem::register_tags(tag_router &router) {
    router.add("map", [this](const char *args, int len) {
        // Each map tag restarts the display's animation, whether the model parsed the map or
        // queued it.
        display_->get_renderer()->model().display_socket_data(args, len);
        display_->start_animation();
    });
    router.add("walkfail", [this](const char *args, int len) {
        // Animation and sound only when the model actually started a bump.
        if (display_->get_renderer()->model().walk_fail(args, len)) {
            display_->start_animation();
            play_ui_sound(ui_sound::bump);
        }
    });
    router.add("dirs", [this](const char *args, int) {
        const dirs_args d = parse_dirs(args);
        // A mask of -1 is ignored, leaving the last exits shown.
        if (d.mask != -1)
            display_->get_renderer()->model().set_exits(d.mask);
    });
    router.add("areaname", [this](const char *args, int) { display_->set_area_name(args); });
    router.add("combat", [this](const char *args, int) { display_->set_combat_mode(args); });
    router.add("ncombat", [this](const char *args, int) { display_->clear_combat_mode(args); });
}

void automap_subsystem::register_ui(feature_registry &ui) {
    register_automap_ui(ui);
}

void automap_subsystem::register_actions(action_table &table) {
    table.set(
        action_id::toggle_automap,
        [this] { set_automap_display_enable(!VyConfig::GetAutomapEnable()); },
        [] { return VyConfig::GetAutomapEnable(); });
    table.set(
        action_id::toggle_automap_docked, [this] { toggle_automap_docked(); },
        [] { return VyConfig::GetAutomapDocked(); });
    table.set(action_id::flash_automap, [this] { start_newbie_demo_mode_flashing(); });
    // Cell sizes of the three fixed size actions.
    const std::pair<action_id, int> fixed_sizes[] = {{action_id::automap_size_big, 15},
                                                     {action_id::automap_size_medium, 11},
                                                     {action_id::automap_size_small, 7}};
    for (const auto &[id, size] : fixed_sizes)
        table.set(id, [this, size = size] { set_automap_size(size); });
    table.set(action_id::incr_automap_size, [this] {
        // Each step goes through size_changed so the new size is saved and a floating frame
        // refitted.
        display_->incr_size();
        size_changed();
    });
    table.set(action_id::decr_automap_size, [this] {
        display_->decr_size();
        size_changed();
    });
}

void automap_subsystem::set_automap_display_enable(int on) {
    VyConfig::SetAutomapEnable(on ? 1 : 0);
    set_automap_dock_state();
}

void automap_subsystem::toggle_automap_docked() {
    // Changing the docking also turns a disabled map on, so the change can be seen.
    if (!VyConfig::GetAutomapEnable())
        VyConfig::SetAutomapEnable(1);
    VyConfig::SetAutomapDocked(!VyConfig::GetAutomapDocked());
    set_automap_dock_state();
}

void automap_subsystem::set_automap_size(int cell_size) {
    display_->set_size(cell_size);
    size_changed();
}

void automap_subsystem::start_newbie_demo_mode_flashing() {
    if (!VyConfig::GetAutomapEnable())
        set_automap_display_enable(1);
    display_->start_newbie_demo_mode_flashing();
}

void automap_subsystem::set_automap_dock_state() {
    shown_enable_ = VyConfig::GetAutomapEnable();
    shown_docked_ = VyConfig::GetAutomapDocked();
    const bool on = shown_enable_ != 0;
    // The display's size is read once here and applied to the frame below.
    const int w = display_->get_x_size(), h = display_->get_y_size();
    // A floating map that is off needs no frame until it is first turned on.
    if (shown_docked_ || (!on && !frame_)) {
        // Docked in the main text, the layout keeps it there.
        if (display_->GetParent() != parent_ && display_->GetParent() != host_.text_area())
            display_->Reparent(parent_);
        if (frame_)
            frame_->Hide();
        display_->Show(on);
    } else {
        floating_frame();
        if (display_->GetParent() != frame_)
            display_->Reparent(frame_);
        // The display fills the frame's client area exactly.
        display_->SetSize(0, 0, w, h);
        frame_->SetClientSize(w, h);
        display_->Show(on);
        // Shown without taking the keyboard from the command line.
        if (on && !frame_->IsShown())
            frame_->ShowWithoutActivating();
        else if (!on)
            frame_->Hide();
        frame_->Refresh();
    }
    // The layout runs after every change so the docked column or corner follows.
    host_.request_layout();
}

void automap_subsystem::size_changed() {
    // The model's cell size, after its own clamping, is what gets stored.
    VyConfig::SetAutomapSize(display_->get_renderer()->model().cell_size());
    // Only a floating frame is refitted here; a docked map is sized by the layout.
    if (!VyConfig::GetAutomapDocked() && frame_) {
        display_->SetSize(0, 0, display_->get_x_size(), display_->get_y_size());
        frame_->SetClientSize(display_->get_x_size(), display_->get_y_size());
    }
    host_.request_layout();
}

// A profile may hold any size up to 400; the map takes what it can show.
void automap_subsystem::apply_size_setting() {
    const int wanted = VyConfig::GetAutomapSize();
    const automap_model &m = display_->get_renderer()->model();
    // Comparing clamped sizes means an out-of-range value that already shows at its clamped size
    // causes no resize.
    if (automap_model::clamp_cell_size(wanted) != m.cell_size())
        display_->set_size(wanted);
    // When the stored value differs from what the map shows, as a stored 400 would, size_changed
    // writes the shown size back.
    if (wanted != m.cell_size())
        size_changed();
}

void automap_subsystem::on_login() {
    // The picture is marked for drawing anew on login, as while not playing it is drawn black.
    display_->get_renderer()->model().redraw();
    display_->start_animation();
    set_automap_dock_state();
    display_->repaint();
}

void automap_subsystem::on_tick(int) {
    // Reapplies the dock state whenever the settings differ from what was last applied.
    if (VyConfig::GetAutomapEnable() != shown_enable_ ||
        VyConfig::GetAutomapDocked() != shown_docked_)
        set_automap_dock_state();
    // Only a clamped size that differs from the current one leads to a change.
    const int size = automap_model::clamp_cell_size(VyConfig::GetAutomapSize());
    if (size != display_->get_renderer()->model().cell_size())
        apply_size_setting();
}

void automap_subsystem::on_disconnect() {
    display_->full_clear();
}

void automap_subsystem::on_fonts_changed() {
    display_->change_font();
}

void automap_subsystem::on_setting_changed(vyconfig_option option, int) {
    switch (option) {
    case vyconfig_option::automap_display:
    case vyconfig_option::automap_docked:
        set_automap_dock_state();
        break;
    case vyconfig_option::automap_size:
        apply_size_setting();
        break;
    default:
        break;
    }
}

void automap_subsystem::on_theme_changed() {
    display_->change_theme();
}

void automap_subsystem::on_prefs_refreshed() {
    apply_size_setting();
    set_automap_dock_state();
}

// Docked, the main window's layout places the map: in a left column, or in
// the top right corner of the main text in the embedded layout. Floating or
// off, the map still reports its size: the group display keeps its place.
pane_wish automap_subsystem::layout_wish() {
    pane_wish w;
    w.id = pane_id::automap;
    w.shown = VyConfig::GetAutomapEnable() != 0;
    w.docked = VyConfig::GetAutomapDocked() != 0;
    w.width = display_->get_x_size();
    w.height = display_->get_y_size();
    w.cell_size = display_->get_renderer()->model().cell_size();
    return w;
}

// In the embedded layout the map is a child of the main text's area, which
// cuts it at its edges when the text is smaller than the map.
void automap_subsystem::place(const pane_rect &r) {
    // Nothing to place while floating or while the frame still holds the display.
    if (!VyConfig::GetAutomapDocked() || (frame_ && display_->GetParent() == frame_))
        return;
    // The embedded layout puts the map in the text area when there is one; otherwise it goes to
    // parent_.
    wxWindow *parent = r.in_text && host_.text_area() ? host_.text_area() : parent_;
    if (display_->GetParent() != parent)
        display_->Reparent(parent);
    display_->SetSize(r.x, r.y, display_->get_x_size(), display_->get_y_size());
    display_->Show(r.shown);
    // Raised so sibling windows do not cover the map.
    if (r.shown)
        display_->Raise();
}

std::unique_ptr<client_subsystem> make_automap_subsystem(wxWindow *parent, client_host &host) {
    return std::make_unique<automap_subsystem>(parent, host);
}
