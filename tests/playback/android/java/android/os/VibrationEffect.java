package android.os;

import com.vornik.fake.FakeDevice;
import java.util.Arrays;

public class VibrationEffect {
    public static final int DEFAULT_AMPLITUDE = -1;
    public static final int EFFECT_CLICK = 0;
    public static final int EFFECT_DOUBLE_CLICK = 1;
    public static final int EFFECT_TICK = 2;
    public static final int EFFECT_HEAVY_CLICK = 5;

    private final long[] timings;
    private final int[] amplitudes;
    private final int repeat;

    private VibrationEffect(long[] timings, int[] amplitudes, int repeat) {
        this.timings = timings;
        this.amplitudes = amplitudes;
        this.repeat = repeat;
    }

    public static VibrationEffect createWaveform(long[] timings, int[] amplitudes, int repeat) {
        String call = "createWaveform(" + FakeDevice.join(timings) + "," + FakeDevice.join(amplitudes)
            + "," + repeat + ")";
        return create(call, timings, amplitudes, repeat);
    }

    public static VibrationEffect createWaveform(long[] timings, int repeat) {
        int[] amplitudes = new int[timings.length];
        for (int i = 0; i < amplitudes.length; i++) amplitudes[i] = i % 2 == 0 ? 0 : DEFAULT_AMPLITUDE;
        return create("createWaveform(" + FakeDevice.join(timings) + "," + repeat + ")", timings,
                      amplitudes, repeat);
    }

    private static VibrationEffect create(String call, long[] timings, int[] amplitudes, int repeat) {
        if (FakeDevice.apiLevel() < 26) throw new NoSuchMethodError("createWaveform");
        try {
            validate(timings, amplitudes, repeat);
        } catch (IllegalArgumentException error) {
            FakeDevice.recordThrown(call, error);
            throw error;
        }
        FakeDevice.record("createWaveform", call);
        return new VibrationEffect(timings.clone(), amplitudes.clone(), repeat);
    }

    private static void validate(long[] timings, int[] amplitudes, int repeat) {
        if (timings.length != amplitudes.length) {
            throw new IllegalArgumentException(
                "timing and amplitude arrays must be of equal length (timings.length="
                + timings.length + ", amplitudes.length=" + amplitudes.length + ")");
        }
        boolean nonZero = false;
        for (long timing : timings) nonZero |= timing != 0;
        if (!nonZero) {
            throw new IllegalArgumentException(
                "at least one timing must be non-zero (timings=" + Arrays.toString(timings) + ")");
        }
        for (long timing : timings) {
            if (timing < 0) {
                throw new IllegalArgumentException(
                    "timings must all be >= 0 (timings=" + Arrays.toString(timings) + ")");
            }
        }
        for (int amplitude : amplitudes) {
            if (amplitude != DEFAULT_AMPLITUDE && (amplitude < 0 || amplitude > 255)) {
                throw new IllegalArgumentException(
                    "amplitudes must all be DEFAULT_AMPLITUDE or between 0 and 255 (amplitudes="
                    + Arrays.toString(amplitudes) + ")");
            }
        }
        if (repeat < -1 || repeat >= timings.length) {
            throw new IllegalArgumentException(
                "repeat index must be within the bounds of the timings array (timings.length="
                + timings.length + ", index=" + repeat + ")");
        }
    }
}
