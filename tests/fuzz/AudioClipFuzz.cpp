// Sound clips: any bytes decode to a clip or are refused with a message.
#include <cstdlib>

#include "fuzz/FuzzSupport.h"
#include "platform/audio/AudioClip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    auto clip = AudioClip::FromWav(fuzz::Text(data, size), "fuzz.wav", error);
    if (!clip && error.empty()) std::abort();
    if (clip && !(clip->length() >= 0.0f)) std::abort();
    return 0;
}
