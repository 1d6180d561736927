// Frame statistics for the automation ("print fps", "print frametime"), the developer overlay and
// --stats: frame times over the last second and over the whole run, draw calls, the 3D size.
#pragma once

#include <string>
#include <vector>

class FrameStats {
public:
    static FrameStats& Get();
    /// One finished frame: its working time and the whole interval since the last one (ms).
    void AddFrame(float workMs, float intervalMs, int drawCalls, int sceneWidth, int sceneHeight);
    void Clear();

    /// Median and 90th percentile of the working time of the recent frames (ms); 0 before any.
    float medianMs() const { return Percentile(recent_, 0.5f); }
    float p90Ms() const { return Percentile(recent_, 0.9f); }
    /// Frames a second over the recent intervals.
    float fps() const;
    int drawCalls() const { return drawCalls_; }
    int sceneWidth() const { return sceneW_; }
    int sceneHeight() const { return sceneH_; }
    long frames() const { return frames_; }
    /// "median 12.3 ms, p90 14.1 ms, 60.0 fps, 212 draw calls, 3D 1152x648"
    std::string Summary() const;
    /// Writes the whole run's figures as key = value lines; false with `error` set on failure.
    bool Write(const std::string& file, std::string& error) const;

private:
    static float Percentile(const std::vector<float>& v, float p);
    static constexpr size_t kRecent = 60;
    static constexpr size_t kRunLimit = 200000;  // about an hour at 60 frames a second
    std::vector<float> recent_, recentInterval_, run_;
    size_t next_ = 0;
    long frames_ = 0;
    int drawCalls_ = 0, sceneW_ = 0, sceneH_ = 0;
    double drawCallSum_ = 0;
    mutable std::vector<float> scratch_;
};
