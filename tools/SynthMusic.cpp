// Writes the game's two music tracks, synthesised from fixed seeds and encoded as Ogg Vorbis:
// music/menu_theme.ogg (an easy-going loop for the garage and menus) and music/drive_theme.ogg
// (a livelier one for the streets). Both are 44.1 kHz stereo and loop without a seam: every
// note's tail that runs past the end of the track is mixed back in at its start.
//
//   vardello_music --out <generated content folder>
#include <vorbis/vorbisenc.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Builds each track as a float stereo buffer, shapes its level, then encodes it to a file. main
// runs every Style through Compose, Normalise and WriteOgg in that order. Compose lays out bars
// and calls the instrument functions, which add their samples into one shared Track, so they layer
// instead of overwriting. One Noise object per track feeds first the melody motif and then the
// hats and snares, so adding, removing or reordering a draw changes the random numbers that follow
// it.
constexpr int kRate = 44100;
constexpr double kPi = 3.14159265358979323846;

// A small deterministic noise source (the same numbers on every machine and compiler).
struct Noise {
    uint32_t state;
    // Xorshift can never leave a state of zero, so a zero seed is replaced by 1.
    explicit Noise(uint32_t seed) : state(seed ? seed : 1u) {}
    uint32_t Next() {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        return state;
    }
    // Uses the low 24 bits over 2^24, so the result can be 0 but stays just below 1.
    double Unit() { return static_cast<double>(Next() & 0xffffff) / static_cast<double>(0x1000000); }  // 0..1
    double Signed() { return Unit() * 2.0 - 1.0; }
};

// Equal temperament around note 69 at 440 Hz, doubling every 12 notes: note 33 is three octaves
// down, so 440 / 8 = 55 Hz.
double NoteHz(int midi) { return 440.0 * std::pow(2.0, (midi - 69) / 12.0); }

// The track: a stereo buffer that wraps, so tails run on into the start.
struct Track {
    std::vector<float> left, right;
    explicit Track(size_t frames) : left(frames, 0.0f), right(frames, 0.0f) {}
    size_t size() const { return left.size(); }
    // The frame may lie past the end, as the modulo wraps it, but the track must not be empty. The
    // squares of the two pan gains add up to 1, so loudness holds steady across the field: pan 0
    // gives about 0.707 on both sides, pan 0.5 gives 0.5 left and 0.866 right. Outside -1..1 one
    // square root would be of a negative number.
    void Add(size_t frame, double value, double pan) {  // pan -1 left .. +1 right
        const size_t i = frame % size();
        left[i] += static_cast<float>(value * std::sqrt(0.5 * (1.0 - pan)));
        right[i] += static_cast<float>(value * std::sqrt(0.5 * (1.0 + pan)));
    }
};

struct Style {
    const char* name;
    double bpm;
    int bars;
    int key;                    // midi note of the tonic, bass octave
    std::vector<int> chords;    // semitones above the key, one chord a bar, cycling
    // Selects both the lead's scale and which chord degrees get a minor third.
    bool minor;
    bool fourOnTheFloor;
    double leadBrightness;
    uint32_t seed;
};

void Kick(Track& t, size_t at, double gain) {
    const size_t n = static_cast<size_t>(0.32 * kRate);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double f = 45.0 + 85.0 * std::exp(-s * 30.0);
        // Pitch falls from 130 Hz towards 45 Hz, so phase is summed sample by sample; sin(2 pi f
        // s) with a changing f would bend the pitch wrongly.
        phase += 2.0 * kPi * f / kRate;
        t.Add(at + i, gain * std::sin(phase) * std::exp(-s * 9.0), 0.0);
    }
}

void Snare(Track& t, size_t at, double gain, Noise& noise) {
    const size_t n = static_cast<size_t>(0.22 * kRate);
    double low = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double white = noise.Signed();
        // A one-pole low-pass follows the noise; subtracting it from the white noise leaves the
        // bright part, which is mixed with a 185 Hz body.
        low += 0.25 * (white - low);
        const double body = std::sin(2.0 * kPi * 185.0 * s) * std::exp(-s * 25.0);
        t.Add(at + i, gain * ((white - low) * 0.8 + body * 0.5) * std::exp(-s * 16.0), 0.1);
    }
}

void Hat(Track& t, size_t at, double gain, double pan, Noise& noise) {
    const size_t n = static_cast<size_t>(0.06 * kRate);
    double low = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / kRate;
        const double white = noise.Signed();
        low += 0.5 * (white - low);
        t.Add(at + i, gain * (white - low) * std::exp(-s * 70.0), pan);
    }
}

