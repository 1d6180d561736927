// What every fuzz target shares: a headless engine started once, with a private data directory
// and the shipped content, and a way to hand an input to code that reads files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace fuzz {

/// Starts the headless engine the first time; later calls only clear the log and the failure
/// state that the last input may have left.
void Prepare();
/// The private data directory of this run.
const std::string& DataDir();
/// The input as text.
inline std::string Text(const uint8_t* data, size_t size) { return std::string(reinterpret_cast<const char*>(data), size); }
/// Writes `bytes` to `path` (replacing it).
void WriteFile(const std::string& path, const std::string& bytes);

}  // namespace fuzz
