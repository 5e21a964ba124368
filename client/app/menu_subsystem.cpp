/*
 * Builds the main window's menu bar from the feature registry and turns menu clicks into runs of
 * the shared action table, with the marks and enabled states read back through that table. The
 * order matters: register_actions stores the table and registers this file's actions, register_ui
 * builds the bar once every feature has added its entries, and the first tick refreshes the marks
 * again because the other subsystems' actions arrive later. Each click resyncs every mark
 * afterwards. The actions implemented here cover connecting, fonts and zoom, log saving, clearing
 * the scrollback and the help texts.
 */
#include "app/menu_subsystem.h"

#include "app/client_start.h"
#include "app/dialogs.h"
#include "app/help_texts.h"
#include "app/log_saving.h"
#include "app/menus.h"
#include "app/shell_services.h"
#include "config/vyconfig.h"
#include "gfx/orvo_font.h"
#include "host/connection_state.h"
#include "input/control_shortcuts.h"
#include "net/connect_settings.h"

#include <wx/filedlg.h>
#include <wx/fontdlg.h>
#include <wx/frame.h>
#include <wx/menu.h>

#if defined(VH_GTK_KEY_LABELS) && defined(__WXGTK__)
#include <gtk/gtk.h>
#endif

#include <map>
#include <string>
#include <vector>

namespace {

// The key shown at an item's right. Through the toolkit's label ("\tCtrl+M")
// it would become an accelerator that takes the key before the command line
// does; the key must go on through the line editor (a held key acts once,
// Control-C copies there), so only the label of the key is set.
void show_key_text(wxMenuItem *item, const std::string &key_text) {
#if defined(VH_GTK_KEY_LABELS) && defined(__WXGTK__)
    // An empty or unparsable key text leaves the item with no key label at all.
    wxAcceleratorEntry accel;
    if (key_text.empty() || !accel.FromString(key_text))
        return;
    // Only a GTK accelerator label can show a key beside the item; any other child widget is left
    // alone.
    GtkWidget *label = gtk_bin_get_child(GTK_BIN(item->GetMenuItem()));
    if (!GTK_IS_ACCEL_LABEL(label))
        return;
    // Control is always shown; of the parsed modifiers only Shift is carried over to the label.
    guint modifiers = GDK_CONTROL_MASK;
    if (accel.GetFlags() & wxACCEL_SHIFT)
        modifiers |= GDK_SHIFT_MASK;
    // The parsed key code goes through its Unicode value to become a GTK key value.
    gtk_accel_label_set_accel(GTK_ACCEL_LABEL(label), gdk_unicode_to_keyval(accel.GetKeyCode()),
                              GdkModifierType(modifiers));
#else
    (void)item;
    (void)key_text;
#endif
}

// Two id ranges are bound; an event with an id in a range but matching no layout item runs nothing
// and only resyncs the marks.
constexpr int kFirstMenuId = 12345, kLastMenuId = 12436;
// Items added after the popups and the timers took the ids that followed.
constexpr int kFirstLaterMenuId = 12458, kLastLaterMenuId = 12459;

class menu_subsystem : public client_subsystem {
  public:
    explicit menu_subsystem(shell_services &shell) : shell(shell), dialogs(shell) {
        shell.frame().Bind(wxEVT_MENU, &menu_subsystem::on_menu, this, kFirstMenuId, kLastMenuId);
        shell.frame().Bind(wxEVT_MENU, &menu_subsystem::on_menu, this, kFirstLaterMenuId,
                           kLastLaterMenuId);
    }
    // The shortcuts stop reading the registry, and both ranges are unbound, so that a later menu
    // event never reaches a destroyed subsystem.
    ~menu_subsystem() override {
        use_control_shortcuts(nullptr);
        shell.frame().Unbind(wxEVT_MENU, &menu_subsystem::on_menu, this, kFirstMenuId, kLastMenuId);
        shell.frame().Unbind(wxEVT_MENU, &menu_subsystem::on_menu, this, kFirstLaterMenuId,
                             kLastLaterMenuId);
    }

    void register_actions(action_table &table) override;
    // The menus come after every feature: the shell's own entries join the
    // features' and the bar, the keys and the help are made from all.
    void register_ui(feature_registry &registry) override {
        register_shell_menus(registry);
        register_control_shortcuts(registry);
        register_shell_help(registry);
        // Stored before the two calls below, which both read it.
        ui = &registry;
        use_control_shortcuts(ui);
        build_menu_bar();
    }
    // Any setting change may move any mark, so all are resynced.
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

