// A private generated-content directory for a test: everything the content tools wrote (the
// city, models, ...) is linked in, and the test adds or replaces prefabs of its own on top, such
// as a small mission. The previous generated root comes back when the overlay goes.
#pragma once

#include <string>

class GeneratedOverlay {
public:
    /// Builds the overlay in `dir` (created) over the current generated root and switches to it.
    explicit GeneratedOverlay(const std::string& dir);
    ~GeneratedOverlay();
    GeneratedOverlay(const GeneratedOverlay&) = delete;
    GeneratedOverlay& operator=(const GeneratedOverlay&) = delete;

    /// Writes `xml` as the resource `resourcePath` ("Prefabs/Missions/Mission_001"), hiding any
    /// generated file of that name.
    void Write(const std::string& resourcePath, const std::string& xml) const;

private:
    std::string dir_, previous_;
};