// A plucked bass: a saw through a falling one-pole filter.
void Bass(Track& t, size_t at, double seconds, int midi, double gain) {
    // The extra 0.05 s holds the release: the envelope below falls at 20 per second and reaches
    // zero just as the samples run out, which avoids a click.
    const size_t n = static_cast<size_t>((seconds + 0.05) * kRate);
    const double f = NoteHz(midi);
    double phase = 0.0, y = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / kRate;
        phase = std::fmod(phase + f / kRate, 1.0);
        const double saw = 2.0 * phase - 1.0;
        // This is the filter's step per sample, not a frequency. It drops from 0.28 towards 0.03,
        // so the note starts bright and dulls.
        const double cutoff = 0.03 + 0.25 * std::exp(-s * 12.0);
        y += cutoff * (saw - y);
        const double env = std::min(1.0, s * 400.0) * (s < seconds ? 1.0 : std::max(0.0, 1.0 - (s - seconds) * 20.0));
        t.Add(at + i, gain * y * env, -0.05);
    }
}

// A soft pad chord: detuned saws, slow attack and release, gently filtered.
void Pad(Track& t, size_t at, double seconds, const std::vector<int>& notes, double gain) {
    const size_t n = static_cast<size_t>((seconds + 0.8) * kRate);
    for (size_t k = 0; k < notes.size(); ++k) {
        for (int d = -1; d <= 1; ++d) {
            const double f = NoteHz(notes[k]) * (1.0 + 0.004 * d);
            // Each voice starts at a different phase so the saws do not begin in step. The
            // smallest start is 0.31 - 0.17 = 0.14, so phase never goes negative.
            double phase = 0.31 * static_cast<double>(k + 1) + 0.17 * d, y = 0.0;
            const double pan = 0.6 * d;
            for (size_t i = 0; i < n; ++i) {
                const double s = static_cast<double>(i) / kRate;
                phase = std::fmod(phase + f / kRate, 1.0);
                y += 0.06 * ((2.0 * phase - 1.0) - y);
                const double attack = std::min(1.0, s / 0.35);
                const double release = s < seconds ? 1.0 : std::max(0.0, 1.0 - (s - seconds) / 0.8);
                // Dividing by 3 evens out the three detuned voices of a note; the number of notes
                // in the chord is not compensated, so larger chords sound louder.
                t.Add(at + i, gain * y * attack * release / 3.0, pan);
            }
        }
    }
}

// A lead note: a triangle with a little vibrato and an echo an eighth later.
void Lead(Track& t, size_t at, double seconds, int midi, double gain, double brightness, size_t echo) {
    const size_t n = static_cast<size_t>((seconds + 0.12) * kRate);
    const double f = NoteHz(midi);
    double phase = 0.0;
    for (size_t i = 0; i < n; ++i) {
        const double s = static_cast<double>(i) / kRate;
        // Vibrato of 0.4 percent at 5.5 Hz, faded in over the first third of a second so the note
        // starts on pitch.
        const double vib = 1.0 + 0.004 * std::sin(2.0 * kPi * 5.5 * s) * std::min(1.0, s * 3.0);
        phase = std::fmod(phase + f * vib / kRate, 1.0);
        const double tri = 1.0 - 4.0 * std::fabs(phase - 0.5);
        const double square = phase < 0.5 ? 1.0 : -1.0;
        const double tone = tri * (1.0 - brightness) + square * brightness * 0.5;
        const double env = std::min(1.0, s * 200.0) * std::exp(-s * 2.2) *
                           (s < seconds ? 1.0 : std::max(0.0, 1.0 - (s - seconds) / 0.12));
        t.Add(at + i, gain * tone * env, 0.15);
        // The echo is the same sample at 35 percent, delayed by echo frames and panned left
        // against the dry note on the right.
        t.Add(at + i + echo, gain * 0.35 * tone * env, -0.5);
    }
}

std::vector<int> ChordNotes(int root, bool minorChord) {
    return {root, root + (minorChord ? 3 : 4), root + 7, root + 12};
}

