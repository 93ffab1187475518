package com.vexil.engine;

/**
 * Messages from the Java side to the engine: each names a scene object, an operation of one of
 * its components and one text argument. The engine queues them and delivers them on its frame
 * thread in the next frame, so they may be sent from any thread, inside a call from the engine
 * too. The native method is bound by the engine when it starts the Java VM.
 */
public final class EngineMessages {
  private EngineMessages() {}

  /** Queues one message for the scene object {@code objectName}. */
  public static native void sendMessage(String objectName, String methodName, String text);
}
