// Files the game writes: replaced atomically under a name nobody can guess, never through a
// link, leftovers of a crash cleaned up, failures naming the file; and the settings file, which
// must survive lines it cannot read.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/engine/FileWriter.h"
#include "support/EngineFixture.h"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line ends as they are on disk, which the settings test relies on. A file that
// cannot be opened reads as an empty string.
std::string Slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The stream is a temporary, so it is flushed and closed before the next statement looks at the
// file.
void Put(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

}  // namespace

using FileWriting = EngineFixture;

TEST_F(FileWriting, LinksAndPlantedNamesAreNeverFollowed) {
    const std::string file = dataDir() + "/Vardello.dat";
    const std::string victim = dataDir() + "/victim";
    Put(victim, "precious");
    // Links planted at the names an older writer used, and at the file itself.
    fs::create_symlink(victim, file + ".tmp");
    // Prefix plus six characters has the shape of a temporary left by a crash, so the next write
    // of the same file must clear it away.
    fs::create_symlink(victim, dataDir() + "/" + FileWriter::TemporaryPrefix(file) + "AAAAAA");
    std::string error;
    ASSERT_TRUE(FileWriter::WriteAtomic(file, std::string_view("new"), &error)) << error;
    EXPECT_EQ(Slurp(victim), "precious");
    EXPECT_EQ(Slurp(file), "new");
    // symlink_status asks about the link itself, where a plain exists would answer for the victim.
    EXPECT_FALSE(fs::exists(fs::symlink_status(dataDir() + "/" + FileWriter::TemporaryPrefix(file) + "AAAAAA")))
        << "a leftover temporary is removed";

    fs::remove(file);
    // Now the target name itself is a link. The write must put a regular file in its place and
    // leave what it pointed to alone.
    fs::create_symlink(victim, file);
    ASSERT_TRUE(FileWriter::WriteAtomic(file, std::string_view("replaced"), &error)) << error;
    EXPECT_EQ(Slurp(victim), "precious");
    EXPECT_FALSE(fs::is_symlink(file));
    EXPECT_EQ(Slurp(file), "replaced");
    struct stat st {};
    ASSERT_EQ(::stat(file.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0644u);

    const std::string log = dataDir() + "/events.log";
    fs::create_symlink(victim, log);
    // Append adds to the file in place and cannot swap a link for a new file as WriteAtomic does,
    // so it refuses and names the path.
    EXPECT_FALSE(FileWriter::Append(log, "line\n", &error));
    EXPECT_NE(error.find(log), std::string::npos) << error;
    EXPECT_EQ(Slurp(victim), "precious");
}

TEST_F(FileWriting, FailuresNameTheFileAndLeaveNothingBehind) {
    const std::string file = dataDir() + "/shot.png";
    // A directory with something in it cannot be replaced by a file, so the write fails at its
    // target and its temporary must be gone afterwards, which the entry count below checks.
    fs::create_directories(file + "/inside");
    std::string error;
    EXPECT_FALSE(FileWriter::WriteAtomic(file, std::string_view("png"), &error));
    EXPECT_NE(error.find(file), std::string::npos) << error;
    EXPECT_FALSE(FileWriter::WriteAtomic(dataDir() + "/no/such/dir/x", std::string_view("x"), &error));
    EXPECT_NE(error.find("/no/such/dir"), std::string::npos) << error;
    EXPECT_FALSE(FileWriter::Append(dataDir(), "x", &error));
    EXPECT_NE(error.find("cannot append to " + dataDir()), std::string::npos) << error;
    size_t entries = 0;
    for (const auto& e : fs::directory_iterator(dataDir())) { (void)e; ++entries; }
    EXPECT_EQ(entries, 1u) << "only the directory in the way";

    const std::string log = dataDir() + "/events.log";
    ASSERT_TRUE(FileWriter::Append(log, "a\n", &error)) << error;
    ASSERT_TRUE(FileWriter::Append(log, "b\n", &error)) << error;
    EXPECT_EQ(Slurp(log), "a\nb\n");
}

TEST_F(FileWriting, SettingsReadCrLfAndKeepLinesTheyCannotRead) {
    const std::string file = dataDir() + "/settings.ini";
    Put(file, "# Vardello stored settings\r\nvolume=7\r\nbig=99999999999\r\nnote\r\n# mine\r\nneg=-2147483648\r\n");
    // The file was written behind the settings' back, so they have to be read again.
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetInt("volume"), 7);
    // The smallest 32-bit value is still accepted, while 99999999999 lies above 2147483647 and
    // reads as if the key were absent.
    EXPECT_EQ(StoredSettings::GetInt("neg"), -2147483648);
    EXPECT_FALSE(StoredSettings::HasKey("big")) << "too large for 32 bits: not wrapped";
    StoredSettings::SetInt("other", 1);
    // Read right after SetInt, with no separate save: setting a value writes the file. The lines
    // that came in with CRLF are expected back with a plain line feed.
    const std::string text = Slurp(file);
    for (const char* kept : {"big=99999999999\n", "note\n", "# mine\n", "volume=7\n", "other=1\n"})
        EXPECT_NE(text.find(kept), std::string::npos) << kept << " in\n" << text;
    StoredSettings::SetInt("big", 3);
    // Reloading makes the 3 come from the file and not from memory.
    StoredSettings::Reload();
    EXPECT_EQ(StoredSettings::GetInt("big"), 3);
    EXPECT_EQ(Slurp(file).find("99999999999"), std::string::npos) << "a value set replaces the unreadable line";
}
