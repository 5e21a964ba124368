// Settings files made of arbitrary bytes, shared by the libFuzzer target and
// the replay test. run_config_files returns an empty string when every check
// held, else a description of the first broken one.
//
// The first byte picks what the rest is:
//   0 the system file "varnholm.cfg", loaded at start-up
//   1 the profile file "fuzzer.cfg", loaded when that player logs in
//   2 a stream read with the XML reader alone
// A loaded file is saved, loaded again and saved again: the two saves must
// agree byte for byte and hold only plain text. The files live in a private
// temporary HOME that the caller must have set (config_fuzz_home).
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include "config/orvo_xml.h"
#include "config/vyconfig.h"

namespace config_files {

inline std::string config_dir() {
    return std::string(std::getenv("HOME")) + "/Library/Varnholm";
}

// Every file of the configuration directory, by name.
inline std::map<std::string, std::string> snapshot() {
    std::map<std::string, std::string> files;
    std::string dir = config_dir();
    if (DIR *d = opendir(dir.c_str())) {
        while (struct dirent *e = readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..")
                continue;
            std::string bytes;
            if (FILE *f = std::fopen((dir + "/" + name).c_str(), "rb")) {
                char buf[4096];
                size_t n;
                while ((n = std::fread(buf, 1, sizeof buf, f)) > 0)
                    bytes.append(buf, n);
                std::fclose(f);
            }
            files[name] = bytes;
        }
        closedir(d);
    }
    return files;
}

inline void empty_config_dir() {
    std::string dir = config_dir();
    for (const auto &file : snapshot())
        unlink((dir + "/" + file.first).c_str());
}

inline bool write_config_file(const std::string &name, const uint8_t *data, size_t size) {
    mkdir((std::string(std::getenv("HOME")) + "/Library").c_str(), 0700);
    mkdir(config_dir().c_str(), 0700);
    FILE *f = std::fopen((config_dir() + "/" + name).c_str(), "wb");
    if (!f)
        return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

inline bool plain_file(const std::string &bytes) {
    for (unsigned char c : bytes)
        if (!(c == '\n' || (c >= 32 && c <= 126)))
            return false;
    return true;
}

// Reads the whole stream the way the settings loaders do: numbers, texts of
// a small and a large buffer, and skipped elements, chosen by the tag name.
inline std::string read_stream(const uint8_t *data, size_t size) {
    FILE *f = fmemopen(const_cast<uint8_t *>(data), size, "rb");
    if (!f)
        return std::string();
    orvo_xml_reader reader(f);
    char tag[1000];
    char text[16];
    int value = 0;
    std::string failure;
    for (int rounds = 0; rounds < 100000; rounds++) {
        if (!reader.read_tag(tag, sizeof tag)) {
            if (std::feof(f))
                break;
            continue; // an end tag or a broken tag: go on with the parent
        }
        if (std::strlen(tag) >= sizeof tag)
            failure = "tag name overflows its buffer";
        switch (tag[0] % 4) {
        case 0:
            reader.read_data(&value);
            break;
        case 1:
            if (reader.read_data(text, sizeof text) && std::strlen(text) >= sizeof text)
                failure = "value overflows its buffer";
            break;
        case 2:
            reader.skip_data();
            break;
        }
        if (reader.stack.size() > static_cast<size_t>(orvo_xml_reader::kMaxStackDepth))
            failure = "reader stack grows without bound";
    }
    std::fclose(f);
    return failure;
}

inline void load_and_save(bool profile_file) {
    VyConfig::clear_all();
    load_system_config();
    if (profile_file)
        VyConfig::UseConfig("fuzzer");
    VyConfig::save_system_config_file();
}

} // namespace config_files

// A private HOME for the whole process, made once and removed at exit.
inline void config_fuzz_home() {
    static std::string home;
    if (!home.empty())
        return;
    char pattern[] = "/dev/shm/vh_config_fuzz.XXXXXX";
    char fallback[] = "/tmp/vh_config_fuzz.XXXXXX";
    const char *made = mkdtemp(pattern);
    if (!made)
        made = mkdtemp(fallback);
    if (!made)
        return;
    home = made;
    setenv("HOME", made, 1);
    std::atexit([] {
        std::error_code ignored;
        std::filesystem::remove_all(home, ignored);
    });
    vyconfig::set_default_fonts("", 10, "", 7);
}

inline std::string run_config_files(const uint8_t *data, size_t size) {
    using namespace config_files;
    config_fuzz_home();
    if (size == 0)
        return std::string();
    int mode = data[0] % 3;
    data++;
    size--;
    if (mode == 2)
        return read_stream(data, size);

    empty_config_dir();
    if (!write_config_file(mode == 0 ? "varnholm.cfg" : "fuzzer.cfg", data, size))
        return std::string();
    load_and_save(mode == 1);
    std::map<std::string, std::string> first = snapshot();
    load_and_save(mode == 1);
    std::map<std::string, std::string> second = snapshot();
    std::string failure;
    if (first != second)
        failure = "saving what was loaded from a save changed the files";
    for (const auto &file : second)
        if (!plain_file(file.second))
            failure = "saved file " + file.first + " holds bytes outside plain text";
    VyConfig::clear_all();
    empty_config_dir();
    return failure;
}
