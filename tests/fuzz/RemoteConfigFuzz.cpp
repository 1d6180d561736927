// The remote configuration file: strict JSON is read, anything else is refused with a position.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/remoteconfig/JsonReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    JsonValue root;
    std::string error;
    if (!JsonReader::Parse(std::string_view(reinterpret_cast<const char*>(data), size), root, error)) {
        if (error.rfind("line ", 0) != 0) std::abort();
        return 0;
    }
    if (root.kind == JsonValue::Kind::Object)
        for (const auto& [key, value] : root.members) {
            double number = 0;
            if (value.kind == JsonValue::Kind::Number && !JsonReader::ParseNumber(value.text, number)) std::abort();
        }
    return 0;
}
