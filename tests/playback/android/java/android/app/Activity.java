package android.app;

import android.content.Context;
import com.vornik.fake.FakeDevice;

public class Activity extends Context {
    @Override
    public Object getSystemService(String name) {
        FakeDevice.record("getSystemService", "getSystemService(\"" + name + "\")");
        return VIBRATOR_SERVICE.equals(name) ? FakeDevice.vibrator : null;
    }
}
