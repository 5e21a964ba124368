#include "app/menu_subsystem.h"

#include "app/browser_launcher.h"
#include "app/dialogs.h"
#include "app/help_texts.h"
#include "app/log_saving.h"
#include "app/menus.h"
#include "app/orvo_mw.h"
#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "net/connect_settings.h"
#include "text/orvo_main_window.h"
#ifdef VH_HAVE_AUTOMATION
#include "automation/automation_command.h"
#endif

#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/menu.h>

#include <map>
#include <vector>

namespace {

constexpr int kFirstMenuId = 12345, kLastMenuId = 12436;
// Items added after the popups and the timers took the ids that followed.
constexpr int kFirstLaterMenuId = 12458, kLastLaterMenuId = 12459;

class menu_subsystem : public client_subsystem {
  public:
    menu_subsystem(orvo_mw &mw) : mw(mw), dialogs(mw) {
        build_menu_bar();
        mw.Bind(wxEVT_MENU, &menu_subsystem::on_menu, this, kFirstMenuId, kLastMenuId);
        mw.Bind(wxEVT_MENU, &menu_subsystem::on_menu, this, kFirstLaterMenuId, kLastLaterMenuId);
    }
    ~menu_subsystem() override {
        mw.Unbind(wxEVT_MENU, &menu_subsystem::on_menu, this, kFirstMenuId, kLastMenuId);
        mw.Unbind(wxEVT_MENU, &menu_subsystem::on_menu, this, kFirstLaterMenuId, kLastLaterMenuId);
    }

    void register_actions(action_table &table) override;
    void on_setting_changed(vyconfig_option, int) override { sync_marks(); }
    void on_prefs_refreshed() override { sync_marks(); }
    void on_tick(int) override {
        // The other subsystems registered their actions after this one was
        // made: the first tick shows what each of them implements.
        if (!synced_once) {
            synced_once = true;
            sync_marks();
        }
    }

  private:
    void build_menu_bar();
    wxMenu *build_menu(const std::vector<menu_item> &items);
    void on_menu(wxCommandEvent &event);
    void sync_marks();

    void write(const help_text &text) { mw.display_help_text(text); }
    void message(const char *text);
    void open_web_page(const char *name);
    void in_game_help(const char *command);
    void zoom(int step);
    void change_font(bool buttons);
    void save_logfile();
    void clear_scrollback();
    bool connected() const { return mw.socket_fd != -1; }
    bool logged_in() const { return connected() && mw.connection_state == conn_playing; }

