/*
 * Turns simple convex shapes into flat-shaded triangle meshes and serialises them as binary glTF.
 * The shape methods compute corner points and hand them on, directly or through Hull8, to Poly,
 * which is where vertices, normals and indices are stored. Poly writes into the most recently
 * begun node, under the material index it is given, so materials come from M and nodes from Begin
 * before the shapes that use them. WriteGlb finally walks the gathered materials and nodes,
 * mirrors them into glTF's frame and leaves the builder unchanged.
 */
#include "tools/ModelToolMesh.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <sstream>

#include <tiny_gltf.h>

namespace modeltool {

namespace {
constexpr float kPi = 3.14159265358979f;

// Any two axes perpendicular to `d`.
void Basis(glm::vec3 d, glm::vec3& u, glm::vec3& v) {
    // The reference axis must not be parallel to `d`, or the cross product is zero and normalising
    // it gives NaN. Directions close to vertical therefore use x. `d` must be unit length for `v`
    // to be so.
    glm::vec3 ref = std::abs(d.y) < 0.9f ? glm::vec3(0, 1, 0) : glm::vec3(1, 0, 0);
    u = glm::normalize(glm::cross(ref, d));
    v = glm::cross(d, u);
}
}  // namespace

// Channels are scaled linearly to 0..1: 0xff8c00 becomes 1.0, 0.549, 0.0.
glm::vec4 ModelBuilder::Rgb(uint32_t rgb, float a) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

// The name alone is the key: a second call with a known name returns the old index and ignores the
// new colour and blend flag. Entries are appended and not reordered, so an index handed out stays
// valid as a key in Node::parts.
int ModelBuilder::M(const std::string& name, glm::vec4 color, bool blend) {
    for (size_t i = 0; i < mats_.size(); ++i) if (mats_[i].name == name) return static_cast<int>(i);
    mats_.push_back({name, color, blend});
    return static_cast<int>(mats_.size() - 1);
}

// Names are not looked up, so beginning the same name twice makes two nodes.
void ModelBuilder::Begin(const std::string& node, glm::vec3 at) {
    Node n;
    n.name = node;
    n.at = at;
    nodes_.push_back(std::move(n));
}

// A shape drawn before Begin gets a node named after the model, at the origin. The map lookup
// creates an empty Part the first time a material is used in a node.
Part& ModelBuilder::Cur(int mat) {
    if (nodes_.empty()) Begin(name_);
    return nodes_.back().parts[mat];
}

// Callers need not care about winding: the normal is computed from the points, then turned away
// from `inside`, which must lie behind the polygon's plane.
void ModelBuilder::Poly(int mat, const std::vector<glm::vec3>& pts, glm::vec3 inside) {
    if (pts.size() < 3) return;
    // Newell's normal: robust for any planar polygon.
    glm::vec3 n(0.0f), centre(0.0f);
    for (size_t i = 0; i < pts.size(); ++i) {
        const glm::vec3& a = pts[i];
        const glm::vec3& b = pts[(i + 1) % pts.size()];
        // The sum's length is twice the polygon's area. A unit square in the xy plane gives (0, 0,
        // 2), so the threshold below works on doubled area and also prevents a division by zero.
        n += glm::vec3((a.y - b.y) * (a.z + b.z), (a.z - b.z) * (a.x + b.x), (a.x - b.x) * (a.y + b.y));
        centre += a;
    }
    centre /= static_cast<float>(pts.size());
    float len = glm::length(n);
    if (len < 1e-9f) return;  // degenerate (a collapsed bevel)
    n /= len;
    // A negative dot product means the normal points towards `inside`. The flag is kept because
    // the triangle order must be reversed along with the normal.
    bool flip = glm::dot(n, centre - inside) < 0.0f;
    if (flip) n = -n;
    // Cur has to run before nodes_.back() is read, since it may create the first node.
    Part& p = Cur(mat);
    glm::vec3 origin = nodes_.back().at;
    auto base = static_cast<uint32_t>(p.pos.size());
    for (const glm::vec3& q : pts) {
        // Positions are stored relative to the node, whose translation WriteGlb writes separately.
        // Vertices are not shared between polygons, so neighbouring faces keep their own normals
        // and look flat.
        p.pos.push_back(q - origin);
        p.nrm.push_back(n);
    }
    // A fan from the first point, which covers the polygon correctly because it is convex. A quad
    // gives (0,1,2) and (0,2,3), or (0,2,1) and (0,3,2) when flipped.
    for (uint32_t i = 1; i + 1 < pts.size(); ++i) {
        if (flip) p.idx.insert(p.idx.end(), {base, base + i + 1, base + i});
        else p.idx.insert(p.idx.end(), {base, base + i, base + i + 1});
    }
}

void ModelBuilder::Hull8(int mat, const glm::vec3 (&c)[8]) {
    glm::vec3 inside(0.0f);
    for (const glm::vec3& p : c) inside += p * 0.125f;
    // Neighbouring entries in a row differ in one bit of the corner number, so each row walks
    // round its face without crossing. The rows are the faces -x, +x, -y, +y, -z and +z; their
    // winding is left to Poly.
    static const int faces[6][4] = {{0, 2, 6, 4}, {1, 3, 7, 5}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 1, 3, 2}, {4, 5, 7, 6}};
    for (const auto& f : faces) {
        // Skip a face that collapsed to a line; a face collapsed to a triangle is kept as one.
        std::vector<glm::vec3> pts;
        for (int k : f) {
            glm::vec3 q = c[k];
            if (pts.empty() || glm::length(q - pts.back()) > 1e-5f) pts.push_back(q);
        }
        // The loop compares a corner with the one before it, so the closing pair, last against
        // first, needs its own check.
        if (pts.size() > 1 && glm::length(pts.front() - pts.back()) < 1e-5f) pts.pop_back();
        if (pts.size() >= 3) Poly(mat, pts, inside);
    }
}

