// The update slots: their transitions as a table, and the boot check on
// real files, running real copies in a child process.
#include "update/autoupdate.h"

#include "update_test_support.h"

#include <gtest/gtest.h>

#include <fcntl.h>

namespace {

// Each row gives the saved slot states, two flags and the states repaired_slot_states must return.
// In every row a true flag zeroes that slot. With neither flag set, two slots both at 3 become {0,
// 0}, as the third row shows.
TEST(slot_table, repair_at_start) {
    struct {
        slot_states in;
        // These are the second and third arguments of repaired_slot_states, one per slot, and are
        // passed as plain values with no file behind them.
        bool bad1, bad2;
        slot_states out;
    } cases[] = {
        {{2, 1}, false, false, {2, 1}},
        {{2, 2}, false, false, {1, 2}}, // one newest only: slot 2 keeps it
        {{3, 3}, false, false, {0, 0}},
        {{2, 1}, true, false, {0, 1}},
        {{2, 2}, false, true, {2, 0}}, // a bad slot 2 skips the double-2 repair
        {{3, 3}, true, false, {0, 3}},
        {{1, 2}, true, true, {0, 0}},
    };
    for (const auto &c : cases) {
        slot_states got = repaired_slot_states(c.in, c.bad1, c.bad2);
        // The operands are streamed without separators, so a failure on the second row would
        // print, for example, "2200 gave 22".
        EXPECT_TRUE(got == c.out) << c.in.s1 << c.in.s2 << c.bad1 << c.bad2 << " gave " << got.s1
                                  << got.s2;
    }
}

// Both choices depend only on the two states. A 0 result names neither slot: {3, 3} runs nothing
// and {2, 2} has no slot to download into, while {0, 0} still downloads into slot 1.
TEST(slot_table, which_slot_runs_and_which_is_downloaded_into) {
    struct {
        slot_states s;
        int run, download;
    } cases[] = {
        {{0, 0}, 0, 1}, {{2, 0}, 1, 2}, {{0, 2}, 2, 1}, {{1, 2}, 2, 1}, {{2, 1}, 1, 2},
        {{1, 1}, 1, 1}, {{3, 1}, 2, 1}, {{2, 3}, 1, 2}, {{3, 3}, 0, 1}, {{2, 2}, 1, 0},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(slot_to_run(c.s), c.run) << c.s.s1 << c.s.s2;
        EXPECT_EQ(slot_to_download(c.s), c.download) << c.s.s1 << c.s.s2;
    }
}

// The named slot becomes 2, and a 2 in the other slot drops to 1, as in the first row. A 3 in the
// other slot is kept, and slot number 3 in the last row changes nothing.
TEST(slot_table, a_verified_download_is_the_newest) {
    EXPECT_TRUE((after_verified_download({0, 2}, 1) == slot_states{2, 1}));
    EXPECT_TRUE((after_verified_download({0, 1}, 1) == slot_states{2, 1}));
    EXPECT_TRUE((after_verified_download({3, 0}, 2) == slot_states{3, 2}));
    EXPECT_TRUE((after_verified_download({1, 2}, 3) == slot_states{1, 2}));
}

// Upper and lower case digits are both accepted. Wrong lengths, a non-hex digit, an embedded space
// and a null pointer all give a key whose valid flag is false.
TEST(signature, keys_are_64_hex_digits) {
    const std::string hex(64, 'a');
    EXPECT_TRUE(parse_update_key(hex.c_str()).valid);
    EXPECT_TRUE(parse_update_key(std::string(64, 'F').c_str()).valid);
    for (const std::string &bad : {std::string(), std::string(63, 'a'), std::string(65, 'a'),
                                   std::string(63, 'a') + "g", std::string(62, 'a') + " a"})
        EXPECT_FALSE(parse_update_key(bad.c_str()).valid) << bad;
    EXPECT_FALSE(parse_update_key(nullptr).valid);
    // The last two digits, "1F", land in the last of the 32 bytes, so digit pairs fill the bytes
    // in order and case does not matter.
    EXPECT_EQ(parse_update_key("000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1F")
                  .bytes[31],
              0x1f);
}

// Each test gets its own config folder and key pair. Copies are signed with keys.secret through
// keys.sign, and the boot check is handed keys.key, so a signature from any other pair does not
// match.
class boot : public ::testing::Test {
  protected:
    config_folder config;
    test_key_pair keys;
    // This is the file the script run as a copy writes its arguments to, which ran() reads back.
    std::string marker = config.dir.file("ran.txt");
    std::string script = marker_script(marker);

