// Synthesises the driving sounds into <out>/sounds/ at build time, from fixed seeds: three engine
// loops per sweeper model (idle, mid, high), the gear change, tyre squeal, impacts by force,
// pick-ups by garbage kind, coins, emptying the hold, traffic engines and the district beds.
//
//   vardello_sounds --out <generated content folder>
#include <filesystem>

#include "tools/SoundSynth.h"

using namespace synth;

namespace {

// An engine's voice: firing rate at idle, how many cylinders blur the pulses, how rough and how
// bright it is, and an optional fan whine (the vacuum sweeper's suction fan).
struct EngineVoice {
    const char* model;
    double idleHz;       // firing frequency at idle
    double roughness;    // 0..1: uneven combustion, diesel knock
    double brightness;   // 0..1: share of upper harmonics
    double fanHz;        // 0: no fan
    uint32_t seed;
};

// Revolutions of the three loops against idle: the mixer pitches between them.
constexpr double kLoopRevs[3] = {1.0, 2.0, 3.4};
constexpr const char* kLoopNames[3] = {"idle", "mid", "high"};

Samples EngineLoop(const EngineVoice& v, int band) {
    const double f = v.idleHz * kLoopRevs[band];
    // A whole number of firing periods makes the loop seamless without a cross-fade.
    const double seconds = std::round(1.2 * f) / f;
    Noise n{v.seed + static_cast<uint32_t>(band) * 7919u};
    LowPass rumble(180.0 + 120.0 * band), hiss(2500.0);
    const double load = 0.6 + 0.2 * band;
    Samples s = Make(seconds, [&](double t, int) {
        double tone = 0.0;
        for (int h = 1; h <= 10; ++h) {
            const double weight = std::pow(h, -(1.6 - v.brightness));
            tone += weight * std::sin(2.0 * kPi * f * h * t + 0.7 * h);
        }
        // Each firing is a pulse; a rough engine fires unevenly.
        const double phase = std::fmod(t * f, 1.0);
        const double pulse = std::exp(-phase * (6.0 - 3.0 * v.roughness));
        const double knock = v.roughness * rumble(n.Next()) * 3.0 * pulse;
        const double air = 0.08 * (1.0 + band) * hiss(n.Next());
        double value = load * (0.6 * tone * (0.55 + 0.45 * pulse) + knock) + air;
        if (v.fanHz > 0.0) value += 0.18 * std::sin(2.0 * kPi * v.fanHz * (1.0 + 0.25 * band) * t);
        return value;
    });
    Normalise(s, 0.6);
    return s;
}

Samples NoiseBurst(double seconds, double cutoff, double decay, double tone, double toneHz, uint32_t seed) {
    Noise n{seed};
    LowPass lp(cutoff);
    return Make(seconds, [&](double t, int) {
        return (lp(n.Next()) + tone * std::sin(2.0 * kPi * toneHz * t * (1.0 - 0.3 * t))) * Env(t, 0.002, decay);
    });
}

Samples Ambience(double seconds, uint32_t seed, double rumbleCut, double gain, const std::function<double(double, Noise&)>& extra) {
    Noise n{seed};
    LowPass lp(rumbleCut), slow(0.4);
    Samples s = Make(seconds, [&](double t, int) {
        const double swell = 0.7 + 0.3 * std::sin(2.0 * kPi * t / seconds) + 0.2 * slow(n.Next());
        return gain * lp(n.Next()) * swell + extra(t, n);
    });
    MakeLoop(s, 0.4);
    Normalise(s, 0.45);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    std::string outDir;
    for (int i = 1; i + 1 < argc; ++i)
        if (std::string(argv[i]) == "--out") outDir = argv[i + 1];
    if (outDir.empty()) {
        std::fprintf(stderr, "usage: %s --out <generated content folder>\n", argv[0]);
        return 2;
    }
    const std::string dir = outDir + "/sounds";
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);

    struct Clip { std::string name; Samples samples; };
    std::vector<Clip> clips;

    const EngineVoice voices[] = {
        {"mini", 42.0, 0.15, 0.75, 0.0, 11},     // a small buzzy petrol engine
        {"compact", 36.0, 0.2, 0.6, 0.0, 12},
        {"city", 31.0, 0.3, 0.5, 0.0, 13},
        {"vacuum", 30.0, 0.3, 0.45, 880.0, 14},  // with the suction fan's whine
        {"heavy", 24.0, 0.6, 0.35, 0.0, 15},     // a diesel
        {"titan", 19.0, 0.75, 0.3, 0.0, 16},     // a big slow rough diesel
    };
    for (const EngineVoice& v : voices)
        for (int band = 0; band < 3; ++band)
            clips.push_back({std::string("engine_") + v.model + "_" + kLoopNames[band], EngineLoop(v, band)});

