package org.vardello.game;

import org.libsdl.app.SDLActivity;

/** The game's activity: SDL's, loading the libraries the native build makes (libmain.so last). */
public class VardelloActivity extends SDLActivity {
    @Override
    protected String[] getLibraries() {
        return new String[] { "c++_shared", "SDL2", "openal", "main" };
    }
}
