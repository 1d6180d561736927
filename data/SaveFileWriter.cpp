/*
 * Appends values to a growing byte string in the encodings that SaveFileReader decodes.
 */
#include "data/SaveFileWriter.h"

#include <cstring>

void SaveFileWriter::WriteInt32(int32_t value) {
    uint32_t v = static_cast<uint32_t>(value);
    // Lowest byte first on any host: 300 becomes 2C 01 00 00.
    for (int i = 0; i < 4; ++i) bytes_.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

void SaveFileWriter::WriteFloat(float value) {
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    WriteInt32(static_cast<int32_t>(bits));
}

void SaveFileWriter::WriteString(std::string_view text) {
    uint64_t length = text.size();
    // The body runs at least once, so an empty text still gets its length byte, 0.
    do {
        uint8_t group = static_cast<uint8_t>(length & 0x7F);
        length >>= 7;
        if (length) group |= 0x80;
        bytes_.push_back(static_cast<char>(group));
    } while (length);
    bytes_.append(text);
}
