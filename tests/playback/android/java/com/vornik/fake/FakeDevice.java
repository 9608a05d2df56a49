package com.vornik.fake;

import android.app.Activity;
import android.os.Build;
import android.os.Vibrator;
import com.vornik.showcase.ShowcasePlayer;
import java.util.ArrayList;
import java.util.List;

// The phone the Android-shaped classes pretend to be, and the log of what was asked of them, in
// the text form the native side's simulated device writes.
public final class FakeDevice {
    public static boolean vibratorPresent = true;
    public static boolean amplitudeControl = true;
    public static final Vibrator vibrator = new Vibrator();
    private static final List<String> calls = new ArrayList<>();
    private static String failOn = null;
    private static String failClass = null;
    private static String failMessage = null;

    private FakeDevice() {}

    public static void configure(int apiLevel, boolean activityPresent, boolean hasVibrator,
                                 boolean hasAmplitudeControl) {
        Build.VERSION.SDK_INT = apiLevel;
        ShowcasePlayer.currentActivity = activityPresent ? new Activity() : null;
        vibratorPresent = hasVibrator;
        amplitudeControl = hasAmplitudeControl;
        calls.clear();
        failOn = null;
    }

    // The next call of member throws a RuntimeException subclass named by exceptionClass.
    public static void failNext(String member, String exceptionClass, String message) {
        failOn = member;
        failClass = exceptionClass;
        failMessage = message;
    }

    public static String[] takeCalls() {
        String[] taken = calls.toArray(new String[0]);
        calls.clear();
        return taken;
    }

    public static void record(String member, String call) {
        if (member.equals(failOn)) {
            failOn = null;
            RuntimeException failure = "java.lang.SecurityException".equals(failClass)
                ? new SecurityException(failMessage)
                : new IllegalStateException(failMessage);
            calls.add(call + " !! " + failure.getClass().getName() + ": " + failMessage);
            throw failure;
        }
        calls.add(call);
    }

    public static void recordThrown(String call, RuntimeException error) {
        calls.add(call + " !! " + error.getClass().getName() + ": " + error.getMessage());
    }

    public static int apiLevel() {
        return Build.VERSION.SDK_INT;
    }

    public static String join(long[] values) {
        StringBuilder text = new StringBuilder("[");
        for (int i = 0; i < values.length; i++) text.append(i == 0 ? "" : ",").append(values[i]);
        return text.append("]").toString();
    }

    public static String join(int[] values) {
        StringBuilder text = new StringBuilder("[");
        for (int i = 0; i < values.length; i++) text.append(i == 0 ? "" : ",").append(values[i]);
        return text.append("]").toString();
    }
}