void ModelBuilder::BevelBox(int mat, glm::vec3 lo, glm::vec3 hi, float bevel) {
    glm::vec3 h = 0.5f * (hi - lo), m = 0.5f * (hi + lo);
    // Limiting the bevel to 90% of the smallest half-size keeps a strip of every face. A box 0.1
    // high has a half-height of 0.05, so its bevel is at most 0.045.
    float b = std::min({bevel, h.x * 0.9f, h.y * 0.9f, h.z * 0.9f});
    // Box arrives here with a bevel of zero. Six plain faces make 12 triangles, where the bevelled
    // path makes 44 from 6 faces, 12 edge strips and 8 corners.
    if (b <= 1e-4f) {
        glm::vec3 c[8];
        for (int i = 0; i < 8; ++i) c[i] = {(i & 1) ? hi.x : lo.x, (i & 2) ? hi.y : lo.y, (i & 4) ? hi.z : lo.z};
        Hull8(mat, c);
        return;
    }
    // Corner points: P(axis, sx, sy, sz) lies on the face of `axis`, pulled in by b on the other two.
    auto P = [&](int axis, int sx, int sy, int sz) {
        glm::vec3 s(static_cast<float>(sx), static_cast<float>(sy), static_cast<float>(sz));
        // With half-size 1 and b = 0.1, P(0, 1, 1, 1) is m + (1, 0.9, 0.9): full extent along the
        // chosen axis, pulled in on the others.
        glm::vec3 q = h - glm::vec3(b);
        q[axis] = h[axis];
        return m + s * q;
    };
    for (int axis = 0; axis < 3; ++axis) {
        for (int s = -1; s <= 1; s += 2) {
            int a1 = (axis + 1) % 3, a2 = (axis + 2) % 3;
            std::vector<glm::vec3> face;
            // The signs go round the face in a loop; listing them in plain counting order would
            // cross the outline over itself.
            const int order[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
            for (const auto& o : order) {
                int sg[3];
                sg[axis] = s;
                sg[a1] = o[0];
                sg[a2] = o[1];
                face.push_back(P(axis, sg[0], sg[1], sg[2]));
            }
            Poly(mat, face, m);
        }
    }
    // Edge strips: between the faces of two axes, along the third.
    for (int along = 0; along < 3; ++along) {
        int a1 = (along + 1) % 3, a2 = (along + 2) % 3;
        for (int s1 = -1; s1 <= 1; s1 += 2) {
            for (int s2 = -1; s2 <= 1; s2 += 2) {
                // Sign triples for the two ends of the edge; they differ only in the `along` axis.
                int lo3[3], hi3[3];
                lo3[a1] = hi3[a1] = s1;
                lo3[a2] = hi3[a2] = s2;
                lo3[along] = -1;
                hi3[along] = 1;
                // Out along the edge on one face and back along it on the other, so the four
                // points form a proper outline.
                Poly(mat, {P(a1, lo3[0], lo3[1], lo3[2]), P(a1, hi3[0], hi3[1], hi3[2]), P(a2, hi3[0], hi3[1], hi3[2]),
                           P(a2, lo3[0], lo3[1], lo3[2])}, m);
            }
        }
    }
    // Each box corner is closed by a triangle joining the three face points nearest to it.
    for (int i = 0; i < 8; ++i) {
        int sx = (i & 1) ? 1 : -1, sy = (i & 2) ? 1 : -1, sz = (i & 4) ? 1 : -1;
        Poly(mat, {P(0, sx, sy, sz), P(1, sx, sy, sz), P(2, sx, sy, sz)}, m);
    }
}

// Only the corners with bit 1 set move. insetX is taken from both sides, so a box from -1 to 1
// with an inset of 0.12 has a top from -0.88 to 0.88. An inset of half the width brings the top to
// a ridge, whose collapsed faces Hull8 handles; more would cross the sides.
void ModelBuilder::Taper(int mat, glm::vec3 lo, glm::vec3 hi, float insetX, float insetZFront, float insetZBack) {
    glm::vec3 c[8];
    for (int i = 0; i < 8; ++i) {
        bool top = i & 2;
        float x = (i & 1) ? hi.x - (top ? insetX : 0.0f) : lo.x + (top ? insetX : 0.0f);
        float z = (i & 4) ? hi.z - (top ? insetZFront : 0.0f) : lo.z + (top ? insetZBack : 0.0f);
        c[i] = {x, top ? hi.y : lo.y, z};
    }
    Hull8(mat, c);
}

void ModelBuilder::PrismZ(int mat, const std::vector<glm::vec2>& section, float z0, float z1) {
    glm::vec2 mid(0.0f);
    for (const glm::vec2& p : section) mid += p / static_cast<float>(section.size());
    // The average of the section's points, halfway along the sweep, is inside a convex prism and
    // so serves the sides and both caps.
    glm::vec3 inside(mid.x, mid.y, 0.5f * (z0 + z1));
    std::vector<glm::vec3> a, b;
    for (size_t i = 0; i < section.size(); ++i) {
        const glm::vec2& p = section[i];
        // The modulo joins the last point to the first, closing the outline.
        const glm::vec2& q = section[(i + 1) % section.size()];
        Poly(mat, {{p.x, p.y, z0}, {q.x, q.y, z0}, {q.x, q.y, z1}, {p.x, p.y, z1}}, inside);
        a.push_back({p.x, p.y, z0});
        b.push_back({p.x, p.y, z1});
    }
    Poly(mat, a, inside);
    Poly(mat, b, inside);
}

void ModelBuilder::PrismX(int mat, const std::vector<glm::vec2>& profile, float x0, float x1) {
    glm::vec2 mid(0.0f);
    for (const glm::vec2& p : profile) mid += p / static_cast<float>(profile.size());
    // In a profile the first component is z and the second is y, hence mid.x in the z place here
    // and p.x last in the points below.
    glm::vec3 inside(0.5f * (x0 + x1), mid.y, mid.x);
    std::vector<glm::vec3> a, b;
    for (size_t i = 0; i < profile.size(); ++i) {
        const glm::vec2& p = profile[i];
        const glm::vec2& q = profile[(i + 1) % profile.size()];
        Poly(mat, {{x0, p.y, p.x}, {x0, q.y, q.x}, {x1, q.y, q.x}, {x1, p.y, p.x}}, inside);
        a.push_back({x0, p.y, p.x});
        b.push_back({x1, p.y, p.x});
    }
    Poly(mat, a, inside);
    Poly(mat, b, inside);
}

void ModelBuilder::Cylinder(int mat, glm::vec3 a, glm::vec3 b, float radius, int seg, float bevel) {
    glm::vec3 d = b - a;
    float len = glm::length(d);
    // Coincident ends give no axis direction to divide out.
    if (len < 1e-6f) return;
    d /= len;
    glm::vec3 u, v;
    Basis(d, u, v);
    // At 45% of the length, two bevels still leave a tenth of it at full radius. A tyre of radius
    // 0.32 and width 0.36 asks for 0.0576, below the limits of 0.144 and 0.162, and gets it.
    float bv = std::min({bevel, len * 0.45f, radius * 0.45f});
    // Rings along the axis: (offset from a, radius).
    std::vector<std::pair<float, float>> rings;
    // Four rings make three bands: rim, side, rim. Without a bevel, two rings make a single band.
    if (bv > 1e-4f) rings = {{0.0f, radius - bv}, {bv, radius}, {len - bv, radius}, {len, radius - bv}};
    else rings = {{0.0f, radius}, {len, radius}};
    glm::vec3 mid = 0.5f * (a + b);
    auto at = [&](size_t ring, int k) {
        // The half step puts flat sides, not corners, towards `u` when seg is even, so four sides
        // give a square facing the basis axes. k may equal seg, which comes round to the first
        // corner again.
        float ang = 2.0f * kPi * (static_cast<float>(k) + 0.5f) / static_cast<float>(seg);
        return a + d * rings[ring].first + (u * std::cos(ang) + v * std::sin(ang)) * rings[ring].second;
    };
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        for (int k = 0; k < seg; ++k) {
            // Each band's quad faces away from the axis point level with it.
            glm::vec3 inside = a + d * (0.5f * (rings[r].first + rings[r + 1].first));
            Poly(mat, {at(r, k), at(r, k + 1), at(r + 1, k + 1), at(r + 1, k)}, inside);
        }
    }
    std::vector<glm::vec3> capA, capB;
    for (int k = 0; k < seg; ++k) {
        capA.push_back(at(0, k));
        capB.push_back(at(rings.size() - 1, k));
    }
    // The midpoint of the axis lies behind both end caps, so one point orients the two.
    Poly(mat, capA, mid);
    Poly(mat, capB, mid);
}

