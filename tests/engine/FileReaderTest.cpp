// Whole-file reads through SDL: bytes come back exactly, and what cannot be read says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/FileReader.h"
#include "support/EngineFixture.h"

class FileReaderTest : public EngineFixture {};

TEST_F(FileReaderTest, ReadsEveryByteAndRefusesWhatIsNotAFile) {
    std::string big(100000, '\0');  // longer than one read chunk, with zero bytes in it
    // 7 shares no factor with 256, so the pattern runs through all 256 byte values in turn. Line
    // ends and zeros are among them, and a read that translated or stopped at them would fail the
    // comparison.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 % 256);
    const std::string file = dataDir() + "/bytes.bin", empty = dataDir() + "/empty.txt";
    std::ofstream(file, std::ios::binary) << big;
    std::ofstream{empty};
    std::filesystem::create_directories(dataDir() + "/folder");

    // Old content shows that a read replaces the buffer instead of adding to it; an empty file is
    // a success that clears it.
    std::string out = "old";
    EXPECT_TRUE(FileReader::Read(file, out));
    EXPECT_EQ(out, big);
    EXPECT_TRUE(FileReader::Read(empty, out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(FileReader::Exists(file));

    struct Case { std::string path; const char* why; };
    // A folder counts as missing. For the empty path the search for the path matches any text, so
    // there only the reason is really checked.
    const Case bad[] = {{dataDir() + "/missing.xml", "no such file"}, {dataDir() + "/folder", "no such file"},
                        {"", "(no file name)"}};
    for (const Case& c : bad) {
        out = "kept";
        std::string error;
        EXPECT_FALSE(FileReader::Read(c.path, out, &error)) << c.path;
        EXPECT_FALSE(FileReader::Exists(c.path)) << c.path;
        EXPECT_EQ(out, "kept") << "a failed read leaves the buffer alone";
        EXPECT_NE(error.find(c.why), std::string::npos) << error;
        EXPECT_NE(error.find(c.path), std::string::npos) << error;
    }
}