Track Compose(const Style& st) {
    const double beat = 60.0 / st.bpm;
    // Rounded to whole frames so every bar has the same length and the loop is an exact number of
    // beats: 112 bpm gives 23625 frames, 126 bpm gives 21000.
    const size_t beatFrames = static_cast<size_t>(std::lround(beat * kRate));
    const size_t barFrames = beatFrames * 4;
    Track t(barFrames * static_cast<size_t>(st.bars));
    Noise noise(st.seed);
    // Both scales have five notes; the step arithmetic for the lead below relies on that.
    const std::vector<int> scale = st.minor ? std::vector<int>{0, 3, 5, 7, 10} : std::vector<int>{0, 2, 4, 7, 9};

    // A four-bar motif, repeated with small changes.
    std::vector<int> motif(16);
    for (int& step : motif) step = static_cast<int>(noise.Next() % 8);

    for (int bar = 0; bar < st.bars; ++bar) {
        const size_t barStart = barFrames * static_cast<size_t>(bar);
        // Integer division splits the track into quarters: with 32 bars, bars 0-7 are section 0
        // and bars 24-31 are section 3.
        const int section = bar * 4 / st.bars;  // 0 intro, 1-2 full, 3 breakdown
        const int chordRoot = st.key + st.chords[static_cast<size_t>(bar) % st.chords.size()];
        const int degree = st.chords[static_cast<size_t>(bar) % st.chords.size()] % 12;
        // Picks chord quality so thirds stay in key. In a major key the chords on 2, 4 and 9 are
        // minor; in a minor key those on 0, 5 and 7 are.
        const bool minorChord = st.minor ? (degree == 0 || degree == 5 || degree == 7) : (degree == 9 || degree == 2 || degree == 4);

        // The 0.8 s release outlasts the bar, so each chord fades under the next one and the last
        // fades under the first bar.
        Pad(t, barStart, beat * 4.0 - 0.05, ChordNotes(chordRoot + 24, minorChord), section == 3 ? 0.16 : 0.11);
        for (int e = 0; e < 8; ++e) {
            // Multiplying before halving keeps odd beat lengths from drifting: at 23625 frames, e
            // = 7 lands on 82687, not 7 * 11812 = 82684.
            const size_t at = barStart + beatFrames * static_cast<size_t>(e) / 2;
            // The intro plays quarter notes only; later sections play eighths, leaving out the
            // fourth one in odd bars.
            const bool play = section == 0 ? (e % 2 == 0) : (e != 3 || bar % 2 == 0);
            if (play) Bass(t, at, beat * 0.45, chordRoot + ((e == 6 && section != 0) ? 7 : 0), 0.32);
            if (section != 3 || e % 2 == 1) Hat(t, at, e % 2 ? 0.11 : 0.07, e % 2 ? 0.35 : -0.35, noise);
        }
        for (int b = 0; b < 4; ++b) {
            const size_t at = barStart + beatFrames * static_cast<size_t>(b);
            if (section != 3 && (st.fourOnTheFloor || b % 2 == 0)) Kick(t, at, 0.55);
            if (section != 0 && b % 2 == 1) Snare(t, at, section == 3 ? 0.12 : 0.22, noise);
        }
        if (section == 1 || section == 2) {
            for (int q = 0; q < 4; ++q) {
                // Section 2 lifts the last note of each bar by two scale steps, so a step can
                // reach 9.
                const int step = motif[static_cast<size_t>((bar % 4) * 4 + q)] + (section == 2 && q == 3 ? 2 : 0);
                if ((bar + q) % 5 == 4) continue;  // a rest now and then
                const int octave = step / 5;
                // Steps past the fifth scale note move up an octave. In the menu track step 7 is
                // octave 1, index 2: 36 + 36 + 4 + 12 = 88. The melody follows the key, not the
                // bar's chord.
                const int midi = st.key + 36 + scale[static_cast<size_t>(step % 5)] + 12 * octave;
                const size_t at = barStart + beatFrames * static_cast<size_t>(q);
                Lead(t, at, beat * (q == 3 ? 0.9 : 0.7), midi, 0.16, st.leadBrightness, beatFrames / 2);
            }
        }
    }
    return t;
}

void Normalise(Track& t) {
    // The tiny floor avoids dividing by zero on a silent track.
    float peak = 1e-6f;
    for (size_t i = 0; i < t.size(); ++i) peak = std::max({peak, std::fabs(t.left[i]), std::fabs(t.right[i])});
    const float gain = 0.9f / peak;
    for (size_t i = 0; i < t.size(); ++i) {
        // Tanh rounds off the loud parts. The peak becomes 0.99, then about 0.76, and leaves at
        // about 0.64. One gain for both channels keeps the stereo balance.
        t.left[i] = std::tanh(t.left[i] * gain * 1.1f) * 0.85f;
        t.right[i] = std::tanh(t.right[i] * gain * 1.1f) * 0.85f;
    }
}

