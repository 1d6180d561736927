// A music track streamed from an Ogg Vorbis file: the compressed file is kept in memory and
// decoded a buffer at a time, wrapping from the last sample to the first so a track loops
// without a seam. "music/<name>" names content/music/<name>.ogg.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

struct stb_vorbis;

class AudioStream {
public:
    ~AudioStream();
    AudioStream(const AudioStream&) = delete;
    AudioStream& operator=(const AudioStream&) = delete;

    /// True for clip names that stream ("music/...").
    static bool IsStreamName(std::string_view clip);
    /// Opens "music/<name>"; null with `error` naming the file and the problem.
    static std::unique_ptr<AudioStream> Open(std::string_view clip, std::string& error);
    /// Opens Ogg Vorbis bytes; null with `error` ("<label>: <problem>") when they are unusable.
    static std::unique_ptr<AudioStream> FromBytes(std::string bytes, const std::string& label, std::string& error);

    int channels() const { return channels_; }
    int frequency() const { return frequency_; }
    /// Length of one pass in seconds.
    double length() const { return frequency_ ? static_cast<double>(frames_) / frequency_ : 0.0; }
    /// Decodes up to `frames` sample frames (interleaved 16-bit) into `out`; with `loop` it goes on
    /// from the start at the end of the track. Returns the frames written (fewer only at the end
    /// of a track that does not loop).
    size_t Read(int16_t* out, size_t frames, bool loop);
    /// Back to the first sample.
    void Rewind();
    /// Frames decoded since the last rewind, wrapping with the loop (tests).
    uint64_t framesDecoded() const { return decoded_; }
    /// Bytes of compressed data kept in memory.
    size_t compressedBytes() const { return bytes_.size(); }

private:
    AudioStream() = default;
    std::string bytes_;
    stb_vorbis* decoder_ = nullptr;
    int channels_ = 0;
    int frequency_ = 0;
    uint64_t frames_ = 0;
    uint64_t decoded_ = 0;
};
