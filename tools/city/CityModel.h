// What the city tool knows about the city between its stages: the parsed layout, the street
// network with its lanes, the road graph, traffic loops, spots and named points.
#pragma once

#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace city {

constexpr float kCell = 15.0f;        // metres per layout character
constexpr float kHalfCity = 630.0f;   // the city spans [-630, 630] in x and z
constexpr float kLane = 5.0f;         // lane width of a two-lane street
constexpr float kNarrowLane = 3.5f;   // lane width of Old Town's narrow streets
constexpr float kSidewalk = 3.0f;
constexpr float kKerb = 0.15f;        // sidewalk height above the road
constexpr float kJunction = 9.0f;     // lanes stop this far from a junction's centre: room for a
                                      // right turn of 6.5 m radius from a 5 m lane

enum District { Depot, MarketSquare, OldTown, Harbour, Station, Industrial, Park, Recycling, kDistrictCount };
const char* DistrictName(int d);

/// One cell of the layout map.
struct Cell {
    char ch = ' ';
    int district = -1;   // -1 for street cells
    int block = -1;      // connected area of non-street cells
};

struct Layout {
    int width = 0, height = 0;
    std::vector<Cell> cells;   // row-major, row 0 is the north edge (+z)
    std::string file;

    const Cell& at(int r, int c) const { return cells[static_cast<size_t>(r * width + c)]; }
    Cell& at(int r, int c) { return cells[static_cast<size_t>(r * width + c)]; }
    bool inside(int r, int c) const { return r >= 0 && c >= 0 && r < height && c < width; }
    /// World centre of a cell (y = 0).
    static glm::vec3 CellCentre(int r, int c) {
        return {-kHalfCity + (static_cast<float>(c) + 0.5f) * kCell, 0.0f,
                kHalfCity - (static_cast<float>(r) + 0.5f) * kCell};
    }
};

bool IsStreetChar(char ch);
bool IsHorizontalStreet(char ch);   // '-' or '=' (and the junction '+')
bool IsVerticalStreet(char ch);     // '|' or '!' (and '+')
bool IsWater(char ch);              // 'w' harbour basin, 'o' park pond

/// A straight street between two junctions.
struct Street {
    int a = -1, b = -1;          // junctions; a is west (horizontal) or north (vertical) of b
    bool horizontal = true;
    bool narrow = false;
    int row0 = 0, col0 = 0, row1 = 0, col1 = 0;   // cells of the two junctions
    float halfWidth() const { return narrow ? kNarrowLane : kLane; }
    float laneOffset() const { return halfWidth() * 0.5f; }
    int lane[2] = {-1, -1};      // lane 0 runs a→b, lane 1 b→a
    int district = -1;           // most cells along it
    int side[2] = {-1, -1};      // district on the right of lane 0 and of lane 1
    char sideChar[2] = {' ', ' '};
};

struct Junction {
    int row = 0, col = 0;
    glm::vec3 centre{0.0f};
    int arm[4] = {-1, -1, -1, -1};   // streets to the north, east, south, west
};

/// A one-way lane of a street with its graph nodes in driving order.
struct Lane {
    int street = -1;
    int dir = 0;                 // 0: a→b, 1: b→a
    glm::vec3 start{0.0f}, end{0.0f}, heading{0.0f};
    int fromJunction = -1, toJunction = -1;
    int armAtEnd = -1;           // arm index of the street at toJunction
    std::vector<int> nodes;
};

struct GraphNode {
    glm::vec3 p{0.0f};
    int district = 0;
};

struct Network {
    std::vector<Junction> junctions;
    std::vector<Street> streets;
    std::vector<Lane> lanes;
    std::vector<GraphNode> nodes;
    std::vector<std::pair<int, int>> links;
};

struct TrafficLoop {
    std::string name;
    int district = 0;
    float length = 0.0f;
    std::vector<glm::vec3> points;
};

struct Spot {
    glm::vec3 p{0.0f};
    int district = 0;
    std::string place;   // kerb, plaza, yard
};

struct NamedPoint {
    std::string name;
    glm::vec3 p{0.0f};
    float yaw = 0.0f;    // degrees; +z turned toward +x
    std::string kind;    // Start, Water, Trash
};

struct City {
    Layout layout;
    Network net;
    std::vector<TrafficLoop> loops;
    std::vector<Spot> garbage;
    std::vector<Spot> piles;
    std::vector<NamedPoint> points;
};

/// Reads the layout; false with `error` as "FILE:LINE:COL: problem".
bool ReadLayout(const std::string& path, Layout& out, std::string& error);
/// Finds junctions and streets, builds lanes and the road graph; false on a broken street.
bool BuildNetwork(const Layout& layout, Network& net, std::string& error);
/// True when every node reaches every other along the links.
bool StronglyConnected(const Network& net);
/// Right-turn loops around blocks and groups of blocks.
bool BuildTrafficLoops(const Layout& layout, const Network& net, std::vector<TrafficLoop>& out, std::string& error);
/// Garbage and pile spots along the kerbs, plazas and yards; the named points.
bool PlaceSpotsAndPoints(City& city, std::string& error);

/// Points of the path from a lane's end through a junction to another lane's start: a straight
/// piece, a circular arc tangent to both lanes and another straight piece.
void TurnCurve(const glm::vec3& from, const glm::vec3& fromDir, const glm::vec3& to, const glm::vec3& toDir,
               float stepDegrees, std::vector<glm::vec3>& out);

std::string WriteRoadGraph(const City& city);
std::string WriteSpots(const City& city);
std::string WriteTrafficPaths(const City& city);
std::string WriteCityPrefab(const City& city);

}  // namespace city
