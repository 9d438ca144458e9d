#pragma once
// A linked GLSL program with its uniforms looked up once by name.
#include <epoxy/gl.h>

#include <glm/glm.hpp>
#include <string>
#include <unordered_map>

namespace engine::gl {

class GlProgram {
 public:
  // Compiles and links; throws std::runtime_error with the driver's log, naming the program.
  GlProgram(std::string name, const char* vertexSource, const char* fragmentSource);
  ~GlProgram();
  GlProgram(const GlProgram&) = delete;
  GlProgram& operator=(const GlProgram&) = delete;

  void use() const { glUseProgram(id_); }
  GLint location(const char* uniform);

  void set(const char* u, int v) { glUniform1i(location(u), v); }
  void set(const char* u, float v) { glUniform1f(location(u), v); }
  void set(const char* u, const glm::vec2& v) { glUniform2fv(location(u), 1, &v[0]); }
  void set(const char* u, const glm::vec3& v) { glUniform3fv(location(u), 1, &v[0]); }
  void set(const char* u, const glm::vec4& v) { glUniform4fv(location(u), 1, &v[0]); }
  void set(const char* u, const glm::mat3& m) { glUniformMatrix3fv(location(u), 1, GL_FALSE, &m[0][0]); }
  void set(const char* u, const glm::mat4& m) { glUniformMatrix4fv(location(u), 1, GL_FALSE, &m[0][0]); }
  void setArray(const char* u, const glm::vec4* v, int n) { glUniform4fv(location(u), n, &v[0][0]); }

 private:
  std::string name_;
  GLuint id_ = 0;
  std::unordered_map<std::string, GLint> locations_;
};

}  // namespace engine::gl
