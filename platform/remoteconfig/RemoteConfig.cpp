// Remote configuration: defaults, a worker-thread fetch of the stand-in server file, activation
// on the main thread.
#include "platform/remoteconfig/RemoteConfig.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/remoteconfig/JsonReader.h"

// The constructor is private, so callers reach the service through this function-local static.
// Registration sits here rather than in the constructor so the engine receives the address of a
// finished object; registered_ keeps later calls from adding the same module twice.
RemoteConfig& RemoteConfig::Get() {
    static RemoteConfig service;
    if (!service.registered_) {
        service.registered_ = true;
        Engine::Get().AddModule(&service);
    }
    return service;
}

RemoteConfig::RemoteConfig() = default;

RemoteConfig::~RemoteConfig() {
    // A std::thread destroyed while still joinable terminates the process, and each worker writes
    // through a raw pointer to its Job, so the threads must end before jobs_ is freed.
    for (auto& job : jobs_)
        if (job->worker.joinable()) job->worker.join();
}

// Reads one text both as integer and as floating point, once, so lookups need no parsing. "150"
// gives 150 and 150.0, "-2.7" gives -2 and -2.7, and "abc" sets neither flag.
RemoteConfig::Entry RemoteConfig::MakeEntry(std::string text) {
    Entry e;
    const char* begin = text.data();
    const char* end = text.data() + text.size();
    int64_t asLong = 0;
    auto [p, ec] = std::from_chars(begin, end, asLong);
    // from_chars stops at the first character it can't use, so p == end is what rejects "12abc". A
    // number beyond int64_t comes back with an error code and falls through to the floating-point
    // path.
    if (!text.empty() && ec == std::errc() && p == end) {
        e.hasLong = true;
        e.longValue = asLong;
    }
    double asDouble = 0.0;
    if (JsonReader::ParseNumber(text, asDouble)) {
        e.hasDouble = true;
        e.doubleValue = asDouble;
        // A fractional or exponent form reads as an integer by truncation toward zero.
        if (!e.hasLong && asDouble >= -9223372036854775808.0 && asDouble < 9223372036854775808.0) {
            e.hasLong = true;
            e.longValue = static_cast<int64_t>(std::trunc(asDouble));
        }
    } else if (e.hasLong) {
        e.hasDouble = true;  // an integer with leading zeros ("007") is no JSON number
        e.doubleValue = static_cast<double>(e.longValue);
    }
    // The move comes last because begin, end and ParseNumber all read from text.
    e.text = std::move(text);
    return e;
}

void RemoteConfig::SetDefault(std::string_view key, int64_t value) {
    Entry e = MakeEntry(std::to_string(value));
    // The transparent comparator lets find() take a string_view, so replacing a default builds no
    // key string.
    auto it = defaults_.find(key);
    if (it != defaults_.end()) it->second = std::move(e);
    else defaults_.emplace(std::string(key), std::move(e));
}

bool RemoteConfig::HasDefault(std::string_view key) const { return defaults_.find(key) != defaults_.end(); }

// The default is laid down first and the remote entry then overwrites what it can. With default
// 100 and remote text "abc", the result has source Remote and text "abc", but longValue stays 100.
// With remote "1e30" only doubleValue changes, since the number doesn't fit an int64_t.
RemoteConfigValue RemoteConfig::GetValue(std::string_view key) const {
    RemoteConfigValue v;
    auto def = defaults_.find(key);
    if (def != defaults_.end()) {
        v.source = RemoteConfigValue::Source::Default;
        v.longValue = def->second.longValue;
        v.doubleValue = def->second.doubleValue;
        v.text = def->second.text;
    }
    auto rem = remote_.find(key);
    if (rem != remote_.end()) {
        v.source = RemoteConfigValue::Source::Remote;
        v.text = rem->second.text;
        // A remote text that is no number reads as the default (0 without one).
        if (rem->second.hasLong) v.longValue = rem->second.longValue;
        if (rem->second.hasDouble) v.doubleValue = rem->second.doubleValue;
    }
    return v;
}

std::vector<std::pair<std::string, std::string>> RemoteConfig::AllValues() const {
    // An ordered map merges both sets and sorts them by key; remote texts are written second so
    // that they replace the defaults.
    std::map<std::string, std::string> all;
    for (const auto& [k, e] : defaults_) all[k] = e.text;
    for (const auto& [k, e] : remote_) all[k] = e.text;
    return {all.begin(), all.end()};
}

std::string RemoteConfig::SourcePath() {
    std::string option = Application::GetOption("remote-config");
    if (!option.empty()) return option;
    return Application::persistentDataPath() + "/remote_config.json";
}