void ModelBuilder::Cone(int mat, glm::vec3 a, glm::vec3 b, float radius, float topRadius, int seg) {
    glm::vec3 d = b - a;
    float len = glm::length(d);
    if (len < 1e-6f) return;
    d /= len;
    glm::vec3 u, v;
    Basis(d, u, v);
    // A point on the axis between the ends is inside the solid for a pointed tip as well as for a
    // cut one.
    glm::vec3 inside = a + d * (len * 0.3f);
    auto ring = [&](float r, glm::vec3 c, int k) {
        float ang = 2.0f * kPi * (static_cast<float>(k) + 0.5f) / static_cast<float>(seg);
        return c + (u * std::cos(ang) + v * std::sin(ang)) * r;
    };
    std::vector<glm::vec3> base, top;
    for (int k = 0; k < seg; ++k) {
        // With a top radius near zero the upper two points of a quad would coincide, so triangles
        // run to `b` instead and the top cap is left out.
        if (topRadius > 1e-4f) Poly(mat, {ring(radius, a, k), ring(radius, a, k + 1), ring(topRadius, b, k + 1), ring(topRadius, b, k)}, inside);
        else Poly(mat, {ring(radius, a, k), ring(radius, a, k + 1), b}, inside);
        base.push_back(ring(radius, a, k));
        top.push_back(ring(topRadius, b, k));
    }
    Poly(mat, base, inside);
    if (topRadius > 1e-4f) Poly(mat, top, inside);
}

