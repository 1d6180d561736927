// Reads the save file's encodings back from a byte buffer. Running out of bytes or a broken
// length prefix throws SaveFileError naming the byte offset and what was being read; the profile
// loader catches it and logs it.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

class SaveFileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SaveFileReader {
public:
    SaveFileReader(std::string_view bytes, std::string fileName) : bytes_(bytes), file_(std::move(fileName)) {}

    /// Names what is being read, for the error message ("the sweeper record of slot 2").
    void SetContext(std::string context) { context_ = std::move(context); }

    bool ReadBool();
    int32_t ReadInt32();
    float ReadFloat();
    std::string ReadString();

    size_t position() const { return pos_; }
    /// Throws SaveFileError for a value that was read but cannot be used.
    [[noreturn]] void Fail(const std::string& problem) const;

private:
    const char* Take(size_t count);

    std::string_view bytes_;
    std::string file_;
    std::string context_;
    size_t pos_ = 0;
};
