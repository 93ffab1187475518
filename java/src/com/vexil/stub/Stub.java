package com.vexil.stub;

import com.vexil.engine.EngineMessages;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;
import java.util.concurrent.Executors;
import java.util.concurrent.ScheduledExecutorService;
import java.util.concurrent.TimeUnit;

/**
 * What the stand-in SDKs share: the behaviour a test or the demo set (key = value), the record
 * of every call they received, in order, and the way they answer (at once, after a delay on a
 * timer thread, never, or by failing the call).
 *
 * <p>Answer modes, the value of a key such as "kalvo.init": "now" (the answer is sent inside the
 * call), "after:N" (N milliseconds later, from a timer thread), "never", "fail" (the call throws).
 * Initial settings come from the environment variable VEXIL_SDK_STUB ("key=value;key=value").
 */
public final class Stub {
  private Stub() {}

  private static final Map<String, String> settings = new HashMap<>();
  private static final List<String> calls = new ArrayList<>();
  private static ScheduledExecutorService timer;

  static {
    loadEnvironment();
  }

  private static void loadEnvironment() {
    String initial = System.getenv("VEXIL_SDK_STUB");
    if (initial == null) return;
    for (String entry : initial.split(";")) {
      if (!entry.isBlank()) set(entry.trim());
    }
  }

  /** Sets one "key=value"; the value may hold any character, '=' included. */
  public static synchronized void set(String entry) {
    int eq = entry.indexOf('=');
    if (eq <= 0) throw new IllegalArgumentException("expected key=value: " + entry);
    settings.put(entry.substring(0, eq), entry.substring(eq + 1));
  }

  /**
   * Drops the answers still due (waiting for one being sent), forgets every setting and call,
   * then reads the environment's settings again.
   */
  public static void reset() {
    ScheduledExecutorService due;
    synchronized (Stub.class) {
      due = timer;
      timer = null;
    }
    if (due != null) {
      due.shutdownNow();
      try {
        due.awaitTermination(5, TimeUnit.SECONDS);
      } catch (InterruptedException e) {
        Thread.currentThread().interrupt();
      }
    }
    synchronized (Stub.class) {
      settings.clear();
      calls.clear();
      loadEnvironment();
    }
  }

  public static synchronized String setting(String key, String fallback) {
    return settings.getOrDefault(key, fallback);
  }

  /** Records one call as "Class.method(arguments)"; line feeds in arguments are written as \n. */
  public static synchronized void record(String call) {
    calls.add(call.replace("\n", "\\n"));
  }

  /** Every call received since the last reset, one a line. */
  public static synchronized String calls() {
    return String.join("\n", calls);
  }

  /**
   * Answers a call as the setting {@code modeKey} says (default "now"): runs {@code send} now,
   * later on the timer thread, never, or throws.
   */
  public static void answer(String modeKey, String call, Runnable send) {
    String mode = setting(modeKey, "now");
    if (mode.equals("now")) {
      send.run();
    } else if (mode.equals("never")) {
      return;
    } else if (mode.equals("fail")) {
      throw new IllegalStateException(call + " failed: the stand-in SDK is set to fail (" + modeKey + ")");
    } else if (mode.startsWith("after:")) {
      long ms = Long.parseLong(mode.substring("after:".length()));
      timer().schedule(send, ms, TimeUnit.MILLISECONDS);
    } else {
      throw new IllegalArgumentException("unknown answer mode " + modeKey + "=" + mode);
    }
  }

  /** Sends one message to the engine. */
  public static void send(String objectName, String method, String text) {
    EngineMessages.sendMessage(objectName, method, text);
  }

  /** A JSON string literal of {@code text}. */
  public static String quote(String text) {
    StringBuilder out = new StringBuilder("\"");
    for (char c : text.toCharArray()) {
      switch (c) {
        case '"': out.append("\\\""); break;
        case '\\': out.append("\\\\"); break;
        case '\n': out.append("\\n"); break;
        case '\r': out.append("\\r"); break;
        case '\t': out.append("\\t"); break;
        default:
          if (c < 0x20) out.append(String.format("\\u%04x", (int) c));
          else out.append(c);
      }
    }
    return out.append('"').toString();
  }

  private static synchronized ScheduledExecutorService timer() {
    if (timer == null) {
      // A daemon thread: the process ends without waiting for answers still due.
      timer = Executors.newSingleThreadScheduledExecutor(r -> {
        Thread t = new Thread(r, "stub-sdk-timer");
        t.setDaemon(true);
        return t;
      });
    }
    return timer;
  }
}
