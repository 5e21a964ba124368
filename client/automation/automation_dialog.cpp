/*
 * Builds the wxWidgets windows over the automation editor: a list dialog showing every definition,
 * with buttons and a test line, and a smaller dialog for one definition's fields. Both work
 * through the automation_editor functions, which read and change the engine. The list keeps a
 * snapshot of editor rows and rebuilds it after every change, because row indices point into the
 * engine's vectors. The definition dialog stays open when OK is refused and shows the engine's
 * message, so nothing partial is saved. Text passes between std::string and wxString as UTF-8.
 */
#include "automation/automation_dialog.h"

#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/choice.h>
#include <wx/dialog.h>
#include <wx/listctrl.h>
#include <wx/sizer.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "automation/automation_editor.h"

namespace {

// Converts in both directions through UTF-8, so non-ASCII text in patterns and commands keeps its
// characters.
wxString text(const std::string &s) {
    return wxString::FromUTF8(s.c_str());
}
std::string text(const wxString &s) {
    return std::string(s.utf8_str());
}

// Indexed by the kind choice's selection, whose labels are listed in the same order.
const pattern_kind kKinds[] = {pattern_kind::text, pattern_kind::line, pattern_kind::start,
                               pattern_kind::regex};

// One definition's fields; OK puts them into the engine, and a refusal
// (a bad pattern, with where it is wrong) stays in the dialog, unsaved.
class definition_dialog : public wxDialog {
  public:
    definition_dialog(wxWindow *parent, automation_engine &engine, definition_fields fields,
                      const editor_row *replacing)
        : wxDialog(parent, wxID_ANY, fields.alias ? "Alias" : "Trigger"), engine_(engine),
          fields_(std::move(fields)), replacing_(replacing) {
        // Two columns, label then field; column 1 grows with the dialog.
        auto *grid = new wxFlexGridSizer(2, 6, 6);
        grid->AddGrowableCol(1);
        pattern_ = add_text(grid, fields_.alias ? "Name:" : "Pattern:", fields_.pattern);
        // Only a trigger gets a kind, a group and a colour. For an alias those controls stay null,
        // and on_ok reads only the controls that match fields_.alias.
        if (!fields_.alias) {
            kind_ = new wxChoice(this, wxID_ANY);
            for (const char *k :
                 {"text anywhere", "whole line", "line start", "regular expression"})
                kind_->Append(k);
            // The labels follow the enum's order, so the enum value serves directly as the
            // selection index.
            kind_->SetSelection(static_cast<int>(fields_.kind));
            grid->Add(new wxStaticText(this, wxID_ANY, "Kind:"), 0, wxALIGN_CENTER_VERTICAL);
            grid->Add(kind_, 1, wxEXPAND);
        }
        commands_ = add_text(grid, "Commands (a;b):", fields_.commands);
        if (!fields_.alias) {
            group_ = add_text(grid, "Group:", fields_.group);
            colour_ = add_text(grid, "Highlight colour:", fields_.colour);
        }
        auto *column = new wxBoxSizer(wxVERTICAL);
        column->Add(grid, 0, wxEXPAND | wxALL, 8);
        if (fields_.alias)
            alias_pattern_ = add_check(column, "The name is a regular expression over the line",
                                       fields_.alias_pattern);
        else
            gag_ = add_check(column, "Gag: hide the line", fields_.gag);
        enabled_ = add_check(column, "On", fields_.enabled);
        error_ = new wxStaticText(this, wxID_ANY, "");
        error_->SetForegroundColour(*wxRED);
        column->Add(error_, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
        column->Add(CreateButtonSizer(wxOK | wxCANCEL), 0, wxEXPAND | wxALL, 8);
        SetSizerAndFit(column);
        // The minimum width leaves room for the error label, which on_ok wraps at 460 pixels.
        SetMinSize(wxSize(480, -1));
        Fit();
        // Bound on the dialog itself, this handler runs instead of the default OK handling. It
        // ends the dialog only after the engine accepts the fields.
        Bind(wxEVT_BUTTON, &definition_dialog::on_ok, this, wxID_OK);
    }

  private:
    wxTextCtrl *add_text(wxFlexGridSizer *grid, const char *label, const std::string &value) {
        grid->Add(new wxStaticText(this, wxID_ANY, label), 0, wxALIGN_CENTER_VERTICAL);
        auto *field = new wxTextCtrl(this, wxID_ANY, text(value));
        grid->Add(field, 1, wxEXPAND);
        return field;
    }
    wxCheckBox *add_check(wxBoxSizer *column, const char *label, bool on) {
        auto *box = new wxCheckBox(this, wxID_ANY, label);
        box->SetValue(on);
        column->Add(box, 0, wxLEFT | wxRIGHT | wxBOTTOM, 8);
        return box;
    }

    void on_ok(wxCommandEvent &) {
        // Starts from the fields passed in, so the fields this dialog does not show for the
        // current type keep their values.
        definition_fields f = fields_;
        f.pattern = text(pattern_->GetValue());
        f.commands = text(commands_->GetValue());
        f.enabled = enabled_->GetValue();
        if (f.alias) {
            f.alias_pattern = alias_pattern_->GetValue();
        } else {
            int k = kind_->GetSelection();
            // A selection outside the four kinds, such as -1 for no selection, falls back to text.
            f.kind = k >= 0 && k < 4 ? kKinds[k] : pattern_kind::text;
            f.group = text(group_->GetValue());
            f.colour = text(colour_->GetValue());
            f.gag = gag_->GetValue();
        }
        std::string error;
        // On refusal the engine is unchanged. The message is wrapped, the dialog is refitted, and
        // the dialog stays open for another try.
        if (!apply_fields(engine_, f, replacing_, error)) {
            error_->SetLabel(text(error));
            error_->Wrap(460);
            GetSizer()->Fit(this);
            return;
        }
        EndModal(wxID_OK);
    }

    automation_engine &engine_;
    definition_fields fields_;
    // Points to a copy owned by automation_dialog::edit, or is null for a new definition.
    const editor_row *replacing_;
    wxTextCtrl *pattern_ = nullptr, *commands_ = nullptr, *group_ = nullptr, *colour_ = nullptr;
    wxChoice *kind_ = nullptr;
    wxCheckBox *alias_pattern_ = nullptr, *gag_ = nullptr, *enabled_ = nullptr;
    wxStaticText *error_ = nullptr;
};

class automation_dialog : public wxDialog {
  public:
    automation_dialog(wxWindow *parent, automation_engine &engine)
        : wxDialog(parent, wxID_ANY, wxString::FromUTF8("Aliases and Triggers"), wxDefaultPosition,
                   wxDefaultSize, wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
          engine_(engine) {
        // Single selection, so selected() needs only the first selected item.
        list_ = new wxListCtrl(this, wxID_ANY, wxDefaultPosition, wxSize(640, 300),
                               wxLC_REPORT | wxLC_SINGLE_SEL);
        list_->AppendColumn("Group", wxLIST_FORMAT_LEFT, 100);
        list_->AppendColumn("Pattern", wxLIST_FORMAT_LEFT, 200);
        list_->AppendColumn("Does", wxLIST_FORMAT_LEFT, 260);
        list_->AppendColumn("On", wxLIST_FORMAT_LEFT, 70);
        auto *buttons = new wxBoxSizer(wxHORIZONTAL);
        add_button(buttons, "Add &Trigger...", [this] { edit(false, nullptr); });
        add_button(buttons, "Add &Alias...", [this] { edit(true, nullptr); });
        // Whether an alias or a trigger dialog opens is taken from the selected row.
        add_button(buttons, "&Edit...", [this] {
            if (const editor_row *r = selected())
                edit(r->alias, r);
        });
        add_button(buttons, "Switch &On/Off", [this] {
            if (const editor_row *r = selected()) {
                // Toggles through apply_fields, so the row's definition is written back with only
                // its on flag changed. The list is rebuilt because the engine changed.
                set_row_enabled(engine_, *r, !r->enabled);
                refresh();
            }
        });
        add_button(buttons, "&Delete", [this] {
            if (const editor_row *r = selected()) {
                // After a removal the indices of later rows no longer match the engine, so the
                // list must be rebuilt before any row is used again.
                remove_row(engine_, *r);
                refresh();
            }
        });
        auto *test_row = new wxBoxSizer(wxHORIZONTAL);
        test_row->Add(new wxStaticText(this, wxID_ANY, "Test line:"), 0,
                      wxALIGN_CENTER_VERTICAL | wxRIGHT, 6);
        sample_ = new wxTextCtrl(this, wxID_ANY, "", wxDefaultPosition, wxDefaultSize,
                                 wxTE_PROCESS_ENTER);
        test_row->Add(sample_, 1, wxEXPAND);
        add_button(test_row, "Te&st", [this] { test(); });
        // Pressing Enter in the sample field also runs the test; wxTE_PROCESS_ENTER makes the
        // field send that event.
        sample_->Bind(wxEVT_TEXT_ENTER, [this](wxCommandEvent &) { test(); });
        result_ = new wxStaticText(this, wxID_ANY, "");

        auto *column = new wxBoxSizer(wxVERTICAL);
        column->Add(list_, 1, wxEXPAND | wxALL, 8);
        column->Add(buttons, 0, wxLEFT | wxRIGHT, 8);
        column->Add(test_row, 0, wxEXPAND | wxALL, 8);
        column->Add(result_, 0, wxEXPAND | wxLEFT | wxRIGHT, 8);
        column->Add(CreateButtonSizer(wxCLOSE), 0, wxEXPAND | wxALL, 8);
        SetSizerAndFit(column);
        // Escape and the Close button both end the dialog with wxID_CLOSE.
        SetEscapeId(wxID_CLOSE);
        Bind(
            wxEVT_BUTTON, [this](wxCommandEvent &) { EndModal(wxID_CLOSE); }, wxID_CLOSE);
        // Double-clicking a row, or pressing Enter on it, opens it for editing, as Edit does.
        list_->Bind(wxEVT_LIST_ITEM_ACTIVATED, [this](wxListEvent &) {
            if (const editor_row *r = selected())
                edit(r->alias, r);
        });
        refresh();
    }

  private:
    template <class F> void add_button(wxBoxSizer *row, const char *label, F run) {
        auto *b = new wxButton(this, wxID_ANY, label);
        b->Bind(wxEVT_BUTTON, [run](wxCommandEvent &) { run(); });
        row->Add(b, 0, wxRIGHT, 6);
    }

    const editor_row *selected() const {
        // List positions equal rows_ positions because refresh() inserts row i at position i. A
        // selection out of range, or no selection, gives null.
        long at = list_->GetNextItem(-1, wxLIST_NEXT_ALL, wxLIST_STATE_SELECTED);
        return at >= 0 && static_cast<size_t>(at) < rows_.size() ? &rows_[static_cast<size_t>(at)]
                                                                 : nullptr;
    }

    void refresh() {
        // Takes a fresh snapshot, because rows hold engine indices and any change can shift them.
        rows_ = editor_rows(engine_);
        list_->DeleteAllItems();
        for (size_t i = 0; i < rows_.size(); i++) {
            const editor_row &r = rows_[i];
            long at = list_->InsertItem(static_cast<long>(i), text(r.group));
            list_->SetItem(at, 1, text(r.pattern));
            list_->SetItem(at, 2, text(r.action));
            // An alias row keeps group_on's default of true, so it only ever reads "on" or "off".
            list_->SetItem(at, 3, !r.enabled ? "off" : !r.group_on ? "group off" : "on");
        }
    }

    void edit(bool alias, const editor_row *row) {
        definition_fields f;
        // A new definition starts from the defaults of definition_fields; alias is then set from
        // the button that was used.
        if (row)
            f = fields_of(engine_, *row);
        f.alias = alias;
        editor_row replacing;
        if (row)
            replacing = *row;
        definition_dialog d(this, engine_, f, row ? &replacing : nullptr);
        // Cancel leaves the engine as it was, so only OK needs a refresh.
        if (d.ShowModal() == wxID_OK)
            refresh();
    }

    void test() {
        std::string said;
        for (const std::string &line : describe_sample(engine_, text(sample_->GetValue())))
            said += (said.empty() ? "" : "\n") + line;
        result_->SetLabel(text(said));
        GetSizer()->Layout();
        Fit();
    }

    automation_engine &engine_;
    std::vector<editor_row> rows_;
    wxListCtrl *list_;
    wxTextCtrl *sample_;
    wxStaticText *result_;
};

} // namespace

// Modal: returns when the player closes the list, with every change already in the engine.
void show_automation_dialog(wxWindow *parent, automation_engine &engine) {
    automation_dialog d(parent, engine);
    d.ShowModal();
}
