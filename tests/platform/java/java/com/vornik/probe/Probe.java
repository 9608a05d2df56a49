package com.vornik.probe;

// A small class with one member of each shape the runtime layer must reach.
public class Probe {
    public static int COUNT = 7;
    public static long BIG = 1L << 40;
    public static boolean FLAG = true;
    public static double RATIO = 0.5;
    public static String NAME = "probe";
    public static Probe NOBODY = null;

    public static long sum(long[] values) {
        long total = 0;
        for (long value : values) total += value;
        return total;
    }

    public static int sumInts(int[] values) {
        int total = 0;
        for (int value : values) total += value;
        return total;
    }

    public static int length(String text) {
        return text == null ? -1 : text.length();
    }

    public static Probe make(int base) {
        return new Probe(base);
    }

    public static void fail(String message) {
        throw new ProbeException(message);
    }

    public static void failWithoutMessage() {
        throw new UnsupportedOperationException();
    }

    private final int base;

    public Probe(int base) {
        this.base = base;
    }

    public int add(int value) {
        return base + value;
    }

    public boolean isEven(long value) {
        return value % 2 == 0;
    }

    public Probe next() {
        return new Probe(base + 1);
    }

    public short asShort(short value) {
        return value;
    }

    public float half(float value) {
        return value / 2;
    }
}
