package com.vornik.showcase;

import android.app.Activity;

// Our player class: the engine's start-up sets the running activity here.
public class ShowcasePlayer {
    public static Activity currentActivity;
}