    void write(const help_text &text) { shell.display_help_text(text); }
    void message(const char *text);
    void open_web_page(const char *name);
    void in_game_help(const char *command);
    void zoom(int step);
    void change_font(bool buttons);
    void save_logfile();
    void clear_scrollback();
    bool connected() const { return shell.connected(); }
    // Being connected is not enough: the connection must also be in the playing state.
    bool logged_in() const { return connected() && shell.get_connection_state() == conn_playing; }

    shell_services &shell;
    confirm_dialogs dialogs;
    action_table *actions = nullptr;
    const feature_registry *ui = nullptr;
    std::vector<menu_def> layout;
    wxMenuBar *menu_bar = nullptr;
    // Every toolkit item of an id: "&Maps" and "&Online Maps" share one.
    std::map<int, std::vector<wxMenuItem *>> items;
    bool synced_once = false;
};

void menu_subsystem::build_menu_bar() {
    // SetMenuBar below hands the bar to the frame.
    menu_bar = new wxMenuBar();
    // Kept, because on_menu and sync_marks search this same layout.
    layout = menu_bar_layout(*ui);
    for (const menu_def &menu : layout)
        menu_bar->Append(build_menu(menu.items), menu.title);
    shell.frame().SetMenuBar(menu_bar);
}

wxMenu *menu_subsystem::build_menu(const std::vector<menu_item> &list) {
    auto *menu = new wxMenu();
    for (const menu_item &m : list) {
        wxMenuItem *made = nullptr;
        // Separators and submenus produce no item to record; submenus are built recursively.
        switch (m.kind) {
        case menu_kind::separator:
            menu->AppendSeparator();
            break;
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
            // The layout's initial state; sync_marks later narrows it with the action table and
            // the map setting.
            made->Enable(m.enabled);
            show_key_text(made, m.key_text);
            // "Not Connected" belongs to the popup manager once built.
            if (m.action != action_id::none)
                items[m.id].push_back(made);
        }
    }
    return menu;
}

void menu_subsystem::sync_marks() {
    // Does nothing until register_actions has stored the table.
    if (!actions)
        return;
    const bool map_on = VyConfig::GetAutomapEnable() != 0;
    for (const menu_item *m : all_menu_items(layout)) {
        const int mark = menu_item_mark(*m, *actions);
        // Enabled only if the layout enables it, some subsystem implements its action, and, for
        // items that need the map, the automap is on.
        const bool enabled =
            m->enabled && actions->has(m->action) && (!menu_item_needs_map(m->id) || map_on);
        // Every toolkit copy of the id gets the same state.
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
    // A linear search; the first item with the id runs, with its argument.
    for (const menu_item *m : all_menu_items(layout))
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
    // Resetting the colors first means the message is written in the default colors.
    shell.display_set_default_colors();
    shell.write_main_text(text);
}

void menu_subsystem::open_web_page(const char *name) {
    // An unknown page name does nothing.
    const web_page *page = find_web_page(name);
    if (!page)
        return;
    // A link that cannot be opened (no host set, no browser) is explained
    // by the opener itself.
    const std::string url = web_page_url(*page, web_host(), help_host());
    // A failed open writes nothing here; the page's message appears only after a successful one.
    if (!shell.open_link(url.c_str()))
        return;
    shell.display_set_default_colors();
    shell.write_main_text(("\n" + std::string(page->message) + "\n").c_str());
}

void menu_subsystem::in_game_help(const char *command) {
    // Sent to the server only while playing; otherwise a local text explains why help is
    // unavailable, depending on whether a connection exists.
    if (logged_in())
        shell.handle_async_control_command(command, 0);
    else
        write(in_game_help_unavailable_text(connected()));
}

void menu_subsystem::zoom(int step) {
    // A size of 0 from the zoom step, or no main font, leaves everything as it is.
    const int size = zoomed_font_size(global_font_size, step);
    if (!size || !global_font)
        return;
    global_font_size = size;
    global_font->SetPointSize(size);
    shell.enable_scrolling();
    shell.fonts_changed(false);
}

void menu_subsystem::change_font(bool buttons) {
    // Chooses the small button font or the main font; without the chosen font, no dialog opens.
    orvo_font *font = buttons ? global_button_small_font : global_font;
    if (!font)
        return;
    wxFontData data;
    data.SetInitialFont(*font);
    wxFontDialog dialog(&shell.frame(), data);
    if (dialog.ShowModal() != wxID_OK)
        return;
    wxFont chosen = dialog.GetFontData().GetChosenFont();
    if (!chosen.IsOk())
        return;
    // The size is clamped before it is applied, so an out-of-range choice from the dialog is
    // brought into range.
    const int size = clamped_font_size(chosen.GetPointSize());
    chosen.SetPointSize(size);
    if (!buttons) {
        global_font_size = size;
        global_font->bulk_change_font(chosen);
        shell.fonts_changed(false);
        return;
    }
    global_button_small_font->bulk_change_font(chosen);
    if (global_button_large_font) {
        // The large button font is two points above the small one, clamped again: a chosen size of
        // 10 gives 10 and 12.
        wxFont large = chosen;
        large.SetPointSize(clamped_font_size(size + 2));
        global_button_large_font->bulk_change_font(large);
    }
    // true tells the shell that the button fonts changed, not the main font.
    shell.fonts_changed(true);
}

void menu_subsystem::save_logfile() {
    // Filter index 0 is HTML and 1 is plain text; the toolkit asks before an existing file is
    // overwritten.
    wxFileDialog dialog(
        &shell.frame(), "Save Logfile", "", "", "Save as HTML|*.html|Save as Plain Text|*.txt",
        wxFD_SAVE | wxFD_OVERWRITE_PROMPT, wxDefaultPosition, wxDefaultSize, "filedlg");
    if (dialog.ShowModal() != wxID_OK)
        return;
    const wxString chosen = dialog.GetPath();
    // The file-system encoding of the name; a null buffer becomes an empty string here and below.
    const wxCharBuffer file_name = chosen.fn_str();
    const bool plain =
        log_wants_plain_text(file_name.data() ? file_name.data() : "", dialog.GetFilterIndex());
    const wxScopedCharBuffer shown = chosen.utf8_str();
    const log_save_result r =
        save_log_file(file_name.data() ? file_name.data() : "", shown.data() ? shown.data() : "",
                      plain, [&](FILE *f) { shell.save_main_text(f, plain); });
    // The result's message is written whether or not the log was saved.
    shell.write_main_text(r.message.c_str());
}

void menu_subsystem::clear_scrollback() {
    shell.clear_main_text();
    // The channel window is cleared through its own action, if the table is already set.
    if (actions)
        actions->run(action_id::clear_channel);
    shell.display_set_default_colors();
    shell.write_main_text("\n\nScrollback cleared.\n\n");
}

void menu_subsystem::register_actions(action_table &table) {
    // Stored first, so that the sync_marks call at the end has a table to read.
    actions = &table;
    using a = action_id;
    register_setting_actions(table);
    table.set(a::menu_connect, [this] {
        // Connecting while already connected only writes a notice.
        if (!connected())
            shell.handle_async_control_command("connect", 0);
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
    table.set(
        a::set_font_colors, action_table::runner([this](const char *arg) {
            static const char *const names[] = {"default", "bright", "ZMud-style", "GMud-style"};
            // The argument must be exactly one digit from 0 to 3: "2" gives ZMud-style, while a
            // null argument, "4" or "12" gives -1 and nothing changes.
            const int v = arg && arg[0] >= '0' && arg[0] <= '3' && !arg[1] ? arg[0] - '0' : -1;
            if (v < 0)
                return;
            VyConfig::SetFontColors(v);
            shell.display_set_default_colors();
            shell.write_main_text(
                (std::string("\n\nFuture text will now use ") + names[v] + " ansi colors.\n\n")
                    .c_str());
        }));
    table.set(a::open_web_page,
              action_table::runner([this](const char *name) { open_web_page(name); }));
    table.set(a::help_keys, [this] {
        // The shortcut text depends on whether the player is in the playing state.
        write(keyboard_shortcuts_text(*ui, shell.get_connection_state() == conn_playing));
    });
    table.set(a::version, [this] {
        write(about_text(bootloader_version, global_config_directory_path, logged_in()));
        // While logged in, the server is also asked for its version.
        if (logged_in())
            shell.handle_async_control_command("version", 0);
    });
    table.set(a::help_basic, [this] { in_game_help("help"); });
    table.set(a::help_more, [this] { in_game_help("help me"); });
    // At this point only the actions registered so far are known; the first tick resyncs the marks
    // once more.
    sync_marks();
}

} // namespace

// Builds the menu subsystem for the given shell services.
std::unique_ptr<client_subsystem> make_menu_subsystem(shell_services &shell) {
    return std::make_unique<menu_subsystem>(shell);
}
