// Reading the hand-drawn layout: one character a cell, rows from north to south.
#include <fstream>
#include <sstream>

#include "tools/city/CityModel.h"

namespace city {

// Turns the drawn map into a checked grid in which each cell knows its letter, district and block.
// ReadLayout collects the rows, checks their shape and size, gives each cell that is not a street
// a district through DistrictOf, and calls FloodBlocks last, because the fill relies on the
// districts. Street cells keep the negative default district, which is what separates blocks. The
// name table must follow the order of the district numbers.
const char* DistrictName(int d) {
    static const char* names[] = {"Depot", "MarketSquare", "OldTown", "Harbour", "Station", "Industrial", "Park", "Recycling"};
    return d >= 0 && d < kDistrictCount ? names[d] : "";
}

// A junction '+' counts as both horizontal and vertical.
bool IsHorizontalStreet(char ch) { return ch == '-' || ch == '=' || ch == '+'; }
bool IsVerticalStreet(char ch) { return ch == '|' || ch == '!' || ch == '+'; }
bool IsStreetChar(char ch) { return ch == '-' || ch == '=' || ch == '|' || ch == '!' || ch == '+'; }
bool IsWater(char ch) { return ch == 'w' || ch == 'o'; }

namespace {

int DistrictOf(char ch) {
    switch (ch) {
        case 'D': case 'd': return Depot;
        case 'M': case 'm': return MarketSquare;
        case 'T': case 't': return OldTown;
        case 'H': case 'h': case 'w': return Harbour;
        case 'S': case 's': case 'L': return Station;
        case 'I': case 'i': return Industrial;
        case 'p': case 'o': return Park;
        case 'R': case 'r': return Recycling;
        // Negative, so ReadLayout reports the letter as unknown.
        default: return -2;
    }
}

// Numbers areas joined by their sides, not corners. Only cells without a district stop the fill,
// so two districts, or land and water, that touch without a street between them share one block.
void FloodBlocks(Layout& l) {
    int next = 0;
    std::vector<std::pair<int, int>> stack;
    for (int r = 0; r < l.height; ++r)
        for (int c = 0; c < l.width; ++c) {
            if (l.at(r, c).district < 0 || l.at(r, c).block >= 0) continue;
            stack.push_back({r, c});
            l.at(r, c).block = next;
            while (!stack.empty()) {
                auto [y, x] = stack.back();
                stack.pop_back();
                const int dy[] = {-1, 1, 0, 0}, dx[] = {0, 0, -1, 1};
                for (int k = 0; k < 4; ++k) {
                    int ny = y + dy[k], nx = x + dx[k];
                    if (!l.inside(ny, nx)) continue;
                    Cell& n = l.at(ny, nx);
                    if (n.district < 0 || n.block >= 0) continue;
                    // Marked when pushed, not when popped, so no cell enters the stack twice.
                    n.block = next;
                    stack.push_back({ny, nx});
                }
            }
            ++next;
        }
}

}  // namespace

// On failure error holds the message and out may be partly filled, so callers must not use it.
bool ReadLayout(const std::string& path, Layout& out, std::string& error) {
    std::ifstream in(path);
    if (!in) {
        error = path + ": cannot open the layout";
        return false;
    }
    out = Layout{};
    out.file = path;
    std::string line;
    int lineNo = 0;
    std::vector<std::string> rows;
    std::vector<int> rowLines;
    while (std::getline(in, line)) {
        // Counts skipped lines too, so messages give the line in the file.
        ++lineNo;
        // Drops the carriage return of Windows line ends, which would otherwise count as a cell.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (!rows.empty() && line.size() != rows[0].size()) {
            error = path + ":" + std::to_string(lineNo) + ": row is " + std::to_string(line.size()) +
                    " characters wide, the first row " + std::to_string(rows[0].size());
            return false;
        }
        rows.push_back(line);
        rowLines.push_back(lineNo);
    }
    if (rows.empty()) {
        error = path + ": the layout has no rows";
        return false;
    }
    out.width = static_cast<int>(rows[0].size());
    out.height = static_cast<int>(rows.size());
    // The map must fill the world exactly, since the scenery sets the city wall at kHalfCity.
    if (static_cast<float>(out.width) * kCell != 2.0f * kHalfCity || static_cast<float>(out.height) * kCell != 2.0f * kHalfCity) {
        error = path + ": the layout must be " + std::to_string(static_cast<int>(2.0f * kHalfCity / kCell)) +
                " cells square (" + std::to_string(static_cast<int>(kCell)) + " m a cell); it is " +
                std::to_string(out.width) + " x " + std::to_string(out.height);
        return false;
    }
    out.cells.resize(static_cast<size_t>(out.width * out.height));
    for (int r = 0; r < out.height; ++r)
        for (int c = 0; c < out.width; ++c) {
            char ch = rows[static_cast<size_t>(r)][static_cast<size_t>(c)];
            Cell& cell = out.at(r, c);
            cell.ch = ch;
            if (IsStreetChar(ch)) continue;
            cell.district = DistrictOf(ch);
            if (cell.district < 0) {
                std::ostringstream m;
                m << path << ":" << rowLines[static_cast<size_t>(r)] << ":" << (c + 1) << ": unknown cell '" << ch << "'";
                error = m.str();
                return false;
            }
        }
    FloodBlocks(out);
    return true;
}

}  // namespace city