    // This stores data in the slot together with a signature from the fixture's pair, so the copy
    // passes the signature check.
    void put_signed(int slot, const std::string &data) {
        std::string sig = keys.sign(data);
        config.put_copy(slot, data, &sig);
    }
    // The arguments the copy recorded; empty when it did not run.
    std::string ran() const { return file_exists(marker) ? read_file(marker) : std::string(); }
    // The marker is removed first, so an empty ran() afterwards means this run started no copy.
    boot_run start(const std::vector<std::string> &args = {"varnholm"}) {
        ::unlink(marker.c_str());
        return run_boot_check(args, keys.key);
    }
};

TEST_F(boot, the_newest_good_copy_runs_with_minus_n_and_is_marked_started) {
    put_signed(1, script);
    // Slot 1 holds the newest download (2) and slot 2 is empty.
    config.set_states(2, 0);
    boot_run r = start();
    EXPECT_EQ(r.copy_status, 7);
    // The copy received -n as its only argument.
    EXPECT_EQ(ran(), "-n\n");
    // Starting a copy records 3 for its slot. The next start below treats that 3 as a started slot
    // and clears it.
    EXPECT_TRUE((config.saved_states() == slot_states{3, 0}));
    // The file became the owner's alone and executable.
    struct stat st;
    ASSERT_EQ(::stat(config.slot_file(1).c_str(), &st), 0);
    // Only the permission bits are compared: read, write and execute for the owner, nothing for
    // group or others.
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // The next start clears the slot that was started and runs nothing.
    r = start();
    // went_on is true when no copy took over and the installed client continues.
    EXPECT_TRUE(r.went_on);
    EXPECT_EQ(ran(), "");
    EXPECT_TRUE((config.saved_states() == slot_states{0, 0}));
}

TEST_F(boot, a_slot_left_started_is_cleared_and_the_other_good_one_runs) {
    put_signed(1, script);
    put_signed(2, script);
    // Slot 1 holds an older good copy at 1, and slot 2 was left at 3 by an earlier start. Slot 2
    // is zeroed and slot 1 runs, ending at 3 itself.
    config.set_states(1, 3);
    EXPECT_EQ(start().copy_status, 7);
    EXPECT_EQ(ran(), "-n\n");
    EXPECT_TRUE((config.saved_states() == slot_states{3, 0}));
}

TEST_F(boot, a_new_boot_loader_forgets_earlier_downloads) {
    put_signed(1, script);
    put_signed(2, script);
    config.set_states(2, 1);
    // A stored version unlike kBootloaderVersion makes the check zero both slots, run nothing and
    // store the current version.
    safe_strcpy(bootloader_version, "1.092-mac", sizeof bootloader_version);
    EXPECT_TRUE(start().went_on);
    EXPECT_EQ(ran(), "");
    EXPECT_TRUE((config.saved_states() == slot_states{0, 0}));
    EXPECT_STREQ(bootloader_version, kBootloaderVersion);
}

TEST_F(boot, a_copy_started_with_minus_n_checks_nothing) {
    put_signed(1, script);
    config.set_states(2, 0);
    // In this process: the check only notes where the copy came from.
    std::string arg0 = "updates/VarnholmUpdate2.exe", arg1 = "-n";
    char *argv[] = {&arg0[0], &arg1[0], nullptr};
    // The leading 2 is the argument count. This call runs in the test process itself.
    autoupdate_boot_check(2, argv, keys.key);
    EXPECT_EQ(second_stage_boot, 1);
    EXPECT_EQ(second_stage_slot, 2);
    // The states stay as set and no varnholm.cfg is written, so with -n the slot logic is skipped.
    EXPECT_TRUE((current_slot_states() == slot_states{2, 0}));
    EXPECT_FALSE(file_exists(config.dir.file("varnholm.cfg")));
    char plain[] = "varnholm";
    char *argv2[] = {plain, &arg1[0], nullptr};
    // With a plain program name no slot can be read from the path, so second_stage_slot is 0,
    // though -n still sets second_stage_boot.
    autoupdate_boot_check(2, argv2, keys.key);
    EXPECT_EQ(second_stage_boot, 1);
    EXPECT_EQ(second_stage_slot, 0);
    // second_stage_boot is global state. It is reset so that later tests in this process start
    // from 0.
    second_stage_boot = 0;
}

// Every copy that does not carry a valid signature of exactly its bytes is
// never run; its slot is marked 0 and the installed copy goes on.
TEST_F(boot, copies_without_a_valid_signature_never_run) {
    // This second pair's signatures must be rejected under keys.key.
    test_key_pair other;
    const std::string longer = script + "# one more line, added after signing\n";
    const std::string good_sig = keys.sign(script);
    struct {
        const char *what;
        std::string data;
        // For "-", put_copy receives nullptr and no signature is stored.
        std::string signature; // "-" for none
    } cases[] = {
        {"unsigned", script, "-"},
        {"signed with another key", script, other.sign(script)},
        {"truncated after signing", script.substr(0, script.size() - 10), good_sig},
        {"grown after signing", longer, good_sig},
        {"a signature of another copy", longer, keys.sign(script + "#")},
        {"a signature too short", script, good_sig.substr(0, 63)},
        {"a signature too long", script, good_sig + "x"},
        {"shorter than 100 bytes", "#!/bin/sh\ntouch " + marker + "\n",
         keys.sign("#!/bin/sh\ntouch " + marker + "\n")},
    };
    // Both the copy and its .sig are removed each round, so no case can pick up a signature file
    // left by an earlier one.
    for (const auto &c : cases) {
        ::unlink(config.slot_file(1).c_str());
        ::unlink((config.slot_file(1) + ".sig").c_str());
        config.put_copy(1, c.data, c.signature == "-" ? nullptr : &c.signature);
        config.set_states(2, 0);
        boot_run r = start();
        EXPECT_TRUE(r.went_on) << c.what;
        EXPECT_EQ(ran(), "") << c.what;
        // Every rejected case zeroes slot 1, and slot 2 stays at 0.
        EXPECT_TRUE((config.saved_states() == slot_states{0, 0})) << c.what;
    }
}

// The release number is signed with the copy: a copy of a lower release
// than this client never runs, nor one whose number was changed after
// signing, nor one signed before copies carried a number.
TEST_F(boot, a_copy_runs_only_from_this_release_on) {
    // Rows below expect own - 1 to be refused while own and own + 1 run.
    const long own = client_release_number();
    // The same signature under another first line.
    auto relabelled = [](const std::string &sig, const std::string &line) {
        // This keeps everything from the first newline on, that is the signature itself, and
        // replaces only the "release N" line before it.
        return line + sig.substr(sig.find('\n'));
    };
    unsigned char bare[crypto_sign_BYTES];
    // This is a raw libsodium signature, crypto_sign_BYTES long, over the script bytes alone with
    // no release prefix mixed in.
    crypto_sign_detached(bare, nullptr, reinterpret_cast<const unsigned char *>(script.data()),
                         script.size(), keys.secret);
    const std::string bare_sig(reinterpret_cast<char *>(bare), sizeof bare);
    const std::string own_text = std::to_string(own);
    struct {
        const char *what;
        std::string signature;
        bool runs;
    } cases[] = {
        {"an older release", keys.sign(script, own - 1), false},
        {"release 1", keys.sign(script, 1), false},
        {"this release", keys.sign(script, own), true},
        {"a later release", keys.sign(script, own + 1), true},
        {"an older one relabelled",
         relabelled(keys.sign(script, own - 1), "release " + std::to_string(own + 1)), false},
        {"a leading 0", relabelled(keys.sign(script, own), "release 0" + own_text), false},
        {"a signature of the copy alone", bare_sig, false},
        {"the same with a number", "release " + own_text + "\n" + bare_sig, false},
        {"release 0", keys.sign(script, 0), false},
    };
    for (const auto &c : cases) {
        config.put_copy(1, script, &c.signature);
        config.set_states(2, 0);
        boot_run r = start();
        // went_on is the opposite of runs in every row, and slot 1 ends at 3 only when the copy
        // ran.
        EXPECT_EQ(r.went_on, !c.runs) << c.what;
        EXPECT_EQ(ran(), c.runs ? "-n\n" : "") << c.what;
        EXPECT_EQ(config.saved_states().s1, c.runs ? 3 : 0) << c.what;
    }
}

TEST(signature, signature_files_are_read_strictly) {
    // A well-formed file is "release ", a decimal number of at most nine digits, a newline, then
    // exactly 64 characters. Any other shape, including a zero, a sign, a capital R or extra
    // bytes, gives release 0.
    const std::string sig(64, 's');
    struct {
        std::string text;
        long release;
    } cases[] = {
        {"release 1093\n" + sig, 1093},
        {"release 999999999\n" + sig, 999999999},
        {"release 1000000000\n" + sig, 0},
        {"release 12\n" + sig + "x", 0},
        {"release 12\n" + sig.substr(1), 0},
        {"release \n" + sig, 0},
        {"release -3\n" + sig, 0},
        {"Release 12\n" + sig, 0},
        {"release 12" + sig, 0},
        {"release 1 2\n" + sig, 0},
        {sig, 0},
        {"", 0},
    };
    for (const auto &c : cases) {
        copy_signature parsed = parse_copy_signature(c.text);
        EXPECT_EQ(parsed.release, c.release) << c.text.substr(0, 20);
        // The signature holds its 64 characters only when a release was parsed, and is empty
        // otherwise.
        EXPECT_EQ(parsed.signature.size(), c.release ? 64u : 0u) << c.text.substr(0, 20);
    }
    // This is the prefix text for release 7. The earlier test shows that a signature over the copy
    // alone, without such a number, does not run.
    EXPECT_EQ(signed_release_prefix(7), "varnholm-update release 7\n");
}

TEST_F(boot, a_copy_swapped_for_a_link_or_a_folder_never_runs) {
    put_signed(2, script);
    // Slot 1 is a link to slot 2's (validly signed) copy, with its signature.
    ::symlink(config.slot_file(2).c_str(), config.slot_file(1).c_str());
    write_file(config.slot_file(1) + ".sig", keys.sign(script));
    config.set_states(2, 0);
    EXPECT_TRUE(start().went_on);
    EXPECT_EQ(ran(), "");
    EXPECT_TRUE((config.saved_states() == slot_states{0, 0}));
}

TEST_F(boot, without_a_key_nothing_runs) {
    put_signed(1, script);
    config.set_states(2, 1);
    ::unlink(marker.c_str());
    // With a value-initialized key nothing runs, and slot 1, set to 2, ends at 0.
    boot_run r = run_boot_check({"varnholm"}, update_key{});
    EXPECT_TRUE(r.went_on);
    EXPECT_EQ(ran(), "");
    EXPECT_EQ(config.saved_states().s1, 0);
}

TEST_F(boot, a_copy_that_cannot_be_started_is_cleared_and_the_installed_copy_goes_on) {
    // Signed, long enough, but no program the system can start.
    put_signed(1, std::string(300, 'x'));
    config.set_states(2, 0);
    EXPECT_TRUE(start().went_on);
    EXPECT_TRUE((config.saved_states() == slot_states{0, 0}));
}

TEST_F(boot, the_copy_gets_no_descriptor_of_the_client) {
    // A descriptor the client holds open, as a socket or a file would be.
    int fd = ::open(config.dir.file("held.txt").c_str(), O_WRONLY | O_CREAT, 0600);
    // A number of 3 or more ensures the descriptor is not standard input, output or error.
    ASSERT_GE(fd, 3);
    // The script writes "open" or "closed" depending on whether /proc/self/fd/N exists in its own
    // process, then appends its arguments.
    std::string check = "#!/bin/sh\n# Reports whether descriptor " + std::to_string(fd) +
                        " reached it, then its arguments.\n"
                        "if [ -e /proc/self/fd/" +
                        std::to_string(fd) + " ]; then echo open; else echo closed; fi > '" +
                        marker + "'\nprintf '%s\\n' \"$@\" >> '" + marker + "'\n";
    put_signed(1, check);
    config.set_states(2, 0);
    // The script's exit status is that of its last command, the printf.
    EXPECT_EQ(start().copy_status, 0);
    ::close(fd);
    EXPECT_EQ(ran(), "closed\n-n\n");
}

} // namespace
