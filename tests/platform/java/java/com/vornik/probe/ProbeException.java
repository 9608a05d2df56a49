package com.vornik.probe;

public class ProbeException extends RuntimeException {
    public ProbeException(String message) {
        super(message);
    }
}
