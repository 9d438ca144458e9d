/*
 * Compiles two shaders, links them into a program and remembers uniform locations by name. A
 * failure at any stage frees the GL objects made so far and throws with the driver's log. A GL
 * context must be current throughout, including at destruction.
 */
#include "engine/render/gl/gl_program.h"

#include <stdexcept>

namespace engine::gl {
namespace {

std::string infoLog(GLuint object, bool program) {
  GLint len = 0;
  program ? glGetProgramiv(object, GL_INFO_LOG_LENGTH, &len)
          : glGetShaderiv(object, GL_INFO_LOG_LENGTH, &len);
  // Keeps at least one byte, so the driver has a valid buffer even when it reports no log.
  std::string log(static_cast<std::size_t>(len > 0 ? len : 1), '\0');
  program ? glGetProgramInfoLog(object, len, nullptr, log.data())
          : glGetShaderInfoLog(object, len, nullptr, log.data());
  return log;
}

GLuint compile(const std::string& name, GLenum kind, const char* source) {
  GLuint s = glCreateShader(kind);
  glShaderSource(s, 1, &source, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    // The log goes with the shader, so it is read before the delete.
    std::string why = infoLog(s, false);
    glDeleteShader(s);
    throw std::runtime_error("shader '" + name + "' (" + (kind == GL_VERTEX_SHADER ? "vertex" : "fragment") +
                             ") does not compile: " + why);
  }
  return s;
}

}  // namespace

GlProgram::GlProgram(std::string name, const char* vs, const char* fs) : name_(std::move(name)) {
  GLuint v = compile(name_, GL_VERTEX_SHADER, vs);
  GLuint f = 0;
  try {
    f = compile(name_, GL_FRAGMENT_SHADER, fs);
  } catch (...) {
    // The destructor does not run when a constructor throws, so the vertex shader is freed here.
    glDeleteShader(v);
    throw;
  }
  id_ = glCreateProgram();
  glAttachShader(id_, v);
  glAttachShader(id_, f);
  glLinkProgram(id_);
  // An attached shader is only marked for deletion; it goes when the program does.
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(id_, GL_LINK_STATUS, &ok);
  if (!ok) {
    std::string why = infoLog(id_, true);
    glDeleteProgram(id_);
    throw std::runtime_error("shader '" + name_ + "' does not link: " + why);
  }
}

GlProgram::~GlProgram() {
  if (id_) glDeleteProgram(id_);
}

GLint GlProgram::location(const char* uniform) {
  auto it = locations_.find(uniform);
  if (it != locations_.end()) return it->second;
  GLint loc = glGetUniformLocation(id_, uniform);
  // A name the program does not use gives -1, which is stored too; glUniform calls ignore that
  // location.
  locations_.emplace(uniform, loc);
  return loc;
}

}  // namespace engine::gl
