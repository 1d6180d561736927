// Pieces the city prefab is built from: rectangles in metres, cell runs, one-line boxes.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

#include "tools/city/CityModel.h"
#include "tools/city/XmlText.h"

namespace city {

struct Rect {
    float x0, x1, z0, z1;   // world, x0 < x1, z0 < z1
    float w() const { return x1 - x0; }
    float d() const { return z1 - z0; }
    glm::vec3 centre(float y) const { return {(x0 + x1) * 0.5f, y, (z0 + z1) * 0.5f}; }
};

struct Out {
    std::string s;
    int indent = 2;
    void Line(const std::string& l) { s.append(static_cast<size_t>(indent), ' '); s += l; s += '\n'; }
    void Open(const std::string& name, const std::string& extra = "") { Line("<GameObject name=\"" + name + "\"" + extra + ">"); indent += 2; }
    void Close() { indent -= 2; Line("</GameObject>"); }
};

inline std::string Material(const std::string& color, const std::string& extra = "") {
    return "<MeshRenderer><material color=\"" + color + "\"" + extra + "/></MeshRenderer>";
}
inline std::string Tiling(float u, float v) { return " tiling=\"" + F(std::max(u, 0.05f)) + " " + F(std::max(v, 0.05f)) + "\""; }

// A box filling `r` from y0 to y1, as one object line.
inline void Box(Out& o, const std::string& name, const std::string& layer, const Rect& r, float y0, float y1,
         const std::string& material, bool collider) {
    std::string line = "<GameObject name=\"" + name + "\"" + (layer.empty() ? "" : " layer=\"" + layer + "\"") +
                       "><Transform position=\"" + V(r.centre((y0 + y1) * 0.5f)) + "\" scale=\"" + F(r.w()) + " " +
                       F(y1 - y0) + " " + F(r.d()) + "\"/>" + (collider ? "<BoxCollider/>" : "") + material + "</GameObject>";
    o.Line(line);
}

// ---- cells to metres ----------------------------------------------------------------------

// Half width of the street in a neighbouring street cell, seen across `horizontalNeighbour`
// (true: the neighbour lies east or west, so its north-south street counts).
inline float KerbHalfWidth(const Layout& l, const Network& net, int r, int c, bool eastWest) {
    const char ch = l.at(r, c).ch;
    if (ch == '|' || ch == '-') return kLane;
    if (ch == '!' || ch == '=') return kNarrowLane;
    for (const Junction& j : net.junctions)
        if (j.row == r && j.col == c) {
            float h = 0.0f;
            const int first = eastWest ? 0 : 1;   // north and south arms, or east and west
            for (int arm : {first, first + 2})
                if (j.arm[arm] >= 0) h = std::max(h, net.streets[static_cast<size_t>(j.arm[arm])].halfWidth());
            return h > 0.0f ? h : kLane;
        }
    return kLane;
}

inline bool IsStreetAt(const Layout& l, int r, int c) { return l.inside(r, c) && IsStreetChar(l.at(r, c).ch); }

// The ground a cell covers, reaching to the kerb line where a street is next to it.
inline Rect CellRect(const Layout& l, const Network& net, int r, int c) {
    const glm::vec3 m = Layout::CellCentre(r, c);
    const float h = kCell * 0.5f;
    Rect rc{m.x - h, m.x + h, m.z - h, m.z + h};
    if (IsStreetAt(l, r, c - 1)) rc.x0 = m.x - kCell + KerbHalfWidth(l, net, r, c - 1, true);
    if (IsStreetAt(l, r, c + 1)) rc.x1 = m.x + kCell - KerbHalfWidth(l, net, r, c + 1, true);
    if (IsStreetAt(l, r - 1, c)) rc.z1 = m.z + kCell - KerbHalfWidth(l, net, r - 1, c, false);
    if (IsStreetAt(l, r + 1, c)) rc.z0 = m.z - kCell + KerbHalfWidth(l, net, r + 1, c, false);
    return rc;
}

// Rectangles of equal cells: runs along each row, stacked where the next row has the same run.
struct CellRun { int r0, r1, c0, c1; char ch; };
template <class Pred>
std::vector<CellRun> Runs(const Layout& l, Pred same) {
    std::vector<CellRun> done, open;
    for (int r = 0; r < l.height; ++r) {
        std::vector<CellRun> row;
        for (int c = 0; c < l.width;) {
            const char ch = l.at(r, c).ch;
            if (!same(r, c, ch)) { ++c; continue; }
            int e = c;
            while (e + 1 < l.width && l.at(r, e + 1).ch == ch && same(r, e + 1, ch) && l.at(r, e + 1).block == l.at(r, c).block) ++e;
            row.push_back({r, r, c, e, ch});
            c = e + 1;
        }
        std::vector<CellRun> next;
        for (CellRun& run : row) {
            auto it = std::find_if(open.begin(), open.end(), [&](const CellRun& o) {
                return o.c0 == run.c0 && o.c1 == run.c1 && o.ch == run.ch && o.r1 == r - 1 &&
                       l.at(o.r0, o.c0).block == l.at(r, run.c0).block;
            });
            if (it != open.end()) { it->r1 = r; next.push_back(*it); open.erase(it); }
            else next.push_back(run);
        }
        for (CellRun& o : open) done.push_back(o);
        open = std::move(next);
    }
    for (CellRun& o : open) done.push_back(o);
    return done;
}

inline Rect RunRect(const Layout& l, const Network& net, const CellRun& run) {
    const Rect a = CellRect(l, net, run.r1, run.c0);   // south-west cell
    const Rect b = CellRect(l, net, run.r0, run.c1);   // north-east cell
    return {a.x0, b.x1, a.z0, b.z1};
}

inline bool IsBuildingChar(char ch) { return std::isupper(static_cast<unsigned char>(ch)) && ch != 'L'; }

/// Any procedural shape with its size in the scale; `rotation` in Euler degrees. Solid shapes
/// stand on "WallLayer" with a box collider around them.
inline void Shape(Out& o, const std::string& name, const char* mesh, const glm::vec3& centre, const glm::vec3& size,
                  const glm::vec3& rotation, const std::string& color, bool solid, const std::string& materialExtra = "",
                  int segments = 0) {
    o.Line("<GameObject name=\"" + name + "\"" + (solid ? " layer=\"WallLayer\"" : "") + "><Transform position=\"" +
           V(centre) + "\"" + (rotation != glm::vec3(0.0f) ? " rotation=\"" + V(rotation) + "\"" : "") + " scale=\"" +
           V(size) + "\"/>" + (solid ? "<BoxCollider/>" : "") + "<MeshRenderer mesh=\"" + mesh + "\"" +
           (segments > 0 ? " segments=\"" + std::to_string(segments) + "\"" : "") + "><material color=\"" + color + "\"" +
           materialExtra + "/></MeshRenderer></GameObject>");
}

void Landmarks(Out& o, const City& city);

}  // namespace city
