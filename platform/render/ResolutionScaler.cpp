#include "platform/render/ResolutionScaler.h"

#include <algorithm>
#include <cmath>

namespace {
// A share moves in whole steps, so the 3D targets are rebuilt only when the size really changes.
float Quantize(float s, float step) { return std::round(s / step) * step; }
}  // namespace

void ResolutionScaler::Configure(float targetMs, float minScale, float maxScale) {
    target_ = std::max(1.0f, targetMs);
    min_ = std::clamp(std::min(minScale, maxScale), 0.25f, 1.0f);
    max_ = std::clamp(std::max(minScale, maxScale), 0.25f, 1.0f);
    scale_ = std::clamp(scale_, min_, max_);
    count_ = 0;
    roomyWindows_ = 0;
}

void ResolutionScaler::Reset() {
    scale_ = max_;
    count_ = 0;
    roomyWindows_ = 0;
}

bool ResolutionScaler::AddFrame(float workMs, bool paced) {
    if (!(workMs >= 0.0f) || !std::isfinite(workMs)) return false;
    frames_[static_cast<size_t>(count_++)] = workMs;
    if (count_ < kWindow) return false;
    count_ = 0;
    std::array<float, kWindow> sorted = frames_;
    std::nth_element(sorted.begin(), sorted.begin() + kWindow / 2, sorted.end());
    float median = sorted[kWindow / 2];
    float old = scale_;
    if (median > target_ * 1.05f) {
        // The 3D pass costs about its pixel count, the square of the share; the UI and the rest of
        // the frame do not shrink with it, so aim a little under the target.
        float wanted = scale_ * std::sqrt(target_ * 0.9f / median);
        scale_ = std::max(min_, std::min(scale_ - kStep, Quantize(wanted, kStep)));
        roomyWindows_ = 0;
    } else {
        // Room to grow: clearly under the target, or (paced by the display) at it for a while.
        bool roomy = paced ? median <= target_ * 1.05f : median < target_ * 0.75f;
        roomyWindows_ = roomy ? roomyWindows_ + 1 : 0;
        int needed = paced ? 15 : 3;  // five seconds at the display's pace; one second when measurable
        if (roomyWindows_ >= needed && scale_ < max_) {
            scale_ = std::min(max_, Quantize(scale_ + kStep, kStep));
            roomyWindows_ = 0;
        }
    }
    scale_ = std::clamp(scale_, min_, max_);
    return scale_ != old;
}
