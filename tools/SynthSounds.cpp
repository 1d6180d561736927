// Synthesises the game's sound clips into content/sounds/ as small mono 16-bit WAV files:
//   vardello_synth_sounds [output directory]
// Everything is computed from fixed seeds, so the output is the same on every run.
#include "tools/SoundSynth.h"

using namespace synth;

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "content/sounds";
    struct Clip { const char* name; Samples samples; };
    std::vector<Clip> clips;

    {   // Diesel idle: whole-number frequencies over one second, so the tone loops by itself; the
        // rumble noise is blended across the seam.
        Noise n{12345};
        LowPass lp(300);
        Samples s = Make(1.05, [&](double t, int) {
            double pulse = 0.6 + 0.4 * std::pow(0.5 + 0.5 * std::sin(2 * kPi * 22 * t), 3.0);
            double tone = std::sin(2 * kPi * 44 * t) + 0.6 * std::sin(2 * kPi * 88 * t + 0.4) +
                          0.35 * std::sin(2 * kPi * 132 * t + 1.1) + 0.2 * std::sin(2 * kPi * 176 * t);
            return pulse * (tone + 0.5 * lp(n.Next()));
        });
        MakeLoop(s, 0.05);
        Normalise(s, 0.7);
        clips.push_back({"engine_loop", s});
    }
    {   // Brush: band-limited noise with the swish of the bristles.
        Noise n{777};
        LowPass lo(2500), hi(500);
        Samples s = Make(1.05, [&](double t, int) {
            double x = n.Next();
            // The difference of two low-pass filters keeps the band between their cutoffs. Both
            // must be fed the same x, or the low part would not cancel.
            double band = lo(x) - hi(x);
            return band * (0.65 + 0.35 * std::sin(2 * kPi * 7 * t));
        });
        MakeLoop(s, 0.05);
        Normalise(s, 0.6);
        clips.push_back({"brush_noise", s});
    }
    {   // Water spray: bright hiss.
        Noise n{4242};
        LowPass lo(600), top(7000);
        Samples s = Make(1.05, [&](double t, int) {
            double x = n.Next();
            return (top(x) - lo(x)) * (0.85 + 0.15 * std::sin(2 * kPi * 3 * t));
        });
        MakeLoop(s, 0.05);
        Normalise(s, 0.5);
        clips.push_back({"water_spray", s});
    }
    {   // Pick-up: a quick rising blip.
        double phase = 0;
        Samples s = Make(0.25, [&](double t, int) {
            double f = 600 + 3200 * t;
            // The phase is summed up sample by sample because the frequency changes, here from 600
            // to 1400 Hz over the clip.
            phase += 2 * kPi * f / kRate;
            return std::sin(phase) * Env(t, 0.005, 0.07);
        });
        // No MakeLoop here: this clip fades out by itself and is meant to end.
        Normalise(s, 0.7);
        clips.push_back({"pickup", s});
    }
    {   // Hit: a low thump with a crunch.
        Noise n{99};
        LowPass lp(1800);
        double phase = 0;
        Samples s = Make(0.4, [&](double t, int) {
            // Starts at 155 Hz and sinks towards 45, reaching about 55 at the end.
            double f = 110 * std::exp(-t * 6) + 45;
            phase += 2 * kPi * f / kRate;
            return std::sin(phase) * Env(t, 0.002, 0.12) + 0.6 * lp(n.Next()) * Env(t, 0.001, 0.04);
        });
        Normalise(s, 0.85);
        clips.push_back({"hit", s});
    }
    {   // Refill: gurgling flow, looped while a tank fills.
        Noise n{2024};
        LowPass lp(900);
        Samples s = Make(1.05, [&](double t, int) {
            double bubble = std::sin(2 * kPi * (300 + 120 * std::sin(2 * kPi * 5 * t)) * t) *
                            std::pow(0.5 + 0.5 * std::sin(2 * kPi * 9 * t), 4.0);
            return 0.7 * lp(n.Next()) + 0.35 * bubble;
        });
        MakeLoop(s, 0.05);
        Normalise(s, 0.55);
        clips.push_back({"refill", s});
    }
    {   // Jingle: a bright major arpeggio for a finished mission.
        const double notes[] = {523.25, 659.25, 783.99, 1046.5};
        Samples s = Make(1.3, [&](double t, int) {
            double v = 0;
            for (int k = 0; k < 4; ++k) {
                double start = 0.14 * k;
                // Before its start a note would have a negative u, for which Env gives a negative
                // level rather than silence.
                if (t < start) continue;
                double u = t - start;
                double f = notes[k];
                double tone = std::sin(2 * kPi * f * u) + 0.3 * std::sin(2 * kPi * 2 * f * u) + 0.15 * std::sin(2 * kPi * 3 * f * u);
                // The last note starts at 0.42 s and decays more slowly, so it rings on over the
                // rest of the clip.
                v += tone * Env(u, 0.01, k == 3 ? 0.45 : 0.2);
            }
            return v;
        });
        Normalise(s, 0.7);
        clips.push_back({"jingle", s});
    }
    {   // Click: a short tick for buttons and sliders.
        Noise n{5};
        Samples s = Make(0.04, [&](double t, int) {
            return (0.6 * std::sin(2 * kPi * 2200 * t) + 0.4 * n.Next()) * Env(t, 0.0005, 0.006);
        });
        Normalise(s, 0.6);
        clips.push_back({"click", s});
    }

    int failures = 0;
    for (const Clip& c : clips) {
        std::string path = dir + "/" + c.name + ".wav";
        if (WriteWav(path, c.samples)) {
            std::printf("%s: %.2f s\n", path.c_str(), static_cast<double>(c.samples.size()) / kRate);
        } else {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            // A clip that cannot be written does not stop the others, but it makes the exit code
            // 1.
            ++failures;
        }
    }
    return failures ? 1 : 0;
}
