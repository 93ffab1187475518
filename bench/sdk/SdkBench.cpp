// The Java bridge's costs in one Java VM, against an empty JNI call made directly (class and
// method ids looked up once, a pending exception checked: what a careful caller does):
//   BridgeStaticCall       JavaClass::callStatic of the stand-ins' empty static method
//   BridgeStaticCallText   the same with a String argument (the bridge's UTF-16 conversion)
//   MessageDelivered       Java sends one message to the engine (from inside a bridge call) and
//                          the next frame delivers it to its component
//   Baseline_DirectJni     CallStaticVoidMethod of the same empty method through the raw JNIEnv
//   Baseline_DirectJniText the same with a String made by NewStringUTF
//   Baseline_EmptyFrame    a frame with nothing to deliver (the frame's own share of a delivery)
// MessageDelivered also counts how many frames after its send each message arrived
// (frames_late_max: 1 means always in the next frame).
#include <benchmark/benchmark.h>
#include <jni.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "common/RatioReporter.h"
#include "common/Smoke.h"
#include "platform/core/Clock.h"
#include "platform/core/Component.h"
#include "platform/core/Engine.h"
#include "platform/core/FrameLoop.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/java/EngineMessages.h"
#include "platform/java/JavaBridge.h"

namespace {

constexpr const char* kControl = "com.vexil.stub.StubControl";
const std::string kText = "{\"roleId\":\"7\",\"roleName\":\"勇者\",\"level\":12}";

// The raw JNI side of the baselines.
struct DirectJni {
  JNIEnv* env = nullptr;
  jclass control = nullptr;
  jmethodID empty = nullptr;
  jmethodID set = nullptr;

  DirectJni() {
    platform::JavaRuntime::start();
    auto* vm = static_cast<JavaVM*>(platform::JavaRuntime::nativeVm());
    vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_8);
    jclass local = env->FindClass("com/vexil/stub/StubControl");
    control = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    empty = env->GetStaticMethodID(control, "empty", "()V");
    set = env->GetStaticMethodID(control, "set", "(Ljava/lang/String;)V");
    // Let the VM compile the empty method before anything is measured, so the first benchmark
    // does not pay for it.
    for (int i = 0; i < vexil_bench::sized(500000, 10); ++i) env->CallStaticVoidMethod(control, empty);
  }
};

DirectJni& direct() {
  static DirectJni jni;
  return jni;
}

void BM_Baseline_DirectJni(benchmark::State& state) {
  DirectJni& jni = direct();
  for (auto _ : state) {
    jni.env->CallStaticVoidMethod(jni.control, jni.empty);
    if (jni.env->ExceptionCheck()) state.SkipWithError("Java exception");
  }
}

void BM_BridgeStaticCall(benchmark::State& state) {
  direct();  // the same warm VM as the baseline
  platform::JavaClass control(kControl);
  for (auto _ : state) control.callStatic("empty");
}

void BM_Baseline_DirectJniText(benchmark::State& state) {
  DirectJni& jni = direct();
  const std::string entry = "bench.text=" + kText;
  for (auto _ : state) {
    jstring text = jni.env->NewStringUTF(entry.c_str());
    jni.env->CallStaticVoidMethod(jni.control, jni.set, text);
    jni.env->DeleteLocalRef(text);
    if (jni.env->ExceptionCheck()) state.SkipWithError("Java exception");
  }
}

void BM_BridgeStaticCallText(benchmark::State& state) {
  platform::JavaClass control(kControl);
  const std::string entry = "bench.text=" + kText;
  for (auto _ : state) control.callStatic("set", entry);
}

// Counts the messages it receives and how late the latest one was.
class Target : public platform::Behaviour, public platform::MessageReceiver {
 public:
  std::uint64_t received = 0;
  std::uint64_t lastFrame = 0;
  bool receiveMessage(std::string_view, const std::string&) override {
    ++received;
    lastFrame = platform::Time::frameCount();
    return true;
  }
};

struct Engine {
  std::shared_ptr<platform::ManualClock> clock = std::make_shared<platform::ManualClock>();
  std::unique_ptr<platform::FrameLoop> loop;
  Target* target = nullptr;
  Engine() {
    platform::Engine::reset();
    loop = std::make_unique<platform::FrameLoop>(clock);
    target = platform::SceneObject::create("BenchTarget")->addComponent<Target>();
  }
  ~Engine() { platform::Engine::reset(); }
  void frame() {
    clock->advance(1.0 / 60);
    loop->step();
  }
};

void BM_MessageDelivered(benchmark::State& state) {
  Engine engine;
  platform::JavaClass control(kControl);
  const std::string name = "BenchTarget";
  std::uint64_t lateMax = 0;
  for (auto _ : state) {
    const std::uint64_t sent = platform::Time::frameCount();
    control.callStatic("sendBenchMessage", name);
    engine.frame();
    lateMax = std::max(lateMax, engine.target->lastFrame - sent);
  }
  if (engine.target->received != static_cast<std::uint64_t>(state.iterations())) {
    state.SkipWithError("a message was not delivered in the next frame");
  }
  state.counters["frames_late_max"] = static_cast<double>(lateMax);
}

void BM_Baseline_EmptyFrame(benchmark::State& state) {
  Engine engine;
  for (auto _ : state) engine.frame();
}

BENCHMARK(BM_Baseline_DirectJni);
BENCHMARK(BM_BridgeStaticCall);
BENCHMARK(BM_Baseline_DirectJniText);
BENCHMARK(BM_BridgeStaticCallText);
BENCHMARK(BM_MessageDelivered);
BENCHMARK(BM_Baseline_EmptyFrame);

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vexil_bench::RatioReporter reporter([](const vexil_bench::RatioReporter& r) {
    r.printRatio("Java static call: bridge / direct JNI (target <= 1.5)", "BM_BridgeStaticCall",
                 "BM_Baseline_DirectJni");
    r.printRatio("Java static call with a String: bridge / direct JNI", "BM_BridgeStaticCallText",
                 "BM_Baseline_DirectJniText");
    r.printRatio("Java-to-engine message sent and delivered / direct JNI call", "BM_MessageDelivered",
                 "BM_Baseline_DirectJni");
    r.printRatio("Java-to-engine message sent and delivered / empty frame", "BM_MessageDelivered",
                 "BM_Baseline_EmptyFrame");
    if (auto late = r.counter("BM_MessageDelivered", "frames_late_max")) {
      std::printf("Java-to-engine message: delivered at most %.0f frame(s) after the frame it was sent in (target 1)\n",
                  *late);
    }
  });
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
