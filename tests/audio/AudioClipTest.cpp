// WAV parsing of sound clips and the clips the game ships.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "platform/audio/AudioClip.h"
#include "support/EngineFixture.h"

namespace {

// Writes the lowest byte first, as WAV requires, whatever the host's byte order: 16 becomes 10 00
// 00 00 in hex.
void Put32(std::string& s, uint32_t v) { for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i))); }
void Put16(std::string& s, uint16_t v) { s.push_back(static_cast<char>(v)); s.push_back(static_cast<char>(v >> 8)); }

// A WAV file with one format chunk, an optional extra chunk, and `data` as the sample bytes.
std::string Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits, const std::string& data,
                bool extraChunk = false) {
    std::string body = "WAVE";
    body += "fmt ";
    // Size of the format fields that follow: 2 + 2 + 4 + 4 + 2 + 2 bytes.
    Put32(body, 16);
    Put16(body, format);
    Put16(body, channels);
    Put32(body, rate);
    // Bytes per second, then bytes per frame: 16-bit mono at 22050 Hz gives 44100 and 2.
    Put32(body, rate * channels * bits / 8);
    Put16(body, static_cast<uint16_t>(channels * bits / 8));
    Put16(body, bits);
    // The stated size leaves out the padding byte, so a parser that does not round 3 up to 4 looks
    // for the data chunk one byte too early.
    if (extraChunk) { body += "LIST"; Put32(body, 3); body += "abc"; body.push_back('\0'); }  // odd size, padded
    body += "data";
    Put32(body, static_cast<uint32_t>(data.size()));
    body += data;
    std::string out = "RIFF";
    Put32(out, static_cast<uint32_t>(body.size()));
    return out + body;
}

}  // namespace

TEST(AudioClip, ReadsPcmVariants) {
    std::string error;
    std::string s16;
    // Both extremes, zero, and a value whose two bytes differ, so swapped bytes would show.
    Put16(s16, 0x7fff); Put16(s16, 0x8000); Put16(s16, 0); Put16(s16, 0x1234);
    auto mono = AudioClip::FromWav(Wav(1, 1, 22050, 16, s16, true), "m.wav", error);
    ASSERT_TRUE(mono) << error;
    EXPECT_EQ(mono->channels(), 1);
    EXPECT_EQ(mono->samples(), 4u);
    EXPECT_EQ(mono->pcm()[0], 32767);
    EXPECT_EQ(mono->pcm()[1], -32768);
    EXPECT_EQ(mono->pcm()[3], 0x1234);
    EXPECT_NEAR(mono->length(), 4.0f / 22050.0f, 1e-7f);

    auto stereo = AudioClip::FromWav(Wav(1, 2, 44100, 16, s16), "s.wav", error);
    ASSERT_TRUE(stereo) << error;
    // The same eight bytes make two samples here, not four: samples() counts per channel.
    EXPECT_EQ(stereo->samples(), 2u);

    // 8-bit WAV samples are unsigned around 128, so 0x80 is silence, 0xff becomes 127 * 256 =
    // 32512 and 0x00 becomes -32768. The explicit length 3 keeps the final zero byte, which would
    // otherwise end the string.
    auto eight = AudioClip::FromWav(Wav(1, 1, 8000, 8, std::string("\x80\xff\x00", 3)), "e.wav", error);
    ASSERT_TRUE(eight) << error;
    EXPECT_EQ(eight->pcm()[0], 0);
    EXPECT_EQ(eight->pcm()[1], 127 << 8);
    EXPECT_EQ(eight->pcm()[2], -32768);
}

TEST(AudioClip, RejectsMalformedFilesWithTheReason) {
    std::string two(4, '\0');
    std::string truncated = Wav(1, 1, 22050, 16, two);
    truncated.resize(truncated.size() - 2);  // the data chunk claims more than the file holds
    std::string noData = Wav(1, 1, 22050, 16, "");
    // Cuts off the empty data chunk's tag and size, 4 + 4 bytes, leaving a file that ends after
    // its format chunk.
    noData.resize(noData.size() - 8);
    struct Case { const char* what; std::string bytes; const char* reason; };
    const Case cases[] = {
        {"empty", "", "not a RIFF/WAVE file"},
        {"text", "hello, this is not a sound", "not a RIFF/WAVE file"},
        {"compressed", Wav(2, 1, 22050, 4, two), "unsupported encoding 2"},
        {"24-bit", Wav(1, 1, 22050, 24, std::string(6, '\0')), "24-bit samples"},
        {"six channels", Wav(1, 6, 22050, 16, std::string(12, '\0')), "6 channels"},
        {"zero rate", Wav(1, 1, 0, 16, two), "sample rate 0 Hz"},
        {"truncated", truncated, "runs past the end"},
        {"no data chunk", noData, "no data chunk"},
    };
    // Each message must name the file and contain the reason; matching by substring leaves the
    // rest of the wording free.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(AudioClip::FromWav(c.bytes, "bad.wav", error)) << c.what;
        EXPECT_NE(error.find("bad.wav: "), std::string::npos) << c.what << ": " << error;
        EXPECT_NE(error.find(c.reason), std::string::npos) << c.what << ": " << error;
    }
}

using AudioClipFiles = EngineFixture;

TEST_F(AudioClipFiles, ShippedClipsLoadAndMissingOnesAreReportedOnce) {
    // Starts from an empty cache, so the clips are really loaded here and not left over from an
    // earlier test.
    AudioClip::ClearCache();
    for (const char* name : {"engine_loop", "brush_noise", "water_spray", "pickup", "hit", "refill", "jingle", "click"}) {
        auto clip = AudioClip::Load(name);
        ASSERT_TRUE(clip) << name << ": " << Log::Captured();
        EXPECT_GT(clip->length(), 0.02f) << name;
        EXPECT_LT(clip->length(), 2.0f) << name;
    }
    // Compares the returned pointers: with or without the extension, the name must lead to the
    // same cached clip.
    EXPECT_EQ(AudioClip::Load("click.wav"), AudioClip::Load("click"));

    // Drops earlier output, so the search below sees only what these three loads report.
    Log::ClearCapture();
    EXPECT_FALSE(AudioClip::Load("no_such_clip"));
    EXPECT_FALSE(AudioClip::Load("no_such_clip"));
    // A path that leaves the clip folder is refused as a name, with a message of its own.
    EXPECT_FALSE(AudioClip::Load("../raw/GameSettings"));
    const std::string& log = Log::Captured();
    const std::string line = "Sound clip \"no_such_clip\": cannot read ";
    size_t first = log.find(line);
    ASSERT_NE(first, std::string::npos) << log;
    // Searching from just past the first match finds a second report, if the repeated load made
    // one.
    EXPECT_EQ(log.find(line, first + 1), std::string::npos) << "reported twice:\n" << log;
    EXPECT_NE(log.find("not a clip name"), std::string::npos) << log;
}
