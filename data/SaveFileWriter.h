// Little-endian binary encoder for the save file: bools as one byte, 32-bit integers and floats,
// strings with a 7-bit-group length prefix.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

class SaveFileWriter {
public:
    void WriteBool(bool value) { bytes_.push_back(value ? '\1' : '\0'); }
    void WriteInt32(int32_t value);
    void WriteFloat(float value);
    /// Length in bytes (groups of 7 bits, least significant first), then the UTF-8 bytes.
    void WriteString(std::string_view text);

    const std::string& bytes() const { return bytes_; }

private:
    std::string bytes_;
};
