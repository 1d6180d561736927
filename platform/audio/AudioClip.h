// Sound clips: 8- or 16-bit PCM WAV files from content/sounds/, loaded once and shared.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AudioClip {
public:
    /// The clip "content/sounds/<name>.wav" (the name may carry ".wav"); cached. Null with an error
    /// logged (naming the file and the problem) when it is missing or not a PCM WAV file.
    static std::shared_ptr<AudioClip> Load(std::string_view name);
    /// Parses WAV bytes; null with `error` set ("<label>: <problem>") when they are malformed.
    static std::shared_ptr<AudioClip> FromWav(const std::string& bytes, const std::string& label,
                                              std::string& error);
    /// Forgets every cached clip (tests; clips in use stay alive).
    static void ClearCache();

    const std::string& name() const { return name_; }
    int frequency() const { return frequency_; }
    int channels() const { return channels_; }
    /// Sample frames (one sample per channel each).
    size_t samples() const { return channels_ ? pcm_.size() / static_cast<size_t>(channels_) : 0; }
    /// Seconds.
    float length() const { return frequency_ ? static_cast<float>(samples()) / static_cast<float>(frequency_) : 0.0f; }
    /// Interleaved signed 16-bit samples.
    const std::vector<int16_t>& pcm() const { return pcm_; }

    /// Back-end buffer handle (0 until the audio device uploads the clip).
    uint32_t bufferId = 0;

private:
    std::string name_;
    int frequency_ = 0;
    int channels_ = 0;
    std::vector<int16_t> pcm_;
};
