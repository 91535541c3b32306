// Compiles the shared precompiled headers of its target; holds no code of its own.
