package android.os;

public class Build {
    public static class VERSION {
        // Not final, unlike the platform's, so a test can change the phone's level.
        public static int SDK_INT = 33;
    }
}
