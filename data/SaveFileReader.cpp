/*
 * Decodes the save file's values one after another from a byte buffer. Each Read method gets its
 * bytes through Take, which checks what is left and moves the position on, so reads must follow
 * the order of the writes. Short or malformed data leaves through Fail as an exception.
 */
#include "data/SaveFileReader.h"

#include <cstring>

void SaveFileReader::Fail(const std::string& problem) const {
    std::string message = file_ + ": " + problem;
    if (!context_.empty()) message += ", in " + context_;
    throw SaveFileError(message);
}

const char* SaveFileReader::Take(size_t count) {
    // pos_ never passes the end, so this subtraction cannot wrap, whereas pos_ + count could for a
    // huge count.
    if (bytes_.size() - pos_ < count)
        Fail("the file ends at byte " + std::to_string(bytes_.size()) + " (needed " + std::to_string(count) +
             " more at byte " + std::to_string(pos_) + ")");
    const char* p = bytes_.data() + pos_;
    pos_ += count;
    return p;
}

bool SaveFileReader::ReadBool() { return *Take(1) != 0; }

int32_t SaveFileReader::ReadInt32() {
    const auto* p = reinterpret_cast<const uint8_t*>(Take(4));
    // Assembled byte by byte, so host byte order and alignment do not matter: 2C 01 00 00 gives 44
    // + 256 = 300.
    uint32_t v = static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
                 (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
    return static_cast<int32_t>(v);
}

float SaveFileReader::ReadFloat() {
    uint32_t bits = static_cast<uint32_t>(ReadInt32());
    float value = 0.0f;
    // Copies the bit pattern; a cast would convert the integer's value instead.
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::string SaveFileReader::ReadString() {
    // A length of at most five groups that fits a non-negative 32-bit integer.
    uint64_t length = 0;
    size_t start = pos_;
    for (int shift = 0;; shift += 7) {
        if (shift > 28) Fail("the text length at byte " + std::to_string(start) + " is malformed");
        uint8_t group = static_cast<uint8_t>(*Take(1));
        // The bytes AC 02 give 44 + (2 << 7) = 300; the high bit of AC announces another group.
        length |= static_cast<uint64_t>(group & 0x7F) << shift;
        if (!(group & 0x80)) break;
    }
    // Five groups can carry 35 bits, so the group limit alone does not keep the length in range.
    if (length > 0x7FFFFFFF) Fail("the text length at byte " + std::to_string(start) + " is malformed");
    const char* p = Take(static_cast<size_t>(length));
    return std::string(p, static_cast<size_t>(length));
}
