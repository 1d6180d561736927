/*
 * Collects the timing of each finished frame in one shared object and turns it into medians,
 * percentiles and rates. AddFrame feeds two short rings for the recent figures and one long list
 * for the run. Summary and Write read them back through Percentile, which works in a scratch
 * buffer shared by those calls.
 */
#include "platform/render/FrameStats.h"

#include <algorithm>
#include <cstdio>

#include "platform/engine/StoredSettings.h"

FrameStats& FrameStats::Get() {
    static FrameStats stats;
    return stats;
}

void FrameStats::Clear() { *this = FrameStats(); }

void FrameStats::AddFrame(float workMs, float intervalMs, int drawCalls, int sceneWidth, int sceneHeight) {
    // Room for the whole run at once: a steady frame allocates nothing.
    if (run_.capacity() == 0) {
        run_.reserve(kRunLimit);
        recent_.reserve(kRecent);
        recentInterval_.reserve(kRecent);
        scratch_.reserve(kRunLimit);
    }
    if (recent_.size() < kRecent) {
        recent_.push_back(workMs);
        recentInterval_.push_back(intervalMs);
    } else {
        // Once 60 frames are held the oldest is overwritten: frame 61 lands in slot 0 and next_
        // moves to 1. Both rings share next_, so they must grow together.
        recent_[next_] = workMs;
        recentInterval_[next_] = intervalMs;
        next_ = (next_ + 1) % kRecent;
    }
    // Past kRunLimit the run's percentiles keep describing the first 200000 frames, while frames_
    // and drawCallSum_ go on counting.
    if (run_.size() < kRunLimit) run_.push_back(workMs);
    ++frames_;
    drawCalls_ = drawCalls;
    drawCallSum_ += drawCalls;
    sceneW_ = sceneWidth;
    sceneH_ = sceneHeight;
}

float FrameStats::Percentile(const std::vector<float>& v, float p) {
    if (v.empty()) return 0.0f;
    std::vector<float>& s = Get().scratch_;
    // Works on a copy, since nth_element reorders and the rings need their slots kept. With 60
    // values and p = 0.5, k is 30.
    s.assign(v.begin(), v.end());
    size_t k = std::min(s.size() - 1, static_cast<size_t>(p * static_cast<float>(s.size())));
    std::nth_element(s.begin(), s.begin() + static_cast<std::ptrdiff_t>(k), s.end());
    return s[k];
}

float FrameStats::fps() const {
    float sum = 0.0f;
    for (float ms : recentInterval_) sum += ms;
    // Sixty intervals of 20 ms sum to 1200, giving 50 fps.
    return sum > 0.0f ? 1000.0f * static_cast<float>(recentInterval_.size()) / sum : 0.0f;
}

std::string FrameStats::Summary() const {
    char line[160];
    std::snprintf(line, sizeof line, "median %.1f ms, p90 %.1f ms, %.1f fps, %d draw calls, 3D %dx%d", medianMs(), p90Ms(),
                  fps(), drawCalls_, sceneW_, sceneH_);
    return line;
}

bool FrameStats::Write(const std::string& file, std::string& error) const {
    char text[512];
    std::snprintf(text, sizeof text,
                  "frames = %ld\nmedian_ms = %.2f\np90_ms = %.2f\nrecent_median_ms = %.2f\nrecent_p90_ms = %.2f\n"
                  "fps = %.1f\ndraw_calls = %d\nmean_draw_calls = %.1f\nscene_width = %d\nscene_height = %d\n",
                  frames_, Percentile(run_, 0.5f), Percentile(run_, 0.9f), medianMs(), p90Ms(), fps(), drawCalls_,
                  frames_ > 0 ? drawCallSum_ / static_cast<double>(frames_) : 0.0, sceneW_, sceneH_);
    std::string body = text;
    return WriteFileAtomic(file, body.data(), body.size(), &error);
}
