package com.vexil.stub;

/**
 * What tests and the demo call to steer the stand-in SDKs and to read back what they received.
 * Every method is static, with at most one String argument, so the engine's Java bridge can call it.
 */
public final class StubControl {
  private StubControl() {}

  /** Forgets every setting and recorded call (settings from VEXIL_SDK_STUB are read again). */
  public static void reset() {
    Stub.reset();
  }

  /** Sets one behaviour, "key=value" (for example "kalvo.loginStatus=2003"). */
  public static void set(String entry) {
    Stub.set(entry);
  }

  /** Every call the stand-in SDKs received since the last reset, in order, one a line. */
  public static String calls() {
    return Stub.calls();
  }

  /** Does nothing: the baseline of a measured call. */
  public static void empty() {}

  /** Sends one message to {@code objectName}'s operation "onBenchMessage" with the text "x". */
  public static void sendBenchMessage(String objectName) {
    Stub.send(objectName, "onBenchMessage", "x");
  }
}