void ModelBuilder::Sphere(int mat, glm::vec3 c, glm::vec3 radii, int seg, int rings) {
    auto P = [&](int ring, int k) {
        // Ring 0 is the +y pole and the last ring the -y pole, so `rings` must be at least 2 to
        // have a row of points between them.
        float th = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        float ph = 2.0f * kPi * static_cast<float>(k) / static_cast<float>(seg);
        return c + radii * glm::vec3(std::sin(th) * std::cos(ph), std::cos(th), std::sin(th) * std::sin(ph));
    };
    for (int r = 0; r < rings; ++r) {
        for (int k = 0; k < seg; ++k) {
            // The bands at the poles use triangles because a whole ring shrinks to one point
            // there. With seg 8 and rings 5 that is 8 + 8 triangles, plus 3 bands of 16, 64 in
            // all.
            if (r == 0) Poly(mat, {P(0, k), P(1, k), P(1, k + 1)}, c);
            else if (r == rings - 1) Poly(mat, {P(r, k), P(r + 1, k), P(r, k + 1)}, c);
            else Poly(mat, {P(r, k), P(r + 1, k), P(r + 1, k + 1), P(r, k + 1)}, c);
        }
    }
}

size_t ModelBuilder::Triangles() const {
    size_t n = 0;
    for (const Node& node : nodes_)
        for (const auto& [m, p] : node.parts) n += p.idx.size() / 3;
    return n;
}

