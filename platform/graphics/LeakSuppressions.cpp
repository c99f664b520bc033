// Built into sanitizer builds only. Pango sorts font candidates on background
// threads; when a process exits while such a sort is still held, fontconfig's
// patterns are reported as leaked although the process never lost them. Those
// reports come from fontconfig's own allocations and are left out; every other
// leak is still reported.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
