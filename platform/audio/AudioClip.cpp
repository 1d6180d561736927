/*
 * Turns WAV files under sounds/ into shared clips of interleaved 16-bit samples. Load reduces a
 * name to its cache key, answers from the cache when it can, and otherwise reads the file and
 * hands the bytes to FromWav. FromWav reports problems through its error string and logs nothing
 * itself; Load does the logging. Failed loads are cached as well, so a file added later is found
 * only after ClearCache.
 */
#include "platform/audio/AudioClip.h"

#include <cstring>
#include <map>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"

namespace {

struct ClipCache {
    std::map<std::string, std::shared_ptr<AudioClip>, std::less<>> clips;  // null = failed, logged once
};
ClipCache& Cache() { static ClipCache c; return c; }

// Bytes are combined one by one, so neither host byte order nor alignment matters. The top byte is
// cast first because shifting 0x80 or more by 24 would overflow int.
uint32_t ReadU32(const unsigned char* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24); }
uint16_t ReadU16(const unsigned char* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

}  // namespace

// Walks the chunks and checks the format only afterwards, so "fmt " and "data" may come in either
// order. Other chunks are skipped, and of several data chunks the last one counts.
std::shared_ptr<AudioClip> AudioClip::FromWav(const std::string& bytes, const std::string& label, std::string& error) {
    auto fail = [&](const std::string& why) { error = label + ": " + why; return std::shared_ptr<AudioClip>(); };
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.data());
    size_t size = bytes.size();
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return fail("not a RIFF/WAVE file");
    int channels = 0, rate = 0, bits = 0;
    bool haveFormat = false;
    const unsigned char* pcm = nullptr;
    size_t pcmBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const unsigned char* chunk = data + pos;
        size_t chunkSize = ReadU32(chunk + 4);
        size_t body = pos + 8;
        // The loop condition guarantees body <= size, so the subtraction cannot wrap, while adding
        // a huge chunkSize to body could.
        if (chunkSize > size - body) return fail("chunk '" + std::string(reinterpret_cast<const char*>(chunk), 4) + "' runs past the end of the file");
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (chunkSize < 16) return fail("format chunk too short");
            uint16_t format = ReadU16(data + body);
            channels = ReadU16(data + body + 2);
            rate = static_cast<int>(ReadU32(data + body + 4));
            bits = ReadU16(data + body + 14);
            // The sub-format code sits in bytes 24 and 25 of the chunk, hence the minimum of 26.
            if (format == 0xFFFE && chunkSize >= 26) format = ReadU16(data + body + 24);  // extensible: sub-format
            if (format != 1) return fail("unsupported encoding " + std::to_string(format) + " (PCM only)");
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = data + body;
            pcmBytes = chunkSize;
        }
        // Chunks are padded to an even length: a size of 5 takes up 6 bytes.
        pos = body + chunkSize + (chunkSize & 1);
    }
    if (!haveFormat) return fail("no format chunk");
    if (!pcm) return fail("no data chunk");
    if (channels < 1 || channels > 2) return fail(std::to_string(channels) + " channels (mono or stereo only)");
    if (bits != 8 && bits != 16) return fail(std::to_string(bits) + "-bit samples (8 or 16 only)");
    // A rate too large for int has turned negative in the cast above and is refused here too.
    if (rate < 1000 || rate > 192000) return fail("sample rate " + std::to_string(rate) + " Hz out of range");
    auto clip = std::make_shared<AudioClip>();
    clip->frequency_ = rate;
    clip->channels_ = channels;
    size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    // The division drops an incomplete last frame: 7 bytes of 16-bit stereo give one frame.
    size_t frames = pcmBytes / frameBytes;
    clip->pcm_.resize(frames * channels);
    for (size_t i = 0; i < clip->pcm_.size(); ++i) {
        // 8-bit samples are unsigned around 128, so 0 becomes -32768, 128 becomes 0 and 255
        // becomes 32512.
        if (bits == 16) clip->pcm_[i] = static_cast<int16_t>(ReadU16(pcm + 2 * i));
        else clip->pcm_[i] = static_cast<int16_t>((static_cast<int>(pcm[i]) - 128) << 8);
    }
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::Load(std::string_view name) {
    std::string key(name);
    if (key.size() > 4 && key.compare(key.size() - 4, 4, ".wav") == 0) key.resize(key.size() - 4);
    ClipCache& cache = Cache();
    if (auto it = cache.clips.find(key); it != cache.clips.end()) return it->second;
    std::shared_ptr<AudioClip> clip;
    if (key.empty() || key.find("..") != std::string::npos || key.front() == '/') {
        Log::Error("Sound clip \"" + key + "\": not a clip name under sounds/");
    } else {
        std::string path = Resources::ContentFile("sounds/" + key + ".wav");
        // With no file found, a path is still built so that the error below can name it.
        if (path.empty()) path = Resources::ContentRoot() + "/" + "sounds/" + key + ".wav";
        std::string bytes, error;
        if (!ReadFile(path, bytes)) {
            Log::Error("Sound clip \"" + key + "\": cannot read " + path);
        } else if (!(clip = FromWav(bytes, path, error))) {
            Log::Error("Sound clip \"" + key + "\": " + error);
        } else {
            clip->name_ = key;
        }
    }
    cache.clips.emplace(key, clip);
    return clip;
}

void AudioClip::ClearCache() { Cache().clips.clear(); }
