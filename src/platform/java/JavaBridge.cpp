// Everything that touches JNI lives in this file. The rules it keeps:
// - the VM is started once per process, from a libjvm opened with dlopen (never linked);
// - class handles hold a global reference; method ids are looked up once per handle;
// - a thread is attached (as a daemon) on its first call and its JNIEnv kept;
// - after every call a pending Java exception is taken, cleared and raised as a JavaError
//   with the exception's own text; local references made for a call are released in it;
// - nothing C++ throws ever unwinds into the VM (the native message entry catches all).
#include "platform/java/JavaBridge.h"

#include <dlfcn.h>
#include <jni.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <utility>

#include "platform/java/EngineMessages.h"
#include "platform/log/Log.h"
#include "platform/PlatformSettings.h"

namespace platform {

namespace {

constexpr jint kJniVersion = JNI_VERSION_1_8;
constexpr const char* kMessagesClass = "com/vexil/engine/EngineMessages";

using CreateJavaVm = jint (*)(JavaVM**, void**, void*);

// Method signatures; the method cache compares them by address, so each is one object.
constexpr const char* kNoArgument = "()V";
constexpr const char* kBoolArgument = "(Z)V";
constexpr const char* kIntArgument = "(I)V";
constexpr const char* kStringArgument = "(Ljava/lang/String;)V";
constexpr const char* kReturnsString = "()Ljava/lang/String;";

// The process-wide VM state. The mutex guards configuring and starting; vm is atomic because
// started(), nativeVm() and currentEnv() read it without the lock. toString is written before vm
// is stored, so a thread that sees a non-null vm sees the method id too.
struct Runtime {
  std::mutex mutex;
  std::optional<JavaVmOptions> options;  // defaultOptions() until configured
  bool tried = false;
  std::string failure;  // why the start failed, once it did
  std::atomic<JavaVM*> vm{nullptr};
  jmethodID toString = nullptr;  // java.lang.Object.toString, for exception texts
};

Runtime& runtime() {
  static Runtime r;
  return r;
}

// A JNIEnv is valid only on the thread it was given to, hence one cached pointer per thread; null
// means this thread has not used the bridge yet.
thread_local JNIEnv* t_env = nullptr;

// --- Text: the VM speaks UTF-16, the engine UTF-8. -----------------------------------------

std::u16string toUtf16(const std::string& text) {
  // Reserving one unit per byte is enough, since no UTF-8 sequence yields more UTF-16 units than
  // it has bytes.
  std::u16string out;
  out.reserve(text.size());
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  std::size_t i = 0;
  while (i < n) {
    char32_t cp = 0xFFFD;
    std::size_t len = 1;
    const unsigned char c = s[i];
    if (c < 0x80) {
      cp = c;
    } else if ((c >> 5) == 0x6) {
      len = 2;
    } else if ((c >> 4) == 0xE) {
      len = 3;
    } else if ((c >> 3) == 0x1E) {
      len = 4;
    }
    if (len > 1) {
      bool ok = i + len <= n;
      // The shift leaves just the payload bits of the lead byte: masks 0x1F, 0x0F and 0x07 for
      // lengths 2, 3 and 4. For E2 82 AC, v goes 0x2, 0x82, 0x20AC, the euro sign.
      char32_t v = c & (0x7F >> len);
      // ok starts false when the sequence would run past the end, so the loop never reads beyond
      // the text.
      for (std::size_t k = 1; ok && k < len; ++k) {
        if ((s[i + k] & 0xC0) != 0x80) ok = false;
        v = (v << 6) | (s[i + k] & 0x3F);
      }
      // Smallest code point allowed for each length, indexed by len. It rejects overlong forms: C0
      // 80 decodes to 0, below 0x80, so each of its two bytes becomes U+FFFD.
      const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
      if (ok && v >= least[len] && v <= 0x10FFFF && !(v >= 0xD800 && v <= 0xDFFF)) {
        cp = v;
      } else {
        len = 1;  // one replacement per bad lead byte
      }
    }
    if (cp >= 0x10000) {
      // Splits a code point beyond 16 bits into a surrogate pair: 0x1F600 becomes 0xF600, whose
      // upper bits 0x3D give D83D and lower ten bits 0x200 give DE00.
      cp -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(cp));
    }
    i += len;
  }
  return out;
}

// Expects a code point that is no surrogate and at most 0x10FFFF; toUtf8() ensures both by joining
// pairs and replacing lone surrogates first.
void appendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

std::string toUtf8(const char16_t* s, std::size_t n) {
  std::string out;
  out.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    char32_t cp = s[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < n && s[i + 1] >= 0xDC00 && s[i + 1] <= 0xDFFF) {
      // The reverse of the split in toUtf16(): D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
      // The extra increment skips the low surrogate just consumed.
      cp = 0x10000 + ((cp - 0xD800) << 10) + (s[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = 0xFFFD;  // a lone surrogate
    }
    appendUtf8(out, cp);
  }
  return out;
}

// The text of a Java string; empty for null. Leaves no exception pending.
std::string textOf(JNIEnv* env, jstring s) {
  if (s == nullptr) return {};
  const jsize n = env->GetStringLength(s);
  std::u16string units(static_cast<std::size_t>(n), u'\0');
  // Copies the units into our own buffer, so there is nothing to hand back to the VM. The length
  // counts UTF-16 units, and embedded zeros survive.
  env->GetStringRegion(s, 0, n, reinterpret_cast<jchar*>(units.data()));
  if (env->ExceptionCheck()) {
    env->ExceptionClear();
    return {};
  }
  return toUtf8(units.data(), units.size());
}

// --- Exceptions. ----------------------------------------------------------------------------

// Takes the pending exception: its toString() text, cleared.
std::string takeException(JNIEnv* env) {
  jthrowable error = env->ExceptionOccurred();
  // Cleared before toString is called, because JNI does not allow ordinary calls while an
  // exception is pending. The local reference in error keeps the throwable alive.
  env->ExceptionClear();
  std::string text = "a Java exception without a message";
  const jmethodID toString = runtime().toString;
  if (error != nullptr && toString != nullptr) {
    auto described = static_cast<jstring>(env->CallObjectMethod(error, toString));
    // toString is Java code and may throw in turn; that second exception is dropped and the
    // general text stays.
    if (env->ExceptionCheck()) {
      env->ExceptionClear();
    } else if (described != nullptr) {
      text = textOf(env, described);
      env->DeleteLocalRef(described);
    }
  }
  if (error != nullptr) env->DeleteLocalRef(error);
  return text;
}

// Must follow each Java call before another JNI call is made; otherwise the exception would stay
// pending and surface in unrelated code.
void throwIfPending(JNIEnv* env) {
  if (env->ExceptionCheck()) throw JavaError(takeException(env));
}

// --- The VM. --------------------------------------------------------------------------------

// The native end of com.vexil.engine.EngineMessages.sendMessage.
void JNICALL sendMessage(JNIEnv* env, jclass, jstring objectName, jstring method, jstring text) {
  try {
    EngineMessages::send(textOf(env, objectName), textOf(env, method), textOf(env, text));
  } catch (...) {
    // Nothing may unwind into the VM; a message that cannot be queued is lost.
  }
}

// Problems here only give a warning: the VM stays usable for calls into Java even when Java cannot
// send messages back.
void bindMessages(JNIEnv* env, const std::string& classPath) {
  jclass messages = env->FindClass(kMessagesClass);
  if (messages == nullptr) {
    env->ExceptionClear();
    Log::write(LogLevel::Warning, std::string("Java class com.vexil.engine.EngineMessages is not on the class path (") +
                                      classPath + "): messages from Java cannot reach the engine");
    return;
  }
  JNINativeMethod entry{const_cast<char*>("sendMessage"),
                        const_cast<char*>("(Ljava/lang/String;Ljava/lang/String;Ljava/lang/String;)V"),
                        reinterpret_cast<void*>(&sendMessage)};
  if (env->RegisterNatives(messages, &entry, 1) != JNI_OK) {
    // RegisterNatives leaves an exception pending when it fails; takeException() clears it as well
    // as supplying the text.
    Log::write(LogLevel::Warning, "Java messages to the engine could not be bound: " + takeException(env));
  }
  env->DeleteLocalRef(messages);
}

// Runs with r.mutex held, and that mutex is not recursive, so nothing called from here may enter
// JavaRuntime::start() or configure(). Every failure before the VM exists leaves as a JavaError,
// whose text start() keeps.
void startLocked(Runtime& r) {
  const JavaVmOptions& options = *r.options;
  void* library = nullptr;
  std::string tried;
  for (const auto& path : options.libraries) {
    library = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library != nullptr) break;
    // dlerror() describes the latest failure only, so it is read before the next path is tried.
    // The reasons are joined with "; " to report all paths at once.
    const char* why = ::dlerror();
    tried += (tried.empty() ? "" : "; ") + (why ? std::string(why) : path.string());
  }
  if (library == nullptr) {
    throw JavaError("no Java VM: libjvm.so could not be loaded (" + (tried.empty() ? "no path to try" : tried) + ")");
  }
  auto create = reinterpret_cast<CreateJavaVm>(::dlsym(library, "JNI_CreateJavaVM"));
  if (create == nullptr) throw JavaError("no Java VM: the loaded libjvm.so has no JNI_CreateJavaVM");

  std::vector<std::string> texts{"-Djava.class.path=" + options.classPath, "-Xrs"};
  texts.insert(texts.end(), options.options.begin(), options.options.end());
  std::vector<JavaVMOption> vmOptions(texts.size());
  // The option entries point into the strings of texts, so this comes after the last insertion,
  // which could move them, and texts must live until the VM is created.
  for (std::size_t i = 0; i < texts.size(); ++i) vmOptions[i].optionString = texts[i].data();
  JavaVMInitArgs args{};
  args.version = kJniVersion;
  args.nOptions = static_cast<jint>(vmOptions.size());
  args.options = vmOptions.data();
  // An option the VM does not know makes the start fail instead of being silently ignored.
  args.ignoreUnrecognized = JNI_FALSE;

  JavaVM* vm = nullptr;
  JNIEnv* env = nullptr;
  const jint rc = create(&vm, reinterpret_cast<void**>(&env), &args);
  if (rc != JNI_OK || vm == nullptr || env == nullptr) {
    throw JavaError("no Java VM: JNI_CreateJavaVM failed (" + std::to_string(rc) + ")");
  }
  // The creating thread is already attached, so its JNIEnv is kept directly.
  t_env = env;
  jclass object = env->FindClass("java/lang/Object");
  if (object != nullptr) {
    // Looked up before bindMessages(), whose failure report needs it to describe the exception.
    r.toString = env->GetMethodID(object, "toString", "()Ljava/lang/String;");
    env->DeleteLocalRef(object);
  }
  if (env->ExceptionCheck()) env->ExceptionClear();
  bindMessages(env, options.classPath);
  // Published last, so other threads see a running VM only when exception texts and message
  // binding have been dealt with.
  r.vm.store(vm);
}

// The calling thread's JNIEnv, starting the VM and attaching the thread as needed.
JNIEnv* currentEnv() {
  // After a thread's first use this is the whole cost: no lock and no VM query.
  if (t_env != nullptr) return t_env;
  JavaRuntime::start();
  JavaVM* vm = runtime().vm.load();
  JNIEnv* env = nullptr;
  // Asks first, since a thread may be attached without having a cached JNIEnv here, such as one
  // created by Java. Daemon attachment keeps the thread from holding up a VM shutdown.
  jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), kJniVersion);
  if (rc == JNI_EDETACHED) rc = vm->AttachCurrentThreadAsDaemon(reinterpret_cast<void**>(&env), nullptr);
  if (rc != JNI_OK || env == nullptr) throw JavaError("this thread could not be attached to the Java VM");
  t_env = env;
  return env;
}

