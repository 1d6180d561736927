// Localisation tables: any text loads or is refused with a message.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/gui/Localization.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    std::string error;
    if (!Localization::LoadText(fuzz::Text(data, size), "fuzz.txt", &error) && error.empty()) std::abort();
    Localization::Reset();
    return 0;
}