    orvo_mw &mw;
    confirm_dialogs dialogs;
    action_table *actions = nullptr;
    wxMenuBar *menu_bar = nullptr;
    // Every toolkit item of an id: "&Maps" and "&Online Maps" share one.
    std::map<int, std::vector<wxMenuItem *>> items;
    bool synced_once = false;
};

void menu_subsystem::build_menu_bar() {
    menu_bar = new wxMenuBar();
    for (const menu_def &menu : menu_bar_layout())
        menu_bar->Append(build_menu(menu.items), menu.title);
    mw.SetMenuBar(menu_bar);
}

wxMenu *menu_subsystem::build_menu(const std::vector<menu_item> &list) {
    auto *menu = new wxMenu();
    for (const menu_item &m : list) {
        wxMenuItem *made = nullptr;
        switch (m.kind) {
        case menu_kind::separator: menu->AppendSeparator(); break;
        case menu_kind::submenu:
            menu->AppendSubMenu(build_menu(m.items), wxString::FromUTF8(m.label));
            break;
        case menu_kind::normal:
            made = menu->Append(m.id, wxString::FromUTF8(m.label));
            break;
        case menu_kind::check:
            made = menu->AppendCheckItem(m.id, wxString::FromUTF8(m.label));
            break;
        case menu_kind::radio:
            made = menu->AppendRadioItem(m.id, wxString::FromUTF8(m.label));
            break;
        }
        if (made) {
            made->Enable(m.enabled);
            // "Not Connected" belongs to the popup manager once built.
            if (m.action != action_id::none)
                items[m.id].push_back(made);
        }
    }
    return menu;
}

void menu_subsystem::sync_marks() {
    if (!actions)
        return;
    const bool map_on = VyConfig::GetAutomapEnable() != 0;
    for (const menu_item *m : all_menu_items()) {
        const int mark = menu_item_mark(*m, *actions);
        const bool enabled =
            m->enabled && actions->has(m->action) && (!menu_item_needs_map(m->id) || map_on);
        for (wxMenuItem *w : items[m->id]) {
            w->Enable(enabled);
            // A radio group cannot show no mark: a stored code no item
            // stands for keeps the mark where it was.
            if (mark == 1 || (mark == 0 && m->kind == menu_kind::check))
                w->Check(mark == 1);
        }
    }
}

void menu_subsystem::on_menu(wxCommandEvent &event) {
    const int id = event.GetId();
    for (const menu_item *m : all_menu_items())
        if (m->id == id) {
            if (actions)
                actions->run(m->action, m->arg);
            break;
        }
    // The toolkit flipped the mark on its own; the settings say what it is.
    sync_marks();
}

// ---- the main display

void menu_subsystem::message(const char *text) {
    mw.display_set_default_colors();
    mw.display_write(text);
    mw.main_display->refresh_text();
}

void menu_subsystem::open_web_page(const char *name) {
    const web_page *page = find_web_page(name);
    if (!page)
        return;
    // A link that cannot be opened (no host set, no browser) is explained
    // by http_fork itself.
    const std::string url = web_page_url(*page, web_host(), help_host());
    if (!http_fork(url.c_str()))
        return;
    mw.display_set_default_colors();
    mw.display_write("\n");
    mw.display_write(page->message);
    mw.display_write("\n");
    mw.main_display->refresh_text();
}

void menu_subsystem::in_game_help(const char *command) {
    if (logged_in())
        mw.handle_async_control_command(command, 0);
    else
        write(in_game_help_unavailable_text(connected()));
}

void menu_subsystem::zoom(int step) {
    const int size = zoomed_font_size(global_font_size, step);
    if (!size || !global_font)
        return;
    global_font_size = size;
    global_font->SetPointSize(size);
    mw.enable_scrolling();
    mw.global_font_resync();
}

void menu_subsystem::change_font(bool buttons) {
    orvo_font *font = buttons ? global_button_small_font : global_font;
    if (!font)
        return;
    wxFontData data;
    data.SetInitialFont(*font);
    wxFontDialog dialog(&mw, data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxFont chosen = dialog.GetFontData().GetChosenFont();
    if (!chosen.IsOk())
        return;
    const int size = clamped_font_size(chosen.GetPointSize());
    chosen.SetPointSize(size);
    if (!buttons) {
        global_font_size = size;
        global_font->bulk_change_font(chosen);
        mw.global_font_resync();
        return;
    }
    global_button_small_font->bulk_change_font(chosen);
    if (global_button_large_font) {
        wxFont large = chosen;
        large.SetPointSize(clamped_font_size(size + 2));
        global_button_large_font->bulk_change_font(large);
    }
    mw.button_font_resync();
}

void menu_subsystem::save_logfile() {
    wxFileDialog dialog(&mw, "Save Logfile", "", "",
                        "Save as HTML|*.html|Save as Plain Text|*.txt",
                        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize,
                        "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString chosen = dialog.GetPath();
    const wxCharBuffer file_name = chosen.fn_str();
    const bool plain = log_wants_plain_text(file_name.data() ? file_name.data() : "",
                                            dialog.GetFilterIndex());
    const wxScopedCharBuffer shown = chosen.utf8_str();
    orvo_ansi_interpreter &log = mw.main_display->ansi;
    const log_save_result r =
        save_log_file(file_name.data() ? file_name.data() : "", shown.data() ? shown.data() : "",
                      plain, [&](FILE *f) {
                          if (plain)
                              log.render_text_to_file(f);
                          else
                              log.render_html_to_file(f);
                      });
    mw.display_write(r.message.c_str());
    mw.main_display->refresh_text();
}

void menu_subsystem::clear_scrollback() {
    mw.clear_main_display();
    if (actions)
        actions->run(action_id::clear_channel);
    mw.display_set_default_colors();
    for (const char *line : {"\n", "\n", "Scrollback cleared.\n", "\n"})
        mw.display_write(line);
    mw.main_display->refresh_text();
}

void menu_subsystem::register_actions(action_table &table) {
    actions = &table;
    using a = action_id;
    register_setting_actions(table);
    table.set(a::menu_connect, [this] {
        if (!connected())
            mw.handle_async_control_command("connect", 0);
        else
            message("\nYou are already connected to the server.\n");
    });
    table.set(a::disconnect_with_confirmation, [this] { dialogs.menu_file_disconnect(); });
    table.set(a::save_and_quit, [this] { dialogs.menu_file_save_and_quit(); });
    table.set(a::quit_with_confirmation, [this] { dialogs.verify_program_exit(); });
    table.set(a::save_logfile, [this] { save_logfile(); });
    table.set(a::clear_scrollback, [this] { clear_scrollback(); });
    table.set(a::zoom_in, [this] { zoom(+1); });
    table.set(a::zoom_out, [this] { zoom(-1); });
    table.set(a::change_font, [this] { change_font(false); });
    table.set(a::change_button_font, [this] { change_font(true); });
    table.set(a::set_font_colors, action_table::runner([this](const char *arg) {
                  static const char *const names[] = {"default", "bright", "ZMud-style",
                                                      "GMud-style"};
                  const int v = arg && arg[0] >= '0' && arg[0] <= '3' && !arg[1] ? arg[0] - '0'
                                                                                 : -1;
                  if (v < 0)
                      return;
                  VyConfig::SetFontColors(v);
                  mw.display_set_default_colors();
                  for (const char *t : {"\n", "\n", "Future text will now use ", names[v],
                                        " ansi colors.\n", "\n"})
                      mw.display_write(t);
                  mw.main_display->refresh_text();
              }));
    table.set(a::open_web_page,
              action_table::runner([this](const char *name) { open_web_page(name); }));
    table.set(a::help_keys, [this] {
        std::vector<std::string> more;
#ifdef VH_HAVE_AUTOMATION
        more = automation_help_lines();
#endif
        write(keyboard_shortcuts_text(mw.connection_state == conn_playing, more));
    });
    table.set(a::version, [this] {
        write(about_text(bootloader_version, global_config_directory_path, logged_in()));
        if (logged_in())
            mw.handle_async_control_command("version", 0);
    });
    table.set(a::help_basic, [this] { in_game_help("help"); });
    table.set(a::help_more, [this] { in_game_help("help me"); });
    sync_marks();
}

} // namespace

std::unique_ptr<client_subsystem> make_menu_subsystem(wxWindow *parent, client_host &) {
    auto *mw = dynamic_cast<orvo_mw *>(parent);
    if (!mw)
        return nullptr;
    return std::make_unique<menu_subsystem>(*mw);
}