jstring newString(JNIEnv* env, const std::string& text) {
  const std::u16string units = toUtf16(text);
  // Passes UTF-16 with an explicit length. NewStringUTF would expect Java's modified UTF-8, which
  // differs for zero characters and code points above 0xFFFF.
  jstring s = env->NewString(reinterpret_cast<const jchar*>(units.data()), static_cast<jsize>(units.size()));
  if (s == nullptr) throw JavaError(takeException(env));
  return s;
}

}  // namespace

// --- JavaRuntime. ---------------------------------------------------------------------------

JavaVmOptions JavaRuntime::defaultOptions() {
  JavaVmOptions options;
  // An empty variable counts as unset. With JAVA_HOME=/opt/jdk the first path is
  // /opt/jdk/lib/server/libjvm.so, and the default JDK remains as fallback.
  if (const char* home = std::getenv("JAVA_HOME"); home != nullptr && *home != '\0') {
    options.libraries.push_back(std::filesystem::path(home) / "lib/server/libjvm.so");
  }
  options.libraries.push_back(std::filesystem::path(platform::build::kDefaultJdk) / "lib/server/libjvm.so");
  const char* classPath = std::getenv("VEXIL_JAVA_CLASSPATH");
  options.classPath = classPath != nullptr && *classPath != '\0' ? classPath : platform::build::kJavaClassPath;
  return options;
}

