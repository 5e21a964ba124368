/*
 * Tests saving and loading the definitions of an automation_engine as an XML file, kept per name
 * in a temporary folder. The fixture makes the folder, builds the path for "Bob" from it, and
 * deletes the folder afterwards. Definitions are made with "//" commands and then saved with
 * save_automation_file. That call takes an automation_load state by reference: the result of the
 * load, which shapes later saves. A damaged file is moved aside as ".damaged" at the first save
 * that writes, and a save with nothing changed writes nothing.
 */
#include "automation/automation_command.h"
#include "automation/automation_file.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

class AutomationFile : public ::testing::Test {
  protected:
    void SetUp() override {
        // mkdtemp replaces the XXXXXX with a unique name in place, so each test gets an empty
        // folder of its own.
        char dir_template[] = "/tmp/automation_test.XXXXXX";
        ASSERT_NE(mkdtemp(dir_template), nullptr);
        dir = dir_template;
        path = automation_file_path(dir, "Bob");
    }
    // The folder name is put in single quotes for the shell. It is safe to quote because mkdtemp
    // made it from the fixed template.
    void TearDown() override { std::system(("rm -rf '" + dir + "'").c_str()); }

    void run(automation_engine &engine, const std::string &line) {
        std::vector<std::string> messages;
        ASSERT_TRUE(run_automation_command(engine, line, messages));
    }
    std::string contents(const std::string &p) const {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    void write(const std::string &p, const std::string &text) const {
        std::ofstream(p, std::ios::binary) << text;
    }
    // F_OK tests only whether the path exists, not whether it can be read or written.
    bool exists(const std::string &p) const { return access(p.c_str(), F_OK) == 0; }

    std::string dir;
    std::string path;
};

TEST_F(AutomationFile, PathsStayInTheFolder) {
    // The file is named after the given name plus ".automation". A name that could leave the
    // folder, a hidden name or an empty name all give an empty path.
    EXPECT_EQ(path, dir + "/Bob.automation");
    EXPECT_EQ(automation_file_path(dir, "../x"), "");
    EXPECT_EQ(automation_file_path(dir, ".hidden"), "");
    EXPECT_EQ(automation_file_path(dir, ""), "");
}

TEST_F(AutomationFile, RoundTrip) {
    automation_engine engine;
    run(engine, "//alias {k} {kill $1; say <a & b>}");
    run(engine, "//alias {/^go (?<d>\\w+)$/} {walk ${d}}");
    run(engine, "//trigger {/^(\\w+) arrives/} {look $1} {combat}");
    run(engine, "//highlight {orc} {bright red}");
    run(engine, "//gag {spam}");
    run(engine, "//group {combat} off");
    // Copies the orc definition and changes its kind to start. The copy is then a separate fourth
    // trigger, because the text-kind orc is not replaced.
    trigger_def t = *engine.find_trigger("orc", pattern_kind::text);
    t.kind = pattern_kind::start;
    t.sound = "bell";
    t.speak = t.notify = t.highlight_line = true;
    t.enabled = false;
    std::string error;
    ASSERT_TRUE(engine.set_trigger(t, error));
    automation_load state = automation_load::none;
    ASSERT_TRUE(save_automation_file(engine, path, state));
    std::string first = contents(path);
    // The file must begin with this exact declaration and root element, and <, & and > in commands
    // are written escaped.
    EXPECT_EQ(first.rfind("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n<automation>\n", 0),
              0u);
    EXPECT_NE(first.find("        <command>say &lt;a &amp; b&gt;</command>\n"), std::string::npos);

    automation_engine loaded;
    EXPECT_EQ(load_automation_file(loaded, path), automation_load::loaded);
    ASSERT_EQ(loaded.aliases().size(), 2u);
    EXPECT_EQ(loaded.aliases()[0].commands, (std::vector<std::string>{"kill $1", "say <a & b>"}));
    EXPECT_TRUE(loaded.aliases()[1].is_pattern);
    ASSERT_EQ(loaded.triggers().size(), 4u);
    const trigger_def &orc = loaded.triggers()[1];
    EXPECT_EQ(orc.kind, pattern_kind::text);
    // "bright red" is stored as 0xFF5555. Loaded triggers keep the order in which they were saved:
    // arrives, orc, spam, then the start-kind orc.
    EXPECT_EQ(orc.highlight, 0xFF5555);
    const trigger_def &start = loaded.triggers()[3];
    EXPECT_EQ(start.kind, pattern_kind::start);
    EXPECT_EQ(start.sound, "bell");
    EXPECT_TRUE(start.speak && start.notify && start.highlight_line && !start.enabled);
    EXPECT_EQ(loaded.triggers()[0].group, "combat");
    EXPECT_FALSE(loaded.group_on("combat"));

    // Saved again, it is the same file; unchanged, it is not written at all.
    loaded.modified = true;
    ASSERT_TRUE(save_automation_file(loaded, path, state));
    EXPECT_EQ(contents(path), first);
    std::remove(path.c_str());
    // The loaded engine is now unchanged, so the save succeeds without writing and the deleted
    // file stays gone.
    EXPECT_TRUE(save_automation_file(loaded, path, state));
    EXPECT_FALSE(exists(path));
}

TEST_F(AutomationFile, NothingDefinedWritesNothing) {
    automation_engine engine;
    // Loading a file that does not exist reports none and leaves the engine empty.
    automation_load state = load_automation_file(engine, path);
    EXPECT_EQ(state, automation_load::none);
    EXPECT_TRUE(save_automation_file(engine, path, state));
    run(engine, "//alias {k} {kill}");
    run(engine, "//unalias {k}");
    // A definition added and then removed leaves nothing to save, so no file is made.
    EXPECT_TRUE(save_automation_file(engine, path, state));
    EXPECT_FALSE(exists(path));

    // Removing the last definition removes the file it had.
    run(engine, "//gag {spam}");
    ASSERT_TRUE(save_automation_file(engine, path, state));
    EXPECT_TRUE(exists(path));
    run(engine, "//ungag {spam}");
    ASSERT_TRUE(save_automation_file(engine, path, state));
    EXPECT_FALSE(exists(path));
}

TEST_F(AutomationFile, UnknownElementsAndBadValuesAreTolerated) {
    // The <future> element is unknown and <gag> holds a value that is not valid, yet the trigger
    // and the alias still load. The result is reported as damaged, not loaded.
    write(path, "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n\n<automation>\n"
                "    <future><x>1</x></future>\n"
                "    <trigger>\n        <pattern>orc</pattern>\n        <gag>x</gag>\n"
                "        <command>flee</command>\n        <colour>red</colour>\n"
                "    </trigger>\n"
                "    <alias>\n        <name>k</name>\n        <command>kill</command>\n"
                "    </alias>\n</automation>\n");
    automation_engine engine;
    EXPECT_EQ(load_automation_file(engine, path), automation_load::damaged);
    ASSERT_EQ(engine.triggers().size(), 1u);
    EXPECT_FALSE(engine.triggers()[0].gag);
    EXPECT_EQ(engine.triggers()[0].commands, std::vector<std::string>{"flee"});
    EXPECT_NE(engine.find_alias("k"), nullptr);
}

TEST_F(AutomationFile, AFileThatDoesNotLoadWholeIsKeptAside) {
    // The file is cut off inside an alias and its second trigger has a bad regex. Only the "orc"
    // trigger loads.
    const std::string damaged = "<?xml version=\"1.0\"?>\n\n<automation>\n"
                                "    <trigger>\n        <pattern>orc</pattern>\n"
                                "        <kind>regex</kind>\n        <command>x</command>\n"
                                "    </trigger>\n"
                                "    <trigger>\n        <pattern>a(b</pattern>\n"
                                "        <kind>regex</kind>\n        <command>y</command>\n"
                                "    </trigger>\n    <alias>\n        <name>k";
    write(path, damaged);
    automation_engine engine;
    automation_load state = load_automation_file(engine, path);
    EXPECT_EQ(state, automation_load::damaged);
    EXPECT_EQ(engine.triggers().size(), 1u);
    // Not changed: nothing is written.
    EXPECT_TRUE(save_automation_file(engine, path, state));
    EXPECT_EQ(contents(path), damaged);
    run(engine, "//gag {spam}");
    ASSERT_TRUE(save_automation_file(engine, path, state));
    // The first save after a change moves the old file to ".damaged" and writes a whole new file
    // in its place.
    EXPECT_EQ(contents(path + ".damaged"), damaged);
    automation_engine again;
    EXPECT_EQ(load_automation_file(again, path), automation_load::loaded);
    // The new file holds "orc" and the "spam" gag and loads cleanly.
    EXPECT_EQ(again.triggers().size(), 2u);
    // Later saves replace only the good file.
    run(again, "//gag {more}");
    ASSERT_TRUE(save_automation_file(again, path, state));
    EXPECT_EQ(contents(path + ".damaged"), damaged);
    // Saves after that leave ".damaged" as it is and make no numbered copy.
    EXPECT_FALSE(exists(path + ".damaged1"));
}

} // namespace
