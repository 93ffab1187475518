/*
 * Holds indexed triangle geometry on the CPU and copies it to GL the first time it is drawn. The
 * constructor validates the indices and derives a bounding sphere; draw calls upload, which does
 * nothing once the current context has the buffers. The factories build unit-sized shapes centred
 * on the origin, with triangles counterclockwise seen from outside, or from above for the plane,
 * so that back-face culling keeps the visible side.
 */
#include "platform/render/Mesh.h"

#include <cstddef>

#include "platform/render/RenderContext.h"
#include "platform/render/RenderError.h"

namespace platform::render {

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint16_t> indices)
    : Object(std::move(name)), m_vertices(std::move(vertices)), m_indices(std::move(indices)) {
  // Checked once here because glDrawElements would otherwise read past the vertex buffer. Any
  // index at all is rejected when there are no vertices.
  for (std::uint16_t index : m_indices) {
    if (index >= m_vertices.size()) throw RenderError("Mesh \"" + this->name() + "\" has an index past its vertices");
  }
  // An empty mesh keeps its default bounds; the next line needs a first vertex.
  if (m_vertices.empty()) return;
  Vec3 low = m_vertices[0].position, high = low;
  for (const Vertex& v : m_vertices) {
    low = {std::fmin(low.x, v.position.x), std::fmin(low.y, v.position.y), std::fmin(low.z, v.position.z)};
    high = {std::fmax(high.x, v.position.x), std::fmax(high.y, v.position.y), std::fmax(high.z, v.position.z)};
  }
  // The centre is the middle of the bounding box, and the radius reaches the farthest vertex from
  // it. For the unit cube that is the origin and about 0.866, the length of (0.5, 0.5, 0.5).
  m_boundsCenter = (low + high) * 0.5f;
  for (const Vertex& v : m_vertices) m_boundsRadius = std::fmax(m_boundsRadius, length(v.position - m_boundsCenter));
}

Mesh::~Mesh() {
  // GL names mean something only in the context that made them; in another one the same numbers
  // could belong to different objects.
  if (!isLiveContext(m_contextSerial)) return;
  if (m_vertexArray) glDeleteVertexArrays(1, &m_vertexArray);
  if (m_vertexBuffer) glDeleteBuffers(1, &m_vertexBuffer);
  if (m_indexBuffer) glDeleteBuffers(1, &m_indexBuffer);
}

void Mesh::upload() {
  RenderContext& context = RenderContext::require();
  // A different serial means the stored names belong to another context, so everything is created
  // again from the vertices and indices kept in memory.
  if (m_vertexArray && m_contextSerial == context.serial()) return;
  m_contextSerial = context.serial();
  m_vertexArray = createGlObject(GlObjectKind::VertexArray);
  m_vertexBuffer = createGlObject(GlObjectKind::Buffer);
  m_indexBuffer = createGlObject(GlObjectKind::Buffer);
  glBindVertexArray(m_vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, m_vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_vertices.size() * sizeof(Vertex)), m_vertices.data(),
               GL_STATIC_DRAW);
  // The index buffer binding is stored in the bound vertex array, which is why draw only has to
  // bind the array.
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m_indexBuffer);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m_indices.size() * sizeof(std::uint16_t)),
               m_indices.data(), GL_STATIC_DRAW);
  const auto stride = static_cast<GLsizei>(sizeof(Vertex));
  // Locations 0, 1 and 2 carry position, normal and texture coordinates, and a shader drawing
  // meshes must declare its inputs to match. Attribute 2 reads two floats starting at u.
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex, u)));
  // Unbinding keeps later buffer or attribute calls from altering this mesh's array.
  glBindVertexArray(0);
  checkGl("Uploading mesh", name());
}

void Mesh::draw() {
  upload();
  glBindVertexArray(m_vertexArray);
  // The null pointer is an offset of zero into the index buffer, not client memory.
  glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(m_indices.size()), GL_UNSIGNED_SHORT, nullptr);
  glBindVertexArray(0);
}

std::shared_ptr<Mesh> Mesh::cube() {
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  // One face per axis direction: normal n, and two axes u, v spanning it (u x v = n).
  const Vec3 faces[6][3] = {
      {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},   {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
  };
  // Faces share no vertices, because each corner needs a different normal per face; that makes 24
  // vertices and 36 indices.
  for (const auto& face : faces) {
    const Vec3 n = face[0], u = face[1], v = face[2];
    const auto base = static_cast<std::uint16_t>(vertices.size());
    const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};
    for (const auto& c : corners) {
      // For the first face, corner (-0.5, -0.5) lands at (0.5, -0.5, 0.5) with texture coordinates
      // (0, 0).
      vertices.push_back({n * 0.5f + u * c[0] + v * c[1], n, c[0] + 0.5f, c[1] + 0.5f});
    }
    // The second face has base 4, giving triangles 4, 5, 6 and 4, 6, 7.
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(base + i));
  }
  return std::make_shared<Mesh>("Cube", std::move(vertices), std::move(indices));
}

std::shared_ptr<Mesh> Mesh::plane() {
  std::vector<Vertex> vertices = {
      {{-0.5f, 0, 0.5f}, {0, 1, 0}, 0, 0},
      {{0.5f, 0, 0.5f}, {0, 1, 0}, 1, 0},
      {{0.5f, 0, -0.5f}, {0, 1, 0}, 1, 1},
      {{-0.5f, 0, -0.5f}, {0, 1, 0}, 0, 1},
  };
  return std::make_shared<Mesh>("Plane", std::move(vertices), std::vector<std::uint16_t>{0, 1, 2, 0, 2, 3});
}

std::shared_ptr<Mesh> Mesh::sphere(int segments) {
  if (segments < 3) segments = 3;
  // With 8 segments there are 5 rings, so 6 rows of 9 vertices, 54 in all.
  const int rings = segments / 2 + 1;
  std::vector<Vertex> vertices;
  std::vector<std::uint16_t> indices;
  const float pi = 3.14159265f;
  for (int r = 0; r <= rings; ++r) {
    const float theta = pi * static_cast<float>(r) / static_cast<float>(rings);
    // The last column repeats the first one's positions so that the horizontal texture coordinate
    // can end at 1 instead of wrapping back to 0.
    for (int s = 0; s <= segments; ++s) {
      const float phi = 2 * pi * static_cast<float>(s) / static_cast<float>(segments);
      const Vec3 n{std::sin(theta) * std::cos(phi), std::cos(theta), -std::sin(theta) * std::sin(phi)};
      vertices.push_back({n * 0.5f, n, static_cast<float>(s) / static_cast<float>(segments),
                          1 - static_cast<float>(r) / static_cast<float>(rings)});
    }
  }
  const int row = segments + 1;
  for (int r = 0; r < rings; ++r) {
    for (int s = 0; s < segments; ++s) {
      // a is a vertex and b the one below it in the next row. With 8 segments the first quad has a
      // = 0 and b = 9, giving triangles 0, 9, 1 and 1, 9, 10. At each pole one triangle of the
      // quad collapses to zero area.
      const auto a = static_cast<std::uint16_t>(r * row + s), b = static_cast<std::uint16_t>(a + row);
      for (std::uint16_t i : {a, b, static_cast<std::uint16_t>(a + 1), static_cast<std::uint16_t>(a + 1), b,
                              static_cast<std::uint16_t>(b + 1)}) {
        indices.push_back(i);
      }
    }
  }
  return std::make_shared<Mesh>("Sphere", std::move(vertices), std::move(indices));
}

}  // namespace platform::render
