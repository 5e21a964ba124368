// The configuration directory, the system file "varnholm.cfg" and one
// ".cfg" file per named profile. Every file is replaced atomically, so a
// crash or a full disk in the middle of a save never costs the old settings,
// and only when its contents changed. The regular saves write on the file
// saver's thread, so that syncing to the disk never holds up the window.
#include "config/orvo_file_saver.h"
#include "config/orvo_xml.h"
#include "config/vyconfig.h"
#include "config/vyconfig_keys.h"

#include "util/nrandom.h"
#include "util/util.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

char *global_config_directory_path = nullptr;
char global_uuid[34];
int global_uuid_create_time = 0;
char bootloader_version[257];
int global_last_voting_time = 0;
int global_last_voting_reminder_time = 0;
int global_voting_reminder_enable = 0;
const char *voting_urls[8][2];

namespace {

const char kSystemFileName[] = "varnholm.cfg";
const char kProfileSuffix[] = ".cfg";
const char kProlog[] = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n";
constexpr int kTagSize = 1000;
constexpr int kProfileTextSize = 10000;
constexpr int kPrologLineSize = 10000;

// Names whose file would overwrite one of the client's own data files.
const char *const kReservedNames[] = {"varnholm", "sound_version"};

std::string in_config_directory(const std::string &file_name) {
    if (!global_config_directory_path)
        return std::string();
    return std::string(global_config_directory_path) + "/" + file_name;
}

std::string profile_file_path(const std::string &name) {
    if (!profile_name_is_file_safe(name))
        return std::string();
    return in_config_directory(name + kProfileSuffix);
}

// Processing instructions and comments carry no settings; anything else
// unknown is skipped whole so that newer files still load.
void skip_unknown(orvo_xml_reader *reader, const char *tag) {
    if (tag[0] == '?' || tag[0] == '!')
        reader->pop_stack_entry();
    else
        reader->skip_data();
}

// Reads a text value of at most size - 1 characters into `out` only when the
// whole element was readable, so that a damaged value keeps the previous
// one. The reader cuts a value before decoding its entities, and an escaped
// character takes up to five bytes in the file: read five times the room and
// cut the decoded value, or a value that fills its field would lose its tail
// each time it is saved and loaded again.
bool read_text(orvo_xml_reader *reader, std::string &out, int size) {
    constexpr int kLongestEntity = 5;
    std::string value(static_cast<size_t>(size) * kLongestEntity, '\0');
    if (!reader->read_data(&value[0], size * kLongestEntity))
        return false;
    value.resize(std::min(std::strlen(value.c_str()), static_cast<size_t>(size - 1)));
    out = value;
    return true;
}

bool read_text(orvo_xml_reader *reader, char *out, int size) {
    std::string value;
    if (!read_text(reader, value, size))
        return false;
    safe_strcpy(out, value.c_str(), size);
    return true;
}

void load_popup_window(orvo_xml_reader *reader, vyconfig &profile) {
    popup_data d;
    char tag[kTagSize];
    while (reader->read_tag(tag, sizeof tag)) {
        if (std::strcmp(tag, "name") == 0)
            read_text(reader, d.name, popup_data::kMaxNameLength + 1);
        else if (std::strcmp(tag, "x") == 0)
            reader->read_data(&d.x);
        else if (std::strcmp(tag, "y") == 0)
            reader->read_data(&d.y);
        else if (std::strcmp(tag, "width") == 0)
            reader->read_data(&d.width);
        else if (std::strcmp(tag, "height") == 0)
            reader->read_data(&d.height);
        else
            skip_unknown(reader, tag);
    }
    profile.popup_window_list.push_back(d);
}

void load_popup_window_list(orvo_xml_reader *reader, vyconfig &profile) {
    char tag[kTagSize];
    while (reader->read_tag(tag, sizeof tag)) {
        if (std::strcmp(tag, "single_popup_window") == 0)
            load_popup_window(reader, profile);
        else
            skip_unknown(reader, tag);
    }
}

// Keys of older clients, read but never written.
bool load_legacy_key(orvo_xml_reader *reader, const char *tag, vyconfig &profile) {
    static const char *const kColorKeys[] = {"bright_color_display", "zmud_color_display",
                                             "gmud_color_display"};
    int value = 0;
    if (std::strcmp(tag, "use_new_layout") == 0) {
        if (reader->read_data(&value))
            profile.current_layout = value ? 1 : 0;
        return true;
    }
    for (int i = 0; i < 3; i++) {
        if (std::strcmp(tag, kColorKeys[i]) == 0) {
            if (reader->read_data(&value) && value)
                profile.font_colors_setting = i + 1;
            return true;
        }
    }
    return false;
}

// Reads every top-level `single_config` of a stream as a profile.
void load_profiles_from(orvo_xml_reader *reader, const std::string *wanted_name) {
    char tag[kTagSize];
    while (reader->read_tag(tag, sizeof tag)) {
        if (std::strcmp(tag, "single_config") == 0)
            VyConfig::load_xml_single_system_config(reader, wanted_name);
        else
            skip_unknown(reader, tag);
    }
}

std::string system_file_text() {
    return orvo_file_saver::text_written_by([](FILE *file) {
        std::fputs(kProlog, file);
        orvo_xml_writer writer(file);
        VyConfig::save_xml_system_config(&writer);
        writer.print_blank_line();
    });
}

std::string profile_text(const vyconfig &profile) {
    return orvo_file_saver::text_written_by([&profile](FILE *file) {
        orvo_xml_writer writer(file);
        profile.save_xml_single_system_config(&writer);
    });
}

// Every settings file as it should be now: the system file first, then one
// file per named profile that may have one.
std::vector<std::pair<std::string, std::string>> settings_files() {
    std::vector<std::pair<std::string, std::string>> files;
    files.emplace_back(in_config_directory(kSystemFileName), system_file_text());
    for (const vyconfig &profile : VyConfig::Instance()->profiles) {
        std::string path = profile_file_path(profile.name);
        if (!path.empty())
            files.emplace_back(path, profile_text(profile));
    }
    return files;
}

struct system_number {
    const char *key;
    int *value;
};

// The system file's number keys in file order.
const system_number *system_numbers_from(int skip) {
    static system_number numbers[] = {
        {"uuid_create_time", &global_uuid_create_time},
        {"system_audio_enable", &VyConfig::Instance()->system_audio},
        {"autoupdate_executable1_state", &VyConfig::Instance()->update_state_1},
        {"autoupdate_executable2_state", &VyConfig::Instance()->update_state_2},
        {"last_voting_time", &global_last_voting_time},
        {"last_voting_reminder_time", &global_last_voting_reminder_time},
        {"voting_reminders", &global_voting_reminder_enable},
        {nullptr, nullptr},
    };
    return numbers + skip;
}

int *find_system_number(const char *key) {
    for (const system_number *n = system_numbers_from(0); n->key; n++)
        if (std::strcmp(n->key, key) == 0)
            return n->value;
    return nullptr;
}

// "vote_menu3_url" gives the slot voting_urls[3][1].
const char **find_voting_slot(const char *key) {
    if (std::strncmp(key, "vote_menu", 9) != 0 || key[9] < '0' || key[9] > '7')
        return nullptr;
    int index = key[9] - '0';
    if (std::strcmp(key + 10, "_name") == 0)
        return &voting_urls[index][0];
    if (std::strcmp(key + 10, "_url") == 0)
        return &voting_urls[index][1];
    return nullptr;
}

void write_system_numbers(orvo_xml_writer *writer, int first, int count) {
    const system_number *n = system_numbers_from(first);
    for (int i = 0; i < count && n->key; i++, n++)
        writer->write_single_field(n->key, *n->value);
}

bool is_existing_own_directory(const char *path) {
    struct stat st;
    return ::stat(path, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid();
}

std::string choose_config_directory() {
    const char *home = std::getenv("HOME");
    std::string start;
    if (home && *home) {
        start = home;
    } else {
        ::mkdir("/tmp", 01777);
        start = "/tmp";
    }
    while (start.size() > 1 && start.back() == '/')
        start.pop_back();
    std::string library = (start == "/" ? std::string() : start) + "/Library";
    if (!verify_directory(library.c_str()))
        return start;
    std::string own = library + "/Varnholm";
    return verify_directory(own.c_str()) ? own : library;
}

} // namespace

bool profile_name_is_file_safe(const std::string &name) {
    if (name.empty() || name[0] == '.')
        return false;
    for (unsigned char c : name)
        if (c == '/' || c == '\\' || c < 32 || c > 126)
            return false;
    for (const char *reserved : kReservedNames)
        if (strcasecmp(name.c_str(), reserved) == 0)
            return false;
    return true;
}

// A directory we may keep settings in: created with mode 0700, or already
// there as a directory of our own (not a file, nor someone else's folder in
// a shared place such as /tmp).
int verify_directory(const char *path) {
    if (!path || !*path)
        return 0;
    if (::mkdir(path, 0700) == 0)
        return 1;
    return errno == EEXIST && is_existing_own_directory(path) ? 1 : 0;
}

void create_default_uuid() {
    static const char kHex[] = "0123456789abcdef";
    for (int i = 0; i < 32; i++)
        global_uuid[i] = kHex[xrand() & 15];
    global_uuid[32] = 0;
    std::memcpy(global_uuid, "DFLT", 4);
}

void set_uuid(const char *text) {
    if (!text || !*text) {
        create_default_uuid();
        return;
    }
    safe_strcpy(global_uuid, text, sizeof global_uuid);
    int now = static_cast<int>(std::time(nullptr));
    global_uuid_create_time = now;
    global_last_voting_reminder_time = now;
    global_last_voting_time = now;
    save_system_config();
}

void load_system_config() {
    std::string dir = choose_config_directory();
    std::free(global_config_directory_path);
    global_config_directory_path = copy_string(dir.c_str());
    VyConfig::load_system_config_file();
}

void save_system_config() {
    VyConfig::queue_system_config_save();
    VyConfig::notify_system_config_saved();
}

// ---------------------------------------------------------------- VyConfig

void VyConfig::load_system_config_file() {
    std::string current_name;
    std::string path = in_config_directory(kSystemFileName);
    FILE *file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (file) {
        std::string prolog(kPrologLineSize, '\0');
        fget_line(file, &prolog[0], kPrologLineSize);
        orvo_xml_reader reader(file);
        char tag[kTagSize];
        while (reader.read_tag(tag, sizeof tag)) {
            if (std::strcmp(tag, "system_config_list") == 0)
                load_xml_system_config(&reader, current_name);
            else
                skip_unknown(&reader, tag);
        }
        std::fclose(file);
    }
    if (!global_uuid[0])
        create_default_uuid();
    setup_default_config(current_name);
    apply_font();
}

void VyConfig::load_xml_system_config(orvo_xml_reader *reader, std::string &current_name) {
    char tag[kTagSize];
    while (reader->read_tag(tag, sizeof tag)) {
        std::string text;
        if (int *number = find_system_number(tag)) {
            reader->read_data(number);
        } else if (std::strcmp(tag, "uuid") == 0) {
            // The whole identifier the server gave (up to 33 characters) is
            // read back; a shorter read would change it at every start.
            read_text(reader, global_uuid, sizeof global_uuid);
        } else if (std::strcmp(tag, "curr_config") == 0) {
            read_text(reader, current_name, 1000);
        } else if (std::strcmp(tag, "bootloader_version") == 0) {
            read_text(reader, bootloader_version, sizeof bootloader_version);
        } else if (const char **slot = find_voting_slot(tag)) {
            if (read_text(reader, text, 1000))
                replace_string(slot, text.c_str());
        } else if (std::strcmp(tag, "single_config") == 0) {
            load_xml_single_system_config(reader, nullptr);
        } else {
            skip_unknown(reader, tag);
        }
    }
}

void VyConfig::save_xml_system_config(orvo_xml_writer *writer) {
    VyConfig *config = Instance();
    writer->start_tag("system_config_list", 1);
    writer->write_single_field("uuid", global_uuid);
    write_system_numbers(writer, 0, 1);
    if (config->current && !config->current->name.empty())
        writer->write_single_field("curr_config", config->current->name);
    writer->write_single_field("bootloader_version", bootloader_version);
    write_system_numbers(writer, 1, 6);
    for (int i = 0; i < 8; i++) {
        if (!voting_urls[i][0])
            continue;
        char key[32];
        std::snprintf(key, sizeof key, "vote_menu%d_name", i);
        writer->write_single_field(key, voting_urls[i][0]);
        std::snprintf(key, sizeof key, "vote_menu%d_url", i);
        writer->write_single_field(key, voting_urls[i][1] ? voting_urls[i][1] : "");
    }
    writer->end_tag(1);
}

// A file that cannot be written keeps its previous contents; the others are
// still saved.
int VyConfig::save_system_config_file() {
    wait_for_saves(); // an older queued save must not land after this one
    std::vector<std::pair<std::string, std::string>> files = settings_files();
    int system_saved = orvo_file_saver::write_if_changed(files[0].first, files[0].second);
    for (size_t i = 1; i < files.size(); i++)
        orvo_file_saver::write_if_changed(files[i].first, files[i].second);
    return system_saved;
}

void VyConfig::queue_system_config_save() {
    for (auto &file : settings_files())
        orvo_file_saver::instance().save(file.first, std::move(file.second));
}

void VyConfig::wait_for_saves() {
    orvo_file_saver::instance().wait();
}

void VyConfig::load_xml_single_system_config(orvo_xml_reader *reader,
                                             const std::string *wanted_name) {
    vyconfig profile;
    char tag[kTagSize];
    while (reader->read_tag(tag, sizeof tag)) {
        const profile_key *key = find_profile_key(tag);
        if (key && key->number)
            reader->read_data(&(profile.*key->number));
        else if (key)
            read_text(reader, profile.*key->text, kProfileTextSize);
        else if (std::strcmp(tag, "popup_window_list") == 0)
            load_popup_window_list(reader, profile);
        else if (!load_legacy_key(reader, tag, profile))
            skip_unknown(reader, tag);
    }
    if (profile.name.empty() || (wanted_name && profile.name != *wanted_name))
        return;
    profile.sanity_check_system_config();
    add(profile);
}

vyconfig *VyConfig::get_or_load(const std::string &name) {
    if (vyconfig *found = get_only(name))
        return found;
    std::string path = profile_file_path(name);
    FILE *file = path.empty() ? nullptr : std::fopen(path.c_str(), "rb");
    if (!file)
        return nullptr;
    orvo_xml_reader reader(file);
    load_profiles_from(&reader, &name);
    std::fclose(file);
    return get_only(name);
}