std::string ModelBuilder::WriteGlb() const {
    tinygltf::Model g;
    g.asset.version = "2.0";
    g.asset.generator = "Vardello model tool";
    tinygltf::Buffer buffer;
    // Padding to four bytes keeps float data aligned after 16-bit indices: three indices take 6
    // bytes, and the next block starts at 8. The returned offset is the one after padding.
    auto append = [&buffer](const void* data, size_t bytes) {
        while (buffer.data.size() % 4) buffer.data.push_back(0);
        size_t at = buffer.data.size();
        buffer.data.resize(at + bytes);
        std::memcpy(buffer.data.data() + at, data, bytes);
        return at;
    };
    auto view = [&g](size_t offset, size_t bytes, int target) {
        tinygltf::BufferView v;
        // All data goes into the one buffer, which becomes number 0 when it is added at the end.
        v.buffer = 0;
        v.byteOffset = offset;
        v.byteLength = bytes;
        v.target = target;
        g.bufferViews.push_back(v);
        return static_cast<int>(g.bufferViews.size() - 1);
    };
    // Materials are written in the order of mats_, so the keys of Node::parts can be used as glTF
    // material indices unchanged.
    for (const Mat& m : mats_) {
        tinygltf::Material mat;
        mat.name = m.name;
        mat.pbrMetallicRoughness.baseColorFactor = {m.color.r, m.color.g, m.color.b, m.color.a};
        mat.pbrMetallicRoughness.metallicFactor = 0.0;
        mat.pbrMetallicRoughness.roughnessFactor = 0.8;
        // glTF materials are opaque by default and then ignore alpha, so a colour's alpha has an
        // effect only with this flag.
        if (m.blend) mat.alphaMode = "BLEND";
        g.materials.push_back(mat);
    }
    tinygltf::Scene scene;
    for (const Node& n : nodes_) {
        tinygltf::Node node;
        node.name = n.name;
        if (n.at != glm::vec3(0.0f)) node.translation = {-n.at.x, n.at.y, n.at.z};  // glTF's x is the game's -x
        // A node without shapes is still written, with its name and position but no mesh.
        if (!n.parts.empty()) {
            tinygltf::Mesh mesh;
            mesh.name = n.name;
            for (const auto& [matIndex, p] : n.parts) {
                // To glTF's frame: mirror x. The pieces wind with the right-hand normal outward in the
                // game's coordinates; mirrored, it would point inward, so each triangle is turned round.
                std::vector<float> pos, nrm;
                // glTF requires bounds on position accessors. They start inverted so that the
                // first vertex sets both, and are taken after mirroring to match the written data.
                glm::vec3 lo(1e30f), hi(-1e30f);
                for (size_t i = 0; i < p.pos.size(); ++i) {
                    glm::vec3 q(-p.pos[i].x, p.pos[i].y, p.pos[i].z);
                    lo = glm::min(lo, q);
                    hi = glm::max(hi, q);
                    pos.insert(pos.end(), {q.x, q.y, q.z});
                    nrm.insert(nrm.end(), {-p.nrm[i].x, p.nrm[i].y, p.nrm[i].z});
                }
                std::vector<uint16_t> idx;
                for (size_t i = 0; i + 2 < p.idx.size(); i += 3)
                    idx.insert(idx.end(), {static_cast<uint16_t>(p.idx[i]), static_cast<uint16_t>(p.idx[i + 2]),
                                           static_cast<uint16_t>(p.idx[i + 1])});
                auto count = p.pos.size();
                tinygltf::Accessor ap, an, ai;
                // The inner append runs first and supplies the offset for the view. Each float
                // takes 4 bytes, and the vertices are tightly packed.
                ap.bufferView = view(append(pos.data(), pos.size() * 4), pos.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER);
                ap.componentType = TINYGLTF_COMPONENT_TYPE_FLOAT;
                ap.type = TINYGLTF_TYPE_VEC3;
                ap.count = count;
                ap.minValues = {lo.x, lo.y, lo.z};
                ap.maxValues = {hi.x, hi.y, hi.z};
                // Normals share the type and count of the positions, but not their bounds.
                an = ap;
                an.minValues.clear();
                an.maxValues.clear();
                an.bufferView = view(append(nrm.data(), nrm.size() * 4), nrm.size() * 4, TINYGLTF_TARGET_ARRAY_BUFFER);
                ai.bufferView = view(append(idx.data(), idx.size() * 2), idx.size() * 2, TINYGLTF_TARGET_ELEMENT_ARRAY_BUFFER);
                ai.componentType = TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT;
                ai.type = TINYGLTF_TYPE_SCALAR;
                ai.count = idx.size();
                g.accessors.push_back(ap);
                g.accessors.push_back(an);
                g.accessors.push_back(ai);
                tinygltf::Primitive prim;
                // The three accessors were just added, so the first of them is at size minus 3.
                // For the second primitive the size is 6, giving 3, 4 and 5.
                int base = static_cast<int>(g.accessors.size()) - 3;
                prim.attributes["POSITION"] = base;
                prim.attributes["NORMAL"] = base + 1;
                prim.indices = base + 2;
                prim.material = matIndex;
                prim.mode = TINYGLTF_MODE_TRIANGLES;
                mesh.primitives.push_back(prim);
            }
            g.meshes.push_back(mesh);
            node.mesh = static_cast<int>(g.meshes.size() - 1);
        }
        g.nodes.push_back(node);
        // Every node is a root of the scene; there is no hierarchy, so translations do not add up.
        scene.nodes.push_back(static_cast<int>(g.nodes.size() - 1));
    }
    // The buffer is copied here, so this must come after the last append.
    g.buffers.push_back(buffer);
    g.scenes.push_back(scene);
    g.defaultScene = 0;
    std::ostringstream out;
    tinygltf::TinyGLTF writer;
    // The flags turn pretty printing off and binary output on. The resulting string holds raw
    // bytes, zeros included, so its size must be used and not a terminator.
    writer.WriteGltfSceneToStream(&g, out, false, true);
    return out.str();
}

}  // namespace modeltool
