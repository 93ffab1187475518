// The Java bridge: the one Java VM of the process, started on first use from a libjvm loaded at
// run time (never linked, so the app starts where there is no Java), class handles by name and
// static calls through them.
//
//   JavaError        every failure: no VM, class or method not found, a Java exception
//                    (the message is the Java exception's own text)
//   JavaVmOptions    where libjvm is looked for, the class path, further VM options
//   JavaRuntime      configure / start the VM; started() tells whether it runs
//   JavaClass        a class handle ("com.nuvo.zelk.kalvo.DabroSDK") and its static calls
//                    returning nothing with no argument, a boolean, an int or a String;
//                    method ids are looked up once per handle and kept
//
// Calls may come from any thread (a thread is attached to the VM on its first call); the
// system calls from the frame thread.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class JavaError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct JavaVmOptions {
  // libjvm.so paths tried in order; the first that loads is used.
  std::vector<std::filesystem::path> libraries;
  // The VM's class path ("-Djava.class.path=").
  std::string classPath;
  // Further VM options ("-Xrs" is always added: the engine keeps its own signal handlers).
  std::vector<std::string> options;
};

class JavaRuntime {
 public:
  // libjvm from $JAVA_HOME, then from the default JDK; the class path from $VEXIL_JAVA_CLASSPATH,
  // else the build's jar.
  static JavaVmOptions defaultOptions();
  // Sets the options the VM will start with. False (and nothing changes) once a start was tried.
  static bool configure(JavaVmOptions options);
  // Starts the VM unless it runs. Throws JavaError when it cannot; the process never tries
  // again (a process can hold one VM only) and every later use fails with the same error.
  static void start();
  static bool started();
  // The VM itself (a JavaVM*), or null before the start: for measurements beside the bridge.
  static void* nativeVm();
};

class JavaClass {
 public:
  // The class of that binary name, starting the VM first if need be. Throws JavaError.
  explicit JavaClass(std::string_view className);
  ~JavaClass();
  JavaClass(JavaClass&& other) noexcept;
  JavaClass& operator=(JavaClass&& other) noexcept;
  JavaClass(const JavaClass&) = delete;
  JavaClass& operator=(const JavaClass&) = delete;

  const std::string& name() const { return m_name; }

  // Static methods returning nothing: static void m(), m(boolean), m(int), m(String).
  void callStatic(std::string_view method);
  void callStatic(std::string_view method, bool value);
  void callStatic(std::string_view method, std::int32_t value);
  void callStatic(std::string_view method, const std::string& text);
  void callStatic(std::string_view method, const char* text) { callStatic(method, std::string(text)); }
  // A static String m() with no argument: its text, nothing for null.
  std::optional<std::string> callStaticText(std::string_view method);

 private:
  struct Method {
    std::string name;
    const char* signature;
    void* id;
  };
  // The id of the static method (looked up on first use). Throws JavaError.
  void* staticMethod(std::string_view method, const char* signature);

  std::string m_name;
  void* m_class = nullptr;  // a global reference
  std::vector<Method> m_methods;
};

}  // namespace platform