bool JavaRuntime::configure(JavaVmOptions options) {
  Runtime& r = runtime();
  std::lock_guard lock(r.mutex);
  if (r.tried) return false;
  r.options = std::move(options);
  return true;
}

void JavaRuntime::start() {
  Runtime& r = runtime();
  // Threads that race for the first use wait here, then find either the running VM or the stored
  // failure.
  std::lock_guard lock(r.mutex);
  if (r.vm.load() != nullptr) return;
  if (r.tried) throw JavaError(r.failure);
  // Set before the attempt, so that a failed start also blocks configure() and any retry.
  r.tried = true;
  if (!r.options) r.options = defaultOptions();
  try {
    startLocked(r);
  } catch (const JavaError& error) {
    r.failure = error.what();
    throw;
  }
}

bool JavaRuntime::started() { return runtime().vm.load() != nullptr; }

void* JavaRuntime::nativeVm() { return runtime().vm.load(); }

// --- JavaClass. -----------------------------------------------------------------------------

JavaClass::JavaClass(std::string_view className) : m_name(className) {
  JNIEnv* env = currentEnv();
  std::string internal(className);
  // FindClass wants slashes: com.vexil.engine.EngineMessages becomes
  // com/vexil/engine/EngineMessages. m_name keeps the name as given.
  for (char& c : internal) {
    if (c == '.') c = '/';
  }
  jclass local = env->FindClass(internal.c_str());
  if (local == nullptr) throw JavaError(takeException(env));
  // The local reference is tied to this thread; the global one is valid on all threads and keeps
  // the class loaded, which the cached method ids depend on.
  m_class = env->NewGlobalRef(local);
  env->DeleteLocalRef(local);
  if (m_class == nullptr) throw JavaError("no global reference for the Java class " + m_name);
}

