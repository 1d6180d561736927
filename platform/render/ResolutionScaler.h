// Holds the frame time on a weak device by drawing the 3D view at a smaller share of the window
// (the UI stays at full size): the share falls as soon as frames run long and climbs back slowly
// once there is room, within limits the player sets.
#pragma once

#include <array>

class ResolutionScaler {
public:
    /// Frame time to hold (milliseconds) and the share of the window's size allowed (0.25..1).
    void Configure(float targetMs, float minScale, float maxScale);
    /// One frame's working time (milliseconds, without the frame limiter's sleep). `paced`:
    /// the display's vsync paces the frames, so a frame never reads shorter than the target
    /// and room to grow can only be found by trying.
    /// Returns true when scale() changed.
    bool AddFrame(float workMs, bool paced);
    float scale() const { return scale_; }
    float minScale() const { return min_; }
    float maxScale() const { return max_; }
    float targetMs() const { return target_; }
    void Reset();

private:
    static constexpr int kWindow = 20;        // frames judged together (a third of a second at 60)
    static constexpr float kStep = 0.05f;     // smallest change of the share
    std::array<float, kWindow> frames_{};
    int count_ = 0;
    int roomyWindows_ = 0;                    // windows in a row that had room to grow
    float target_ = 1000.0f / 60.0f;
    float min_ = 0.5f, max_ = 1.0f, scale_ = 1.0f;
};
