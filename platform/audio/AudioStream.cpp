/*
 * Finds a music file, loads its compressed bytes whole and decodes them to 16-bit samples on
 * request. Open resolves the name and reads the file, FromBytes checks the data and creates the
 * decoder, and Read then pulls frames from it. Failures come back as null plus an error text, so a
 * stream that exists has a working decoder.
 */
#include "platform/audio/AudioStream.h"

#include <algorithm>
#include <limits>

#include "platform/engine/Resources.h"
#include "platform/engine/StoredSettings.h"

// Last: the decoder's header defines short macro names.
#include <stb/stb_vorbis.h>

namespace {
constexpr std::string_view kMusicPrefix = "music/";
}

AudioStream::~AudioStream() {
    // Null when FromBytes gave up before a decoder existed. The body runs before bytes_ is freed,
    // so the decoder closes while its input is still there.
    if (decoder_) stb_vorbis_close(decoder_);
}

bool AudioStream::IsStreamName(std::string_view clip) { return clip.substr(0, kMusicPrefix.size()) == kMusicPrefix; }

std::unique_ptr<AudioStream> AudioStream::Open(std::string_view clip, std::string& error) {
    const std::string relative = std::string(clip) + ".ogg";
    const std::string path = Resources::ContentFile(relative);
    if (path.empty()) {
        error = "Music \"" + std::string(clip) + "\": no file " + relative + " under " + Resources::ContentRoot() +
                " or " + Resources::GeneratedRoot();
        return nullptr;
    }
    std::string bytes;
    if (!ReadFile(path, bytes)) {
        error = "Music \"" + std::string(clip) + "\": cannot read " + path;
        return nullptr;
    }
    return FromBytes(std::move(bytes), path, error);
}

std::unique_ptr<AudioStream> AudioStream::FromBytes(std::string bytes, const std::string& label, std::string& error) {
    if (bytes.size() < 64 || bytes.compare(0, 4, "OggS") != 0) {
        error = label + ": not an Ogg Vorbis file";
        return nullptr;
    }
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) {
        error = label + ": file too large";
        return nullptr;
    }
    // The constructor is private, which rules out std::make_unique.
    std::unique_ptr<AudioStream> s(new AudioStream());
    // Moved into place before opening, because the decoder keeps reading from this memory and does
    // not copy it.
    s->bytes_ = std::move(bytes);
    int code = 0;
    s->decoder_ = stb_vorbis_open_memory(reinterpret_cast<const unsigned char*>(s->bytes_.data()),
                                         static_cast<int>(s->bytes_.size()), &code, nullptr);
    if (!s->decoder_) {
        error = label + ": the Vorbis stream cannot be decoded (error " + std::to_string(code) + ")";
        return nullptr;
    }
    const stb_vorbis_info info = stb_vorbis_get_info(s->decoder_);
    s->channels_ = info.channels;
    s->frequency_ = static_cast<int>(info.sample_rate);
    s->frames_ = stb_vorbis_stream_length_in_samples(s->decoder_);
    // Returning null from here destroys s, which also closes the decoder.
    if (s->channels_ < 1 || s->channels_ > 2 || s->frequency_ < 8000 || s->frequency_ > 96000 || s->frames_ == 0) {
        error = label + ": " + std::to_string(s->channels_) + " channels at " + std::to_string(s->frequency_) +
                " Hz with " + std::to_string(s->frames_) + " samples is not a playable track (mono or stereo, 8-96 kHz)";
        return nullptr;
    }
    return s;
}

size_t AudioStream::Read(int16_t* out, size_t frames, bool loop) {
    size_t written = 0;
    // Two empty reads in a row end the loop, so a track that yields nothing even after seeking to
    // its start cannot spin forever.
    int emptyReads = 0;
    while (written < frames) {
        const size_t want = frames - written;
        // The decoder wants a count of 16-bit values, not frames: 1000 stereo frames ask for 2000.
        // The cap of 65536 frames per call keeps the product within int.
        const int asked = static_cast<int>(std::min<size_t>(want, 1u << 16) * static_cast<size_t>(channels_));
        const int got = stb_vorbis_get_samples_short_interleaved(decoder_, channels_, out + written * channels_, asked);
        if (got > 0) {
            written += static_cast<size_t>(got);
            // Carries on across the loop seam; only Rewind sets it back to zero.
            decoded_ += static_cast<uint64_t>(got);
            emptyReads = 0;
            continue;
        }
        // The end of the track: on from the first sample, or stop there.
        if (!loop || ++emptyReads > 1) break;
        stb_vorbis_seek_start(decoder_);
    }
    return written;
}

void AudioStream::Rewind() {
    stb_vorbis_seek_start(decoder_);
    decoded_ = 0;
}
