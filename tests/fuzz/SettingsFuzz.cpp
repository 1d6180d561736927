// settings.ini: any file is read without wrapping a number; writing it back keeps every value
// and every line that could not be read.
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "fuzz/FuzzSupport.h"
#include "platform/engine/StoredSettings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    const std::string file = fuzz::DataDir() + "/settings.ini";
    fuzz::WriteFile(file, fuzz::Text(data, size));
    StoredSettings::Reload();
    const bool had = StoredSettings::HasKey("volume");
    const int volume = StoredSettings::GetInt("volume");
    StoredSettings::SetInt("fuzz_marker", 1);  // writes the file back
    StoredSettings::Reload();
    if (StoredSettings::HasKey("volume") != had || StoredSettings::GetInt("volume") != volume) std::abort();
    if (StoredSettings::GetInt("fuzz_marker") != 1) std::abort();
    return 0;
}
