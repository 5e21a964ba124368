/*
 * Loads and saves one profile's aliases, triggers and group switches as an XML file. Loading
 * clears the engine, discards the prolog line, and parses the children of the first "automation"
 * element into definitions handed to the engine's set_ functions. A field that fails to read, or a
 * definition the engine refuses, marks reader_state damaged, but reading carries on so the rest
 * still loads. Saving acts only while the engine's modified flag is set: it first moves a damaged
 * file aside, removes the file when nothing is defined, and otherwise writes through
 * orvo_atomic_file. The load result that save receives decides whether the move is needed, and
 * save resets it to none afterwards.
 */
#include "automation/automation_file.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <unistd.h>

#include "config/orvo_atomic_file.h"
#include "config/orvo_xml.h"
#include "config/vyconfig.h"
#include "util/util.h"

namespace {

// Loading reads and throws away exactly one line before the XML reader starts, so this declaration
// has to stay on a single line.
const char kProlog[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n";
const char kSuffix[] = ".automation";
const char kDamagedSuffix[] = ".damaged";
constexpr int kTagSize = 1000;
constexpr int kPrologLineSize = 10000;
// The longest text a definition keeps; a typed line holds at most 4999
// characters, and an escaped character takes up to five bytes in the file.
constexpr int kTextSize = 8000;
constexpr int kMaxCommands = 100;

// Collects failures from every helper, so one bad field still lets the remaining fields and
// definitions load but makes the whole result damaged.
struct reader_state {
    orvo_xml_reader &reader;
    bool damaged = false;
};

// Tags starting with '?' or '!' are popped from the reader's stack instead of having their data
// skipped.
void skip_unknown(orvo_xml_reader &reader, const char *tag) {
    if (tag[0] == '?' || tag[0] == '!')
        reader.pop_stack_entry();
    else
        reader.skip_data();
}

bool read_text(reader_state &in, std::string &out) {
    // The buffer holds five bytes per character, which is enough for a field of kTextSize
    // characters that are all escaped.
    std::unique_ptr<char[]> value(new char[kTextSize * 5]);
    if (!in.reader.read_data(value.get(), kTextSize * 5)) {
        in.damaged = true;
        return false;
    }
    // The text stops at the first NUL and is cut to kTextSize characters, so a 9000-character
    // field keeps its first 8000.
    out.assign(value.get(), std::min(std::strlen(value.get()), static_cast<size_t>(kTextSize)));
    return true;
}

// Only the low bit counts, so 2 reads as false and 3 as true. A failed read leaves out unchanged
// and marks the file damaged.
void read_flag(reader_state &in, bool &out) {
    int value = 0;
    if (in.reader.read_data(&value))
        out = (value & 1) != 0;
    else
        in.damaged = true;
}

void add_command(reader_state &in, std::vector<std::string> &commands) {
    // Empty commands are dropped, and commands past the hundredth are ignored without marking the
    // file damaged.
    std::string command;
    if (read_text(in, command) && !command.empty() && commands.size() < kMaxCommands)
        commands.push_back(command);
}

void load_alias(reader_state &in, automation_engine &engine) {
    // Each field missing from the file keeps alias_def's default value.
    alias_def a;
    char tag[kTagSize];
    while (in.reader.read_tag(tag, sizeof tag)) {
        if (std::strcmp(tag, "name") == 0)
            read_text(in, a.name);
        else if (std::strcmp(tag, "pattern") == 0)
            read_flag(in, a.is_pattern);
        else if (std::strcmp(tag, "command") == 0)
            add_command(in, a.commands);
        else if (std::strcmp(tag, "enabled") == 0)
            read_flag(in, a.enabled);
        else
            skip_unknown(in.reader, tag);
    }
    std::string error;
    // If the pattern does not compile or the list is full, this alias is lost and the file counts
    // as damaged. Later entries still load.
    if (!engine.set_alias(a, error))
        in.damaged = true;
}

void read_kind(reader_state &in, pattern_kind &kind) {
    std::string name;
    // read_text already flags a failed read. Only an unknown kind name is flagged here, and it
    // leaves kind unchanged.
    if (read_text(in, name) && !pattern_kind_from_name(name, kind))
        in.damaged = true;
}

void read_colour(reader_state &in, int &rgb) {
    std::string text;
    if (read_text(in, text) && !parse_colour(text, rgb))
        in.damaged = true;
}

// Returns false for an unknown tag, so load_trigger can skip that tag's data.
bool load_trigger_field(reader_state &in, const char *tag, trigger_def &t) {
    if (std::strcmp(tag, "pattern") == 0)
        read_text(in, t.pattern);
    else if (std::strcmp(tag, "kind") == 0)
        read_kind(in, t.kind);
    else if (std::strcmp(tag, "group") == 0)
        read_text(in, t.group);
    else if (std::strcmp(tag, "enabled") == 0)
        read_flag(in, t.enabled);
    else if (std::strcmp(tag, "command") == 0)
        add_command(in, t.commands);
    else if (std::strcmp(tag, "highlight") == 0)
        read_colour(in, t.highlight);
    else if (std::strcmp(tag, "highlight_line") == 0)
        read_flag(in, t.highlight_line);
    else if (std::strcmp(tag, "gag") == 0)
        read_flag(in, t.gag);
    else if (std::strcmp(tag, "sound") == 0)
        read_text(in, t.sound);
    else if (std::strcmp(tag, "speak") == 0)
        read_flag(in, t.speak);
    else if (std::strcmp(tag, "notify") == 0)
        read_flag(in, t.notify);
    else
        return false;
    return true;
}

void load_trigger(reader_state &in, automation_engine &engine) {
    trigger_def t;
    char tag[kTagSize];
    while (in.reader.read_tag(tag, sizeof tag))
        if (!load_trigger_field(in, tag, t))
            skip_unknown(in.reader, tag);
    std::string error;
    if (!engine.set_trigger(t, error))
        in.damaged = true;
}

void load_group(reader_state &in, automation_engine &engine) {
    std::string name;
    bool on = true;
    char tag[kTagSize];
    while (in.reader.read_tag(tag, sizeof tag)) {
        if (std::strcmp(tag, "name") == 0)
            read_text(in, name);
        else if (std::strcmp(tag, "enabled") == 0)
            read_flag(in, on);
        else
            skip_unknown(in.reader, tag);
    }
    // A group without a name is dropped without marking the file damaged.
    if (!name.empty())
        engine.set_group(name, on);
}

// Reads the children of the top element; false when the file ends before
// the element does.
bool load_definitions(reader_state &in, automation_engine &engine) {
    char tag[kTagSize];
    while (in.reader.read_tag(tag, sizeof tag)) {
        if (std::strcmp(tag, "alias") == 0)
            load_alias(in, engine);
        else if (std::strcmp(tag, "trigger") == 0)
            load_trigger(in, engine);
        else if (std::strcmp(tag, "group") == 0)
            load_group(in, engine);
        else
            skip_unknown(in.reader, tag);
    }
    // read_tag also stops at end of file, and in that case the element stays open on the stack.
    return in.reader.stack.empty();
}

void write_commands(orvo_xml_writer &w, const std::vector<std::string> &commands) {
    for (const std::string &c : commands)
        w.write_single_field("command", c);
}

// Tag names here must match the ones load_alias compares against, or the field is skipped on the
// next load.
void write_alias(orvo_xml_writer &w, const alias_def &a) {
    w.start_tag("alias", 1);
    w.write_single_field("name", a.name);
    w.write_single_field("pattern", a.is_pattern ? 1 : 0);
    w.write_single_field("enabled", a.enabled ? 1 : 0);
    write_commands(w, a.commands);
    w.end_tag(1);
}

void write_trigger(orvo_xml_writer &w, const trigger_def &t) {
    w.start_tag("trigger", 1);
    w.write_single_field("pattern", t.pattern);
    w.write_single_field("kind", pattern_kind_name(t.kind));
    w.write_single_field("group", t.group);
    w.write_single_field("enabled", t.enabled ? 1 : 0);
    write_commands(w, t.commands);
    // A trigger with no colour writes neither highlight field, so on loading both keep
    // trigger_def's defaults.
    if (t.highlight != kNoColour) {
        w.write_single_field("highlight", colour_text(t.highlight));
        w.write_single_field("highlight_line", t.highlight_line ? 1 : 0);
    }
    w.write_single_field("gag", t.gag ? 1 : 0);
    if (!t.sound.empty())
        w.write_single_field("sound", t.sound);
    w.write_single_field("speak", t.speak ? 1 : 0);
    w.write_single_field("notify", t.notify ? 1 : 0);
    w.end_tag(1);
}

void write_definitions(FILE *file, const automation_engine &engine) {
    std::fputs(kProlog, file);
    orvo_xml_writer w(file);
    w.start_tag("automation", 1);
    for (const alias_def &a : engine.aliases())
        write_alias(w, a);
    for (const trigger_def &t : engine.triggers())
        write_trigger(w, t);
    for (const auto &g : engine.groups()) {
        w.start_tag("group", 1);
        w.write_single_field("name", g.first);
        w.write_single_field("enabled", g.second ? 1 : 0);
        w.end_tag(1);
    }
    w.end_tag(1);
    w.print_blank_line();
}

bool file_exists(const std::string &path) {
    return access(path.c_str(), F_OK) == 0;
}

// Moves a file that did not load whole to the first free name beside it.
bool keep_aside(const std::string &path) {
    // Tries "<path>.damaged", then "<path>.damaged1" and so on up to "<path>.damaged99". If all of
    // them exist, it returns false instead of overwriting one.
    for (int i = 0; i < 100; i++) {
        std::string aside = path + kDamagedSuffix + (i ? std::to_string(i) : std::string());
        if (!file_exists(aside))
            return std::rename(path.c_str(), aside.c_str()) == 0;
    }
    return false;
}

} // namespace

std::string automation_file_path(const std::string &directory, const std::string &profile) {
    // An empty result means there is no file. Loading an empty path gives none, and saving to one
    // returns true without writing.
    if (directory.empty() || profile.empty() || !profile_name_is_file_safe(profile))
        return std::string();
    return directory + "/" + profile + kSuffix;
}

automation_load load_automation_file(automation_engine &engine, const std::string &path) {
    engine.clear();
    FILE *file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    // A file that does not exist gives none. A file that exists but cannot be opened gives
    // damaged, so that save moves it aside before writing.
    if (!file)
        return path.empty() || !file_exists(path) ? automation_load::none
                                                  : automation_load::damaged;
    std::unique_ptr<char[]> prolog(new char[kPrologLineSize]);
    fget_line(file, prolog.get(), kPrologLineSize);
    orvo_xml_reader reader(file);
    reader_state in{reader};
    bool seen = false;
    char tag[kTagSize];
    while (reader.read_tag(tag, sizeof tag)) {
        // Only the first automation element is read, and any later one is skipped.
        if (std::strcmp(tag, "automation") == 0 && !seen) {
            seen = true;
            if (!load_definitions(in, engine))
                in.damaged = true;
        } else {
            skip_unknown(reader, tag);
        }
    }
    std::fclose(file);
    // The set_ calls made while loading raise modified. Clearing it here means a load that changes
    // nothing is not written back.
    engine.modified = false;
    return seen && !in.damaged ? automation_load::loaded : automation_load::damaged;
}

bool save_automation_file(automation_engine &engine, const std::string &path,
                          automation_load &loaded) {
    if (path.empty() || !engine.modified)
        return true;
    // A damaged file is renamed aside so its contents survive. If the rename fails, nothing is
    // written and loaded stays damaged, so a later save tries the rename again.
    if (loaded == automation_load::damaged && file_exists(path) && !keep_aside(path))
        return false;
    loaded = automation_load::none;
    // When nothing is defined, the file is removed instead of being written as an empty element.
    if (engine.empty()) {
        if (file_exists(path) && std::remove(path.c_str()) != 0)
            return false;
        engine.modified = false;
        return true;
    }
    // On failure modified stays set, so the next save tries again.
    if (!orvo_atomic_file::write(path, [&engine](FILE *f) { write_definitions(f, engine); }))
        return false;
    engine.modified = false;
    return true;
}