bool WriteOgg(const Track& t, const std::string& path, int serial) {
    vorbis_info vi;
    vorbis_info_init(&vi);
    if (vorbis_encode_init_vbr(&vi, 2, kRate, 0.3f) != 0) return false;
    vorbis_comment vc;
    vorbis_comment_init(&vc);
    vorbis_comment_add_tag(&vc, "TITLE", std::filesystem::path(path).stem().string().c_str());
    vorbis_dsp_state vd;
    vorbis_block vb;
    vorbis_analysis_init(&vd, &vi);
    vorbis_block_init(&vd, &vb);
    ogg_stream_state os;
    ogg_stream_init(&os, serial);
    ogg_packet header, comments, code;
    vorbis_analysis_headerout(&vd, &vc, &header, &comments, &code);
    // The three header packets must come first in the stream, in this order.
    ogg_stream_packetin(&os, &header);
    ogg_stream_packetin(&os, &comments);
    ogg_stream_packetin(&os, &code);

    FILE* out = std::fopen(path.c_str(), "wb");
    if (!out) return false;
    ogg_page page;
    // Flush forces the headers out even though they do not fill a page, so audio starts on a fresh
    // page.
    while (ogg_stream_flush(&os, &page) != 0) {
        std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
        std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
    }
    const size_t chunk = 4096;
    for (size_t pos = 0;; pos += chunk) {
        const size_t n = pos < t.size() ? std::min(chunk, t.size() - pos) : 0;
        if (n > 0) {
            float** buffer = vorbis_analysis_buffer(&vd, static_cast<int>(n));
            std::copy(t.left.begin() + static_cast<long>(pos), t.left.begin() + static_cast<long>(pos + n), buffer[0]);
            std::copy(t.right.begin() + static_cast<long>(pos), t.right.begin() + static_cast<long>(pos + n), buffer[1]);
        }
        // A count of zero, sent once after the last samples, marks the end of the stream and lets
        // the encoder release its remaining blocks.
        vorbis_analysis_wrote(&vd, static_cast<int>(n));
        bool eos = false;
        while (vorbis_analysis_blockout(&vd, &vb) == 1) {
            vorbis_analysis(&vb, nullptr);
            vorbis_bitrate_addblock(&vb);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&vd, &packet)) {
                ogg_stream_packetin(&os, &packet);
                while (ogg_stream_pageout(&os, &page) != 0) {
                    std::fwrite(page.header, 1, static_cast<size_t>(page.header_len), out);
                    std::fwrite(page.body, 1, static_cast<size_t>(page.body_len), out);
                    if (ogg_page_eos(&page)) eos = true;
                }
            }
        }
        // The pass with n == 0 still drains the encoder above before the loop stops.
        if (n == 0 || eos) break;
    }
    ogg_stream_clear(&os);
    vorbis_block_clear(&vb);
    vorbis_dsp_clear(&vd);
    vorbis_comment_clear(&vc);
    // The info struct goes last because the encoder state refers to it.
    vorbis_info_clear(&vi);
    return std::fclose(out) == 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    // Stopping one short of argc guarantees that --out has a value after it; if it is repeated,
    // the last one wins.
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--out") outDir = argv[i + 1];
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: %s --out <generated content folder>\n", argv[0]);
        return 2;
    }
    const std::filesystem::path dir = std::filesystem::path(outDir) / "music";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // Values follow the field order of Style. Thirty-two bars is a multiple of four, so the
    // four-chord cycle is complete when the track loops.
    const Style styles[] = {
        {"menu_theme", 112.0, 32, 36, {0, 9, 5, 7}, false, false, 0.15, 0x5eed0001u},
        {"drive_theme", 126.0, 32, 33, {0, 8, 3, 10}, true, true, 0.45, 0x5eed0002u},
    };
    int serial = 0x7a11;
    for (const Style& st : styles) {
        Track t = Compose(st);
        Normalise(t);
        const std::string path = (dir / (std::string(st.name) + ".ogg")).string();
        // Each file gets its own stream serial number.
        if (!WriteOgg(t, path, serial++)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %.1f s\n", path.c_str(), static_cast<double>(t.size()) / kRate);
    }
    return 0;
}