bool RemoteConfig::ParseConfig(std::string_view json, const std::string& fileLabel,
                               std::vector<std::pair<std::string, std::string>>& values, std::string& error) {
    values.clear();
    JsonValue root;
    std::string why;
    if (!JsonReader::Parse(json, root, why)) {
        error = fileLabel + ": " + why;
        return false;
    }
    if (root.kind != JsonValue::Kind::Object) {
        error = fileLabel + ": the file must hold one JSON object of key/value pairs, not " +
                std::string(root.kind == JsonValue::Kind::Array ? "an " : "a ") + JsonValue::KindName(root.kind);
        return false;
    }
    for (const auto& [key, value] : root.members) {
        if (key.empty()) {
            error = fileLabel + ": a key must not be empty";
            return false;
        }
        switch (value.kind) {
            // The reader keeps a number's text as written, so 1.50 arrives here as "1.50" and is
            // interpreted later by MakeEntry.
            case JsonValue::Kind::Number:
            case JsonValue::Kind::String: values.emplace_back(key, value.text); break;
            case JsonValue::Kind::Bool: values.emplace_back(key, value.boolean ? "true" : "false"); break;
            default:
                error = fileLabel + ": key \"" + key + "\": a value must be a number, a string or a boolean, not " +
                        (value.kind == JsonValue::Kind::Array || value.kind == JsonValue::Kind::Object ? "an " : "") +
                        JsonValue::KindName(value.kind);
                values.clear();
                return false;
        }
    }
    return true;
}

void RemoteConfig::RunJob(Job* job) {
    // Worker thread: touches only its own job until `done` is published.
    std::ifstream in(job->path, std::ios::binary);
    if (!in) {
        std::error_code ec;
        // The error_code overload reports trouble through ec instead of throwing; an exception
        // leaving a thread function would terminate the process.
        job->missing = !std::filesystem::exists(job->path, ec);
        job->error = job->path + (job->missing ? ": no such file" : ": cannot open the remote configuration file");
    } else {
        std::ostringstream text;
        text << in.rdbuf();
        if (in.bad()) job->error = job->path + ": read error";
        else job->ok = ParseConfig(text.str(), job->path, job->values, job->error);
    }
    // The release store pairs with the acquire load in Poll: once the main thread sees true, it
    // also sees the values, error and flags written above.
    job->done.store(true, std::memory_order_release);
}

void RemoteConfig::FetchAndActivate(FetchCallback done) {
    auto job = std::make_unique<Job>();
    job->path = SourcePath();
    job->named = !Application::GetOption("remote-config").empty();
    job->callback = std::move(done);
    job->startPoll = polls_;
    // The worker keeps this raw pointer. Each Job has its own heap allocation, so it stays put
    // while jobs_ grows or the owning pointer moves to another vector. Its input fields must be
    // filled in before the thread starts.
    Job* raw = job.get();
    job->worker = std::thread(&RemoteConfig::RunJob, raw);
    jobs_.push_back(std::move(job));
}

void RemoteConfig::Deliver(Job& job) {
    RemoteConfigFetchResult result;
    result.ok = job.ok;
    if (job.ok) {
        std::map<std::string, Entry, std::less<>> fresh;
        for (auto& [key, text] : job.values) fresh[key] = MakeEntry(std::move(text));
        // Both maps are sorted by key, so equal sizes allow a comparison in step. Texts are
        // compared, not numbers: "5" and "5.0" count as a change.
        bool same = fresh.size() == remote_.size();
        if (same) {
            for (auto a = fresh.begin(), b = remote_.begin(); a != fresh.end(); ++a, ++b)
                if (a->first != b->first || a->second.text != b->second.text) { same = false; break; }
        }
        // The swap happens before the callback runs, so the callback already reads the new values.
        // A failed fetch leaves remote_ untouched.
        remote_ = std::move(fresh);
        result.activated = !same;
    } else {
        result.error = job.error;
        // Without a server file in the data directory the defaults simply stay: say so quietly.
        if (job.missing && !job.named) Log::Info("Remote config: " + job.error + "; keeping the values in force");
        else Log::Warning("Remote config fetch failed, keeping the values in force: " + job.error);
    }
    if (job.callback) job.callback(result);
}

void RemoteConfig::Poll() {
    ++polls_;
    if (jobs_.empty()) return;
    const bool settle = Application::isHeadless();
    // Take the finished jobs out first: a callback may start another fetch.
    std::vector<std::unique_ptr<Job>> finished;
    for (size_t i = 0; i < jobs_.size();) {
        Job& job = *jobs_[i];
        // A headless run doesn't wait for done: a fetch started when polls_ was 7 is ready at poll
        // 8, and join() then blocks until the worker ends.
        bool ready = job.done.load(std::memory_order_acquire) || (settle && polls_ > job.startPoll);
        if (ready) {
            job.worker.join();
            finished.push_back(std::move(jobs_[i]));
            // Erasing shifts the next job into slot i, so i isn't advanced here. The order of
            // starting is kept, and jobs finished in the same poll are delivered in that order.
            jobs_.erase(jobs_.begin() + static_cast<std::ptrdiff_t>(i));
        } else {
            ++i;
        }
    }
    for (auto& job : finished) Deliver(*job);
}

void RemoteConfig::Clear() {
    // Waits for running workers, then drops their jobs without calling the callbacks. The engine
    // registration and the poll counter survive, so the service goes on working after a reset.
    for (auto& job : jobs_)
        if (job->worker.joinable()) job->worker.join();
    jobs_.clear();
    defaults_.clear();
    remote_.clear();
}