JavaClass::~JavaClass() {
  // A moved-from handle holds no reference and must not start or attach anything.
  if (m_class == nullptr) return;
  try {
    currentEnv()->DeleteGlobalRef(static_cast<jclass>(m_class));
  } catch (...) {
    // The VM is gone or this thread cannot reach it: the reference goes with the process.
  }
}

// Nulling the source leaves exactly one handle to release the reference; the source can then be
// destroyed or assigned to, but not called through.
JavaClass::JavaClass(JavaClass&& other) noexcept
    : m_name(std::move(other.m_name)), m_class(std::exchange(other.m_class, nullptr)), m_methods(std::move(other.m_methods)) {}

JavaClass& JavaClass::operator=(JavaClass&& other) noexcept {
  if (this != &other) {
    // Takes over the current reference and releases it at the end of this block, once the new
    // members are in place.
    JavaClass old(std::move(*this));
    m_name = std::move(other.m_name);
    m_class = std::exchange(other.m_class, nullptr);
    m_methods = std::move(other.m_methods);
  }
  return *this;
}

// Keyed by name and signature together, so m(boolean) and m(int) of the same name keep separate
// ids. A failed lookup stores nothing and is tried again next time.
void* JavaClass::staticMethod(std::string_view method, const char* signature) {
  for (const Method& known : m_methods) {
    if (known.signature == signature && known.name == method) return known.id;
  }
  JNIEnv* env = currentEnv();
  const std::string name(method);
  jmethodID id = env->GetStaticMethodID(static_cast<jclass>(m_class), name.c_str(), signature);
  if (id == nullptr) throw JavaError(takeException(env));
  m_methods.push_back(Method{name, signature, reinterpret_cast<void*>(id)});
  return id;
}

void JavaClass::callStatic(std::string_view method) {
  auto id = static_cast<jmethodID>(staticMethod(method, kNoArgument));
  JNIEnv* env = currentEnv();
  env->CallStaticVoidMethod(static_cast<jclass>(m_class), id);
  throwIfPending(env);
}

void JavaClass::callStatic(std::string_view method, bool value) {
  auto id = static_cast<jmethodID>(staticMethod(method, kBoolArgument));
  JNIEnv* env = currentEnv();
  env->CallStaticVoidMethod(static_cast<jclass>(m_class), id, static_cast<jboolean>(value ? JNI_TRUE : JNI_FALSE));
  throwIfPending(env);
}

void JavaClass::callStatic(std::string_view method, std::int32_t value) {
  auto id = static_cast<jmethodID>(staticMethod(method, kIntArgument));
  JNIEnv* env = currentEnv();
  env->CallStaticVoidMethod(static_cast<jclass>(m_class), id, static_cast<jint>(value));
  throwIfPending(env);
}

void JavaClass::callStatic(std::string_view method, const std::string& text) {
  auto id = static_cast<jmethodID>(staticMethod(method, kStringArgument));
  JNIEnv* env = currentEnv();
  jstring argument = newString(env, text);
  env->CallStaticVoidMethod(static_cast<jclass>(m_class), id, argument);
  // Released before the check because throwIfPending() may leave by throwing. JNI permits
  // DeleteLocalRef with an exception pending, and an attached native thread would otherwise pile
  // up references.
  env->DeleteLocalRef(argument);
  throwIfPending(env);
}

std::optional<std::string> JavaClass::callStaticText(std::string_view method) {
  auto id = static_cast<jmethodID>(staticMethod(method, kReturnsString));
  JNIEnv* env = currentEnv();
  auto result = static_cast<jstring>(env->CallStaticObjectMethod(static_cast<jclass>(m_class), id));
  // Checked before the result is looked at, since it means nothing after an exception. A null from
  // Java becomes nullopt, distinct from an empty string.
  throwIfPending(env);
  if (result == nullptr) return std::nullopt;
  std::string text = textOf(env, result);
  env->DeleteLocalRef(result);
  return text;
}

}  // namespace platform
