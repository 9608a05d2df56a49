package android.os;

import com.vornik.fake.FakeDevice;

public class Vibrator {
    public boolean hasVibrator() {
        FakeDevice.record("hasVibrator", "hasVibrator()");
        return FakeDevice.vibratorPresent;
    }

    public boolean hasAmplitudeControl() {
        if (FakeDevice.apiLevel() < 26) throw new NoSuchMethodError("hasAmplitudeControl");
        FakeDevice.record("hasAmplitudeControl", "hasAmplitudeControl()");
        return FakeDevice.vibratorPresent && FakeDevice.amplitudeControl;
    }

    public void cancel() {
        FakeDevice.record("cancel", "cancel()");
    }

    public void vibrate(long milliseconds) {
        FakeDevice.record("vibrate", "vibrate(" + milliseconds + ")");
    }

    public void vibrate(VibrationEffect effect) {
        if (FakeDevice.apiLevel() < 26) throw new NoSuchMethodError("vibrate");
        if (effect == null) throw new NullPointerException("effect must not be null");
        FakeDevice.record("vibrate", "vibrate(effect)");
    }
}
