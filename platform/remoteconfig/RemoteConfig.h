// The remote-configuration service: registered defaults, and an asynchronous fetch-and-activate
// that reads a JSON file standing in for the server. The file is read and parsed on a worker
// thread; activation and the completion callback happen on the main thread, in the frame's
// module pass, so lookups need no lock.
//
// The file is one JSON object of key -> value, where a value is a number, a string or a boolean:
//   { "interstitial_freq": 0, "sweeper_trash_multiply": 150, "rewarded_amount": "5000" }
// A successful fetch replaces every remote value at once; keys the file does not name fall back
// to their defaults.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "platform/engine/Engine.h"

/// One looked-up value, readable as integer, floating point or text.
struct RemoteConfigValue {
    enum class Source { Static, Default, Remote };

    Source source = Source::Static;  // Static: the key has neither a remote value nor a default
    int64_t longValue = 0;           // the value as an integer; the default when it is no number
    double doubleValue = 0.0;        // the value as floating point; the default when it is no number
    std::string text;                // the value as written ("" for Static)

    int64_t AsLong() const { return longValue; }
    double AsDouble() const { return doubleValue; }
    const std::string& AsString() const { return text; }
};

/// Outcome of one fetch-and-activate.
struct RemoteConfigFetchResult {
    bool ok = false;         // the file was read and its values are active
    bool activated = false;  // the activation changed the values in force (false: same as before)
    std::string error;       // why the fetch failed, naming the file
};

class RemoteConfig : public EngineModule {
public:
    using FetchCallback = std::function<void(const RemoteConfigFetchResult&)>;

    /// The process-wide service (registers itself as an engine module on first use).
    static RemoteConfig& Get();
    ~RemoteConfig() override;

    /// Registers (or replaces) the default of a key.
    void SetDefault(std::string_view key, int64_t value);
    bool HasDefault(std::string_view key) const;
    /// The activated remote value of the key, else its default, else 0 / "".
    RemoteConfigValue GetValue(std::string_view key) const;
    /// Every key the service holds (defaults and remote values), sorted, with its value text.
    std::vector<std::pair<std::string, std::string>> AllValues() const;

    /// Starts a fetch-and-activate of SourcePath() and returns at once. `done` runs later on the
    /// main thread, also when the fetch fails. Fetches may overlap; each completes on its own.
    void FetchAndActivate(FetchCallback done);
    /// The file a fetch reads: the "remote-config" option, else "remote_config.json" in the
    /// data directory.
    static std::string SourcePath();
    /// Fetches started and not yet delivered.
    size_t PendingFetches() const { return jobs_.size(); }

    /// Activates finished fetches and runs their callbacks; called once a frame by the engine.
    /// In headless runs a fetch always completes at the first poll after it started, so runs
    /// are repeatable; with a window it completes whenever the worker is done.
    void Poll();
    /// Forgets defaults, remote values and unfinished fetches (engine reset, tests).
    void Clear();

    /// Reads and checks a configuration file's text; `values` gets key -> value text in file
    /// order. On failure `error` is "<fileLabel>: <where>: <problem>".
    static bool ParseConfig(std::string_view json, const std::string& fileLabel,
                            std::vector<std::pair<std::string, std::string>>& values, std::string& error);

    void OnDraw() override { Poll(); }
    void OnReset() override { Clear(); }

private:
    RemoteConfig();

    struct Entry {
        std::string text;
        bool hasLong = false, hasDouble = false;
        int64_t longValue = 0;
        double doubleValue = 0.0;
    };
    struct Job {
        std::thread worker;
        std::atomic<bool> done{false};
        std::string path;
        bool named = false;    // the path came from the "remote-config" option
        bool missing = false;  // the file does not exist
        bool ok = false;
        std::string error;
        std::vector<std::pair<std::string, std::string>> values;
        FetchCallback callback;
        uint64_t startPoll = 0;
    };

    static Entry MakeEntry(std::string text);
    static void RunJob(Job* job);
    void Deliver(Job& job);

    std::map<std::string, Entry, std::less<>> defaults_;
    std::map<std::string, Entry, std::less<>> remote_;
    std::vector<std::unique_ptr<Job>> jobs_;
    uint64_t polls_ = 0;
    bool registered_ = false;
};
