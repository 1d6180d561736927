// Tuning records: any document is read or refused; a record that reads and passes its checks
// writes back to a document that reads to the same record.
#include <cstdlib>

#include "data/XMLSerializer.h"
#include "fuzz/FuzzSupport.h"
#include "vehicle/CarControlData.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::Prepare();
    std::string error;
    auto record = XMLSerializer::Deserialize<CarControlData>(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!record) {
        if (error.empty()) std::abort();
        return 0;
    }
    if (!record->Validate().empty()) return 0;
    const XMLSerializer::Bytes bytes = XMLSerializer::Serialize(*record);
    auto again = XMLSerializer::Deserialize<CarControlData>(bytes, &error);
    if (!again || XMLSerializer::Serialize(*again) != bytes) std::abort();
    return 0;
}
