// Built into the instrumented builds only (sanitizers, fuzzing), in the core library
// that every process of the system loads at start (a definition in a library loaded
// later is not seen). The leak checker runs at exit, when some system libraries
// still hold memory they keep for the life of the process; those reports come from
// the libraries' own allocations and are left out, every other leak is still
// reported:
// - Pango sorts font candidates on background threads; when a process exits while such
//   a sort is still held, fontconfig's patterns look leaked.
// - The live window's toolkit connects to the session bus and the X server, whose
//   client libraries keep a few buffers after their connections close.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n"
           "leak:libX11.so\n";
}
