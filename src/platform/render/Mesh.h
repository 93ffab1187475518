// Mesh: triangles with positions, normals and texture coordinates, uploaded to GL buffers on
// the first draw and kept. Built-in shapes for scenes made in code: cube, plane, sphere.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Object.h"
#include "platform/render/Gl.h"
#include "platform/render/Math.h"

namespace platform::render {

struct Vertex {
  Vec3 position;
  Vec3 normal;
  float u = 0, v = 0;
};

class Mesh : public platform::Object {
 public:
  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<std::uint16_t> indices);
  ~Mesh() override;

  // A cube of side 1 around the origin.
  static std::shared_ptr<Mesh> cube();
  // A square of side 1 in the x-z plane facing +y.
  static std::shared_ptr<Mesh> plane();
  // A sphere of diameter 1 with `segments` divisions around (at least 3).
  static std::shared_ptr<Mesh> sphere(int segments = 24);

  const std::vector<Vertex>& vertices() const { return m_vertices; }
  const std::vector<std::uint16_t>& indices() const { return m_indices; }
  // The centre and radius of a sphere around every vertex (object space).
  Vec3 boundsCenter() const { return m_boundsCenter; }
  float boundsRadius() const { return m_boundsRadius; }

  // Binds the vertex array (uploading the buffers first on the first call) and draws.
  void draw();

 private:
  void upload();

  std::vector<Vertex> m_vertices;
  std::vector<std::uint16_t> m_indices;
  Vec3 m_boundsCenter;
  float m_boundsRadius = 0;
  std::uint64_t m_contextSerial = 0;
  GLuint m_vertexArray = 0;
  GLuint m_vertexBuffer = 0;
  GLuint m_indexBuffer = 0;
};

}  // namespace platform::render