    {   // Gear change: a dull clunk with a short drop in the engine note.
        Samples s = NoiseBurst(0.18, 400.0, 0.03, 0.8, 90.0, 21);
        Normalise(s, 0.6);
        clips.push_back({"gear_shift", s});
    }
    {   // Tyre squeal: a wavering high tone over hiss, looped.
        Noise n{22};
        LowPass lp(3000.0);
        Samples s = Make(1.0, [&](double t, int) {
            const double f = 1150.0 + 60.0 * std::sin(2.0 * kPi * 7.0 * t);
            return 0.7 * std::sin(2.0 * kPi * f * t) + 0.25 * std::sin(2.0 * kPi * 2.0 * f * t) + 0.3 * lp(n.Next());
        });
        MakeLoop(s, 0.08);
        Normalise(s, 0.5);
        clips.push_back({"tyre_squeal", s});
    }
    {   // Impacts by force: a scrape, a knock, a crash.
        Noise n{23};
        LowPass lp(1800.0);
        Samples scrape = Make(0.45, [&](double t, int) { return lp(n.Next()) * (0.5 + 0.5 * std::sin(2.0 * kPi * 31.0 * t)) * Env(t, 0.02, 0.18); });
        Normalise(scrape, 0.5);
        clips.push_back({"hit_scrape", scrape});
        Samples knock = NoiseBurst(0.3, 700.0, 0.06, 1.2, 120.0, 24);
        Normalise(knock, 0.8);
        clips.push_back({"hit_knock", knock});
        Samples crash = NoiseBurst(0.9, 5000.0, 0.25, 1.0, 70.0, 25);
        Noise m{26};
        for (size_t i = 0; i < crash.size(); ++i) {  // glass and metal bits after the bang
            const double t = static_cast<double>(i) / kRate;
            crash[i] += 0.25 * std::sin(2.0 * kPi * (2300.0 + 400.0 * m.Next()) * t) * Env(t, 0.05, 0.2);
        }
        Normalise(crash, 0.9);
        clips.push_back({"hit_crash", crash});
    }
    {   // Pick-ups by garbage kind: cans rattle, a bag rustles, a heap thuds, rubble grinds.
        Noise n{27};
        Samples small = Make(0.25, [&](double t, int) {
            double v = 0.0;
            for (int k = 0; k < 3; ++k) {
                const double u = t - 0.05 * k;
                if (u > 0.0) v += std::sin(2.0 * kPi * (1800.0 + 500.0 * k) * u) * Env(u, 0.001, 0.03);
            }
            return v + 0.2 * n.Next() * Env(t, 0.001, 0.05);
        });
        Normalise(small, 0.6);
        clips.push_back({"pickup_small", small});
        Samples bag = NoiseBurst(0.35, 2500.0, 0.12, 0.2, 300.0, 28);
        Normalise(bag, 0.55);
        clips.push_back({"pickup_bag", bag});
        Samples large = NoiseBurst(0.45, 600.0, 0.15, 0.9, 80.0, 29);
        Normalise(large, 0.7);
        clips.push_back({"pickup_large", large});
        Samples heavy = NoiseBurst(0.7, 900.0, 0.3, 0.6, 55.0, 30);
        Normalise(heavy, 0.75);
        clips.push_back({"pickup_heavy", heavy});
    }
    {   // Coins: two bright pings.
        Samples s = Make(0.5, [&](double t, int) {
            double v = std::sin(2.0 * kPi * 1568.0 * t) * Env(t, 0.002, 0.12);
            if (t > 0.09) v += std::sin(2.0 * kPi * 2093.0 * (t - 0.09)) * Env(t - 0.09, 0.002, 0.18);
            return v;
        });
        Normalise(s, 0.6);
        clips.push_back({"coin", s});
    }
    {   // Emptying the hold: a low rumble with rattling, looped.
        Noise n{31};
        LowPass lp(300.0), rattle(2000.0);
        Samples s = Make(2.0, [&](double t, int) {
            return lp(n.Next()) * 2.0 + 0.3 * rattle(n.Next()) * (0.5 + 0.5 * std::sin(2.0 * kPi * 9.0 * t));
        });
        MakeLoop(s, 0.2);
        Normalise(s, 0.5);
        clips.push_back({"empty_hold", s});
    }
    {   // A traffic car's engine, looped; each car pitches it a little differently.
        EngineVoice car{"car", 34.0, 0.1, 0.55, 0.0, 32};
        clips.push_back({"car_engine", EngineLoop(car, 1)});
    }
    // District beds: distant traffic in the streets, waves and gulls in the harbour, birds in the park.
    clips.push_back({"ambience_streets", Ambience(6.0, 41, 250.0, 3.0, [](double t, Noise& n) {
                         return 0.05 * std::sin(2.0 * kPi * 110.0 * t) * (0.5 + 0.5 * std::sin(2.0 * kPi * 0.3 * t)) + 0.02 * n.Next();
                     })});
    clips.push_back({"ambience_harbour", Ambience(8.0, 42, 500.0, 3.5, [](double t, Noise& n) {
                         const double wave = 0.5 + 0.5 * std::sin(2.0 * kPi * t / 4.0);
                         const double gull = std::fmod(t, 4.0) > 2.6 && std::fmod(t, 4.0) < 2.9
                                                 ? 0.15 * std::sin(2.0 * kPi * (1400.0 - 900.0 * (std::fmod(t, 4.0) - 2.6)) * t)
                                                 : 0.0;
                         return 0.25 * wave * wave * n.Next() + gull;  // the wash of the waves
                     })});
    clips.push_back({"ambience_park", Ambience(6.0, 43, 900.0, 1.0, [](double t, Noise&) {
                         double v = 0.0;
                         for (int k = 0; k < 3; ++k) {
                             const double u = std::fmod(t + 1.7 * k, 2.0);
                             if (u < 0.12) v += 0.12 * std::sin(2.0 * kPi * (3200.0 + 600.0 * k + 2500.0 * u) * u);
                         }
                         return v;
                     })});

    int failures = 0;
    for (const Clip& c : clips) {
        const std::string path = dir + "/" + c.name + ".wav";
        if (!WriteWav(path, c.samples)) {
            std::fprintf(stderr, "cannot write %s\n", path.c_str());
            ++failures;
        }
    }
    std::printf("%zu clips in %s\n", clips.size(), dir.c_str());
    return failures ? 1 : 0;
}
