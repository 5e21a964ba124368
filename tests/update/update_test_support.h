// Shared by the update tests: a key pair made for the test, signed copies,
// a configuration folder with the slot states, and runs of the boot check
// in a child process, so that a copy it starts really replaces a process.
#pragma once

#include "config/vyconfig.h"
#include "net/orvo_download.h"
#include "test_http_server.h"
#include "update/autoupdate.h"
#include "update/update_signature.h"
#include "util/util.h"

#include <gtest/gtest.h>
#include <sodium.h>

#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

struct test_key_pair {
    update_key key;
    unsigned char secret[crypto_sign_SECRETKEYBYTES];

    test_key_pair() {
        if (sodium_init() < 0)
            std::abort();
        crypto_sign_keypair(key.bytes, secret);
        key.valid = true;
    }
    // The ".sig" file of data as scripts/sign-update makes it.
    std::string sign(const std::string &data, long release = client_release_number()) const {
        std::string message = signed_release_prefix(release) + data;
        unsigned char sig[crypto_sign_BYTES];
        crypto_sign_detached(sig, nullptr, reinterpret_cast<const unsigned char *>(message.data()),
                             message.size(), secret);
        return "release " + std::to_string(release) + "\n" +
               std::string(reinterpret_cast<char *>(sig), sizeof sig);
    }
};

// A shell script of well over 100 bytes that writes its arguments, one a
// line, to marker and exits with 7.
inline std::string marker_script(const std::string &marker) {
    return "#!/bin/sh\n"
           "# A stand-in for a downloaded copy of the client: it only records\n"
           "# the arguments it was started with.\n"
           "for a in \"$@\"; do printf '%s\\n' \"$a\"; done > '" +
           marker + "'\nexit 7\n";
}

// The configuration directory of the process, with the settings a boot
// loader of this version left there.
struct config_folder {
    temp_folder dir;

    config_folder() {
        VyConfig::clear_all();
        std::free(global_config_directory_path);
        global_config_directory_path = copy_string(dir.path().c_str());
        safe_strcpy(bootloader_version, kBootloaderVersion, sizeof bootloader_version);
        ::mkdir(dir.file("updates").c_str(), 0700);
    }
    ~config_folder() {
        std::free(global_config_directory_path);
        global_config_directory_path = nullptr;
        VyConfig::clear_all();
    }
    std::string slot_file(int slot) const { return dir.file(update_slot_name(slot)); }
    void put_copy(int slot, const std::string &data, const std::string *signature) const {
        write_file(slot_file(slot), data);
        if (signature)
            write_file(slot_file(slot) + ".sig", *signature);
    }
    void set_states(int s1, int s2) const {
        VyConfig::SetUpdateDownload1State(s1);
        VyConfig::SetUpdateDownload2State(s2);
    }
    // The states as the system file on disk holds them.
    slot_states saved_states() const {
        VyConfig::wait_for_saves();
        VyConfig::clear_all();
        VyConfig::load_system_config_file();
        return current_slot_states();
    }
};

// What a run of the boot check in a child process did.
struct boot_run {
    bool went_on = false; // the check returned: the installed copy goes on
    int copy_status = -1; // the exit status of a copy that was run instead
};

// Runs the boot check with args (argument 0 first) in a child process.
inline boot_run run_boot_check(const std::vector<std::string> &args, const update_key &key) {
    constexpr int kWentOn = 42;
    pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char *> argv;
        for (const std::string &a : args)
            argv.push_back(const_cast<char *>(a.c_str()));
        argv.push_back(nullptr);
        autoupdate_boot_check(static_cast<int>(args.size()), argv.data(), key);
        // The program that goes on writes what the check saved; this child
        // ends here, so it waits for the saver's thread instead.
        VyConfig::wait_for_saves();
        ::_exit(kWentOn);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    boot_run run;
    if (WIFEXITED(status) && WEXITSTATUS(status) == kWentOn)
        run.went_on = true;
    else if (WIFEXITED(status))
        run.copy_status = WEXITSTATUS(status);
    return run;
}

// A configuration folder, a key pair, a web site on loopback and a
// downloader that fetches from it into the folder; copy is a script that
// records its arguments in ran.txt.
class update_site_test : public ::testing::Test {
  protected:
    config_folder config;
    test_key_pair keys;
    temp_folder site;
    test_http_server server{site.path()};
    orvo_download downloader{settings()};
    std::string copy = marker_script(config.dir.file("ran.txt"));

    orvo_download::settings settings() {
        orvo_download::settings d;
        d.directory = config.dir.path();
        d.host = parse_host_setting(server.address().c_str());
        d.after_pause_ms = 0;
        d.retry_pause_ms = 50;
        return d;
    }
    // Puts data on the site as name, with the signature sig when given.
    void publish(const std::string &name, const std::string &data, const std::string *sig) {
        ::mkdir(site.file("client").c_str(), 0755);
        write_file(site.file(name), data);
        if (sig)
            write_file(site.file(name) + ".sig", *sig);
    }
};
