// The installed client is a boot loader: at every start it looks in two
// update slots below the configuration directory for a newer copy of
// itself, downloaded earlier, and runs the newest good one in its own place
// with "-n". A download always goes to the slot that is not the newest good
// copy, so a download never overwrites the copy known to work.
//
// Slot states, kept in the system file:
//   0  empty, being downloaded, or unusable
//   1  good, older
//   2  good, newest
//   3  being started: the boot loader has just tried to run this copy
//
// A copy is good only after its signature verified (update_signature.h),
// and it is verified again from the very descriptor that is run.
// Everything here works before the main window exists.
#pragma once

#include "update/update_signature.h"

#include <string>

// This client's version, also the boot loader's identity.
constexpr const char *kBootloaderVersion = "1.093-mac";
// A copy shorter than this is never run.
constexpr long kMinimumCopySize = 100;
// Nor one longer than this: a copy is read whole to check its signature.
constexpr long kMaximumCopySize = 256L * 1024 * 1024;

// 1 when this process was started from a slot with "-n"; then
// second_stage_slot is that slot (1 or 2), or 0 when argument 0 names none.
extern int second_stage_boot;
extern int second_stage_slot;

// "updates/VarnholmUpdate1.exe" and "updates/VarnholmUpdate2.exe"; null for
// other numbers.
const char *update_slot_name(int slot);

// ---- The transitions, on the two states alone.
struct slot_states {
    int s1 = 0;
    int s2 = 0;
    int of(int slot) const { return slot == 1 ? s1 : s2; }
    void set(int slot, int state) { (slot == 1 ? s1 : s2) = state; }
    bool operator==(const slot_states &o) const { return s1 == o.s1 && s2 == o.s2; }
};

// What the repair at start makes of the states when the files of slot 1
// and slot 2 are bad (missing or too short).
slot_states repaired_slot_states(slot_states s, bool bad1, bool bad2);
// The slot to run at start: the newest good one; 0 for none.
int slot_to_run(slot_states s);
// The slot a new download goes to (empty first, then one that failed to
// start, then the older good one); 0 for none.
int slot_to_download(slot_states s);
// After a verified download into slot: it is the newest, the other one (if
// it was the newest) becomes the older good copy.
slot_states after_verified_download(slot_states s, int slot);

// ---- The slots in the settings and the configuration directory.
slot_states current_slot_states();
// Stores both states and saves the settings at once when they changed.
void store_slot_states(slot_states s);
// The file below the configuration directory.
std::string update_slot_path(int slot);

// True if the file (relative to the configuration directory) is missing or
// shorter than kMinimumCopySize bytes.
int boot_file_bad(const char *relative_name);
void sanity_check_autoupdate_download_states();

// What the check of a copy found.
enum class copy_verdict {
    unverified, // missing, too short or too long, unsigned, signed by another key
    older,      // validly signed, but of a lower release than this client
    good,       // validly signed, of this client's release or a later one
};
struct copy_check {
    copy_verdict verdict = copy_verdict::unverified;
    long release = 0; // the signed release number, when the signature is valid
};

// Opens the slot's copy and checks its signature over the bytes read from
// that descriptor, and that its release is not lower than this client's.
// Returns the descriptor (close-on-exec), or -1 when the copy is not good;
// check, when given, says what was found.
int open_verified_copy(int slot, const update_key &key, copy_check *check = nullptr);
copy_check check_copy(int slot, const update_key &key);
bool copy_verifies(int slot, const update_key &key);
// The line that tells the player an older release was offered.
std::string older_release_text(long release);
// Removes the slot's copy and its signature.
void delete_copy(int slot);

// Runs the newest good copy in place of this process, after verifying it
// again. Returns only when nothing was run; a copy that fails the check or
// cannot be started is marked 0 and this process goes on.
void autoupdate_exec_most_recent_good(const update_key &key);

// The check at start-up, after the settings were loaded: records a copy
// started with "-n", clears the slots after a new boot loader was
// installed, and otherwise runs the newest good copy. Returns only when
// this process should go on starting.
void autoupdate_boot_check(int argc, char **argv, const update_key &key);
